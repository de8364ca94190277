// Finds coroutine shapes that break on this tool chain (g++ 12 with QCoro),
// as far as a reading of the text can tell. docs/coroutines.md explains each
// rule and the shape to write instead.
//
//   coroutine_shapes <file or folder>...      report findings, exit 1 if any
//   coroutine_shapes --fixtures <file>...     each line marked "expect: <rule>"
//                                             must give exactly that finding,
//                                             every other line none
//
// A finding is silenced by a comment on its line or the line above:
//   // coroutine-shape-ok: <why this one is safe>
// The reason is required.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads C++ sources as plain text and reports coroutine shapes by pattern, without parsing the
// language. main picks a mode, sourcesUnder lists the files, and scan turns each text into sorted
// Findings. Within scan, codeOnly first blanks whatever is not code but keeps all offsets, so the
// five checks can search for words and brackets and still name the right line. The opt-out
// comments are then looked up in the original text. checkTree prints what is left, while
// checkFixtures compares it with the expectations written in the files.
struct Finding
{
    // Counted from 1, as lineOf returns it and checkFixtures builds its expectations.
    int line = 0;
    // Also the text that fixtures name after "expect: ", so a renamed rule needs its fixtures
    // renamed too.
    std::string rule;
    std::string message;
};

bool isIdentChar(char c)
{
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with comments, string and character literals and preprocessor
// lines replaced by spaces (newlines kept, so offsets and lines still match).
// String literals keep their quotes: `u"abc"_s` reads as `u"   "_s`.
std::string codeOnly(const std::string& text)
{
    // Decisions are made on `text` and blanks are written to `out`, so what has been blanked
    // cannot change how the rest is read.
    std::string out = text;
    const size_t n = text.size();
    size_t i = 0;
    // True while the current line has shown nothing but white space, so an indented `#` still
    // opens a preprocessor line.
    bool lineStart = true;
    // Takes the half-open range [from, to). `to` may lie past the end of the text, as it does
    // after a trailing backslash; the loop stops at n.
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            // A newline after a backslash continues the directive, so a macro of several lines is
            // blanked as a whole.
            size_t end = i;
            while (end < n && !(text[end] == '\n' && text[end - 1] != '\\'))
                ++end;
            blank(i, end);
            i = end;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            size_t end = text.find('\n', i);
            if (end == std::string::npos)
                end = n;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !isIdentChar(text[i - 1]) || text[i - 1] == 'u' || text[i - 1] == '8' || text[i - 1] == 'L' || text[i - 1] == 'U')) {
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) {
                ++i;
                continue;
            }
            // The closing mark repeats the delimiter: for `R"x(a)x"` it is `)x"`. A quote or a
            // parenthesis inside the raw text therefore does not end it.
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            size_t end = text.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == '"') {
            // A backslash skips two characters, so `\"` does not end the string. A newline does
            // end it, which keeps an unmatched quote from swallowing the following lines.
            size_t end = i + 1;
            while (end < n && text[end] != '"' && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            blank(i + 1, end);
            i = end + 1;
        } else if (c == '\'') {
            // A digit separator (1'000) is not a character literal.
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) && i + 1 < n
                && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
                // Steps over the separator alone. Hexadecimal digits count as well, so `0xFF'FF`
                // is read as one number.
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < n && text[end] != '\'' && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            blank(i + 1, end);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Matches whole words: "Task" is found in `QCoro::Task<>` but not in `TaskRunner` or `myTask`.
// `at` must not exceed code.size(), or compare throws.
bool wordAt(const std::string& code, size_t at, std::string_view word)
{
    return code.compare(at, word.size(), word) == 0 && (at == 0 || !isIdentChar(code[at - 1]))
        && (at + word.size() >= code.size() || !isIdentChar(code[at + word.size()]));
}

// Looks for words that start in [from, to). The defaults cover the whole text, because `to` is cut
// to its size.
std::vector<size_t> wordPositions(const std::string& code, std::string_view word, size_t from = 0,
                                  size_t to = std::string::npos)
{
    std::vector<size_t> found;
    to = std::min(to, code.size());
    for (size_t at = code.find(word, from); at != std::string::npos && at < to; at = code.find(word, at + 1))
        if (wordAt(code, at, word))
            found.push_back(at);
    return found;
}

// What makes a body a coroutine for these checks: one of the three keywords as a whole word in the
// range.
bool hasCoroutineKeyword(const std::string& code, size_t from, size_t to)
{
    for (std::string_view word : {"co_await", "co_return", "co_yield"})
        if (!wordPositions(code, word, from, to).empty())
            return true;
    return false;
}

// The position just past the bracket that closes the one at `open`, or npos.
size_t matchClose(const std::string& code, size_t open)
{
    // Counts one kind of bracket and ignores the others. This relies on codeOnly having blanked
    // brackets in strings and comments. For `(a(b))` with open 0 the depth goes 1, 2, 1, 0 and the
    // result is 6, one past the last bracket.
    const char opening = code[open];
    const char closing = opening == '(' ? ')' : opening == '[' ? ']' : opening == '{' ? '}' : '>';
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == opening)
            ++depth;
        else if (code[i] == closing && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

// Skips white space backwards from `before` and takes the identifier there: for the `(` of `if
// (x)` it gives `if`. The result is empty when another character stands there. It is a view into
// `code` and must not outlive it.
std::string_view previousWord(const std::string& code, size_t before)
{
    size_t end = before;
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])))
        --end;
    size_t start = end;
    while (start > 0 && isIdentChar(code[start - 1]))
        --start;
    return std::string_view(code).substr(start, end - start);
}

// Keywords whose parentheses hold an expression of their own, apart from the statement that
// follows.
bool isControlKeyword(std::string_view word)
{
    return word == "if" || word == "while" || word == "for" || word == "switch";
}

// Whether the `}` at `close` ends a braced value inside an expression (it is
// followed by `,` `)` `]` `.` `;` or an operator) rather than a block.
bool bracedValueEnds(const std::string& code, size_t close)
{
    // In `Point{1, 2}.x` a `.` follows the brace, so it ends a value. In `{ a(); } co_await b();`
    // a letter follows, so it ends a block. A brace at the end of the text counts as a block.
    size_t i = close + 1;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
        ++i;
    return i < code.size() && std::string_view(",)].;+-*/%<>=!&|^?:").find(code[i]) != std::string_view::npos;
}

// The full expression around the co_await at `at`: back to the statement's
// start (or the opening parenthesis of an if/while/for/switch), forward to
// its end.
std::pair<size_t, size_t> fullExpression(const std::string& code, size_t at)
{
    size_t start = 0;
    int depth = 0;
    // Walks back from the await to where its statement starts. The decrement inside the condition
    // lets the unsigned index reach 0 and stop there. If no boundary turns up, the expression
    // starts at the beginning of the text.
    for (size_t i = at; i-- > 0;) {
        const char c = code[i];
        // Has to come before the depth count below. A block's brace ends the previous statement,
        // while a value's brace belongs to this one and is skipped as a group.
        if (c == '}' && depth == 0 && !bracedValueEnds(code, i)) {
            start = i + 1;
            break;
        }
        if (c == ')' && depth == 0) {
            // The condition of an if/while/for/switch ends before the
            // statement it controls.
            size_t open = i;
            // Finds the `(` that matches this `)`. In `if (ok(x)) co_await f();` the inner pair
            // takes `inner` to 1 and back to 0, so the next `(` is the match and the word before
            // it is `if`. When there is no match, `open` wraps around to the largest value, which
            // the next test rules out.
            for (int inner = 0; open-- > 0;) {
                if (code[open] == ')')
                    ++inner;
                else if (code[open] == '(' && inner-- == 0)
                    break;
            }
            if (open != static_cast<size_t>(-1) && isControlKeyword(previousWord(code, open))) {
                start = i + 1;
                break;
            }
        }
        // Going backwards, a closing bracket enters a group. Semicolons and braces inside it
        // belong to that group and are no boundary.
        if (c == ')' || c == ']' || c == '}')
            ++depth;
        else if (c == '(' || c == '[' || c == '{') {
            // An opening bracket at depth 0 encloses the await. A `{` ends the search, and so does
            // the `(` of a control keyword. The `(` of an ordinary call does not, since
            // `f(co_await g())` is one expression together with the outer call.
            if (depth == 0) {
                if (c == '{') {
                    start = i + 1;
                    break;
                }
                if (isControlKeyword(previousWord(code, i))) {
                    start = i + 1;
                    break;
                }
            } else {
                --depth;
            }
        } else if (depth == 0 && c == ';') {
            start = i + 1;
            break;
        }
    }
    depth = 0;
    size_t end = code.size();
    // Starts from `start`, not from the await, so that brackets opened before the await are
    // counted.
    for (size_t i = start; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            // Below zero means the bracket around the expression closes. In `if (co_await f(a)) {`
            // the range ends at the last `)`, so the brace of the block is not taken for a braced
            // temporary.
            if (--depth < 0) {
                end = i;
                break;
            }
        } else if (c == ';' && depth == 0) {
            end = i;
            break;
        }
    }
    return {start, end};
}

// Returns a copy, so the result does not depend on the text behind the view.
std::string trimmed(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return std::string(text.substr(a, b - a));
}

// A name, a member path or a qualified name (`a`, `a.b->c`, `Mode::System`),
// a number, true/false/nullptr: an operand that makes no temporary.
bool isPlainOperand(const std::string& text)
{
    // Empty text is not plain, so a conditional with a missing branch does not pass.
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isIdentChar(c) || c == '.' || c == ':' || std::isspace(static_cast<unsigned char>(c)))
            continue;
        // `->` is taken as a pair. A `-` on its own, like other operators and brackets, makes the
        // text not plain.
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// A branch of a conditional that makes no temporary of its own: a plain
// operand, or `co_await` of a call whose arguments are all plain operands.
bool isPlainBranch(std::string text)
{
    text = trimmed(text);
    // 8 is the length of `co_await`. The character after it is checked so that a longer name with
    // the same beginning is not cut.
    if (text.rfind("co_await", 0) == 0 && text.size() > 8 && !isIdentChar(text[8])) {
        text = trimmed(std::string_view(text).substr(8));
        const size_t open = text.find('(');
        // The first parenthesis must close at the very end. `f(a).g(b)` fails this and falls
        // through to the last test, where its parentheses make it not plain.
        if (open != std::string::npos && text.back() == ')' && matchClose(text, open) == text.size()) {
            const std::string callee = text.substr(0, open);
            const std::string arguments = text.substr(open + 1, text.size() - open - 2);
            if (!isPlainOperand(callee))
                return false;
            // Splitting at each comma is enough here: an argument with commas of its own has
            // brackets too, and a piece such as `g(a` is not plain.
            std::stringstream split(arguments);
            std::string argument;
            while (std::getline(split, argument, ','))
                if (!trimmed(argument).empty() && !isPlainOperand(trimmed(argument)))
                    return false;
            return true;
        }
    }
    return isPlainOperand(text);
}

// Within [from, to): for each `?` of a conditional, whether both branches are
// plain. Returns false at the first branch that is not.
bool conditionalsArePlain(const std::string& code, size_t from, size_t to)
{
    // Judges each `?` in turn. A nested conditional makes the outer one fail, because a branch
    // that contains `?` is not plain.
    for (size_t q = from; q < to; ++q) {
        if (code[q] != '?')
            continue;
        int depth = 0;
        size_t colon = std::string::npos, end = to;
        int nested = 0;
        for (size_t i = q + 1; i < to; ++i) {
            const char c = code[i];
            if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if (c == ')' || c == ']' || c == '}') {
                // The bracket around the conditional closes, which ends the second branch: in `f(a
                // ? b : c)` it is `c`.
                if (--depth < 0) {
                    end = i;
                    break;
                }
            } else if (depth == 0 && c == '?') {
                // A further `?` at this level owns the next single colon, so that colon must not
                // be taken for ours.
                ++nested;
            } else if (depth == 0 && c == ':') {
                // Steps over `::`, so `a ? Mode::System : b` is split at the last colon.
                if (i + 1 < to && code[i + 1] == ':') {
                    ++i;
                    continue;
                }
                if (i > 0 && code[i - 1] == ':')
                    continue;
                if (nested > 0) {
                    --nested;
                    continue;
                }
                if (colon == std::string::npos)
                    colon = i;
            } else if (depth == 0 && c == ',' && colon != std::string::npos) {
                // In `f(a ? b : c, d)` the comma ends the conditional, so `d` is not judged as
                // part of the second branch. A comma before the colon does not end it.
                end = i;
                break;
            }
        }
        // Without a colon the branches cannot be told apart, and the conditional counts as not
        // plain.
        if (colon == std::string::npos)
            return false;
        if (!isPlainBranch(code.substr(q + 1, colon - q - 1)) || !isPlainBranch(code.substr(colon + 1, end - colon - 1)))
            return false;
    }
    return true;
}

// The newlines before `at`, plus one. It holds for the original text as well, because codeOnly
// keeps the newlines.
int lineOf(const std::string& code, size_t at)
{
    return static_cast<int>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

void checkAwaits(const std::string& code, std::vector<Finding>& findings)
{
    for (size_t at : wordPositions(code, "co_await")) {
        // `operator co_await` declares an operator and awaits nothing.
        if (previousWord(code, at) == "operator")
            continue;
        const auto [start, end] = fullExpression(code, at);
        const std::string_view expression = std::string_view(code).substr(start, end - start);
        const int line = lineOf(code, at);
        // The whole statement is searched, not just the operand: `co_await send(Request{1})` is
        // reported, and so is a brace that stands before the await. Several awaits on one line can
        // give the same finding more than once; scan drops the repeats.
        if (expression.find('{') != std::string_view::npos)
            findings.push_back({line, "brace-in-await",
                                "a braced temporary in the statement of a co_await (make the argument or the task a local first)"});
        if (expression.find('?') != std::string_view::npos && !conditionalsArePlain(code, start, end))
            findings.push_back({line, "conditional-in-await",
                                "a conditional that builds a temporary in the statement of a co_await (use if/else or locals)"});
    }
}

// Lambdas: `[captures]`, then optional template and parameter lists, then
// specifiers, then the body.
void checkLambdas(const std::string& code, std::vector<Finding>& findings)
{
    // The search goes on one character after each `[`, not after the lambda found, so lambdas
    // inside a body or a capture list are examined too.
    for (size_t open = code.find('['); open != std::string::npos; open = code.find('[', open + 1)) {
        if (open + 1 < code.size() && code[open + 1] == '[')
            continue; // attribute
        size_t before = open;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])))
            --before;
        if (before > 0) {
            const char p = code[before - 1];
            // After a name, a closing bracket or another `[`, this is a subscript such as `a[i]`
            // or the second half of an attribute. `return [x] { ... }` also has a word before the
            // bracket, so the four keywords below are let through.
            if (isIdentChar(p) || p == ')' || p == ']' || p == '>' || p == '[') {
                const std::string_view word = previousWord(code, before);
                if (word != "return" && word != "co_return" && word != "co_await" && word != "co_yield")
                    continue; // subscript or attribute
            }
        }
        const size_t closeCaptures = matchClose(code, open);
        if (closeCaptures == std::string::npos)
            continue;
        // closeCaptures is one past the `]`, hence the 2: for `[a, b]` it is open + 6, which
        // leaves the 4 characters `a, b`.
        const std::string captures = trimmed(std::string_view(code).substr(open + 1, closeCaptures - open - 2));
        size_t i = closeCaptures;
        auto skipSpace = [&] {
            while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
                ++i;
        };
        skipSpace();
        if (i < code.size() && code[i] == '<') {
            i = matchClose(code, i);
            if (i == std::string::npos)
                continue;
            skipSpace();
        }
        if (i < code.size() && code[i] == '(') {
            i = matchClose(code, i);
            if (i == std::string::npos)
                continue;
        }
        // Specifiers and a trailing return type up to the body.
        size_t body = i;
        // Counts template brackets in a trailing return type, so that the comma in `->
        // Task<std::pair<A, B>>` does not end the search. The `>` of the arrow itself is not
        // counted.
        int angle = 0;
        while (body < code.size()) {
            const char c = code[body];
            if (c == '<')
                ++angle;
            else if (c == '>' && body > 0 && code[body - 1] != '-')
                --angle;
            else if (angle == 0 && (c == '{' || c == ';' || c == ')' || c == ',' || c == '}' || c == '='))
                break;
            ++body;
        }
        // The search stopped at something other than a body, so these brackets did not start a
        // lambda with a body here.
        if (body >= code.size() || code[body] != '{')
            continue;
        // Captures matter when the body can suspend. A lambda without a coroutine keyword may
        // capture freely.
        const size_t bodyEnd = matchClose(code, body);
        if (bodyEnd == std::string::npos || !hasCoroutineKeyword(code, body, bodyEnd))
            continue;
        // `[this]`, `[&]` and `[=]` count like named captures; `[]` passes. The finding is placed
        // on the line of the `[`.
        if (!captures.empty())
            findings.push_back({lineOf(code, open), "capturing-lambda-coroutine",
                                "a lambda coroutine with captures: they die with the lambda object (pass them as parameters)"});
    }
}

// Splits a parameter list at its top-level commas.
std::vector<std::string> parameters(std::string_view list)
{
    std::vector<std::string> out;
    // Commas inside brackets do not split, so `QMap<int, int> a, int b` gives two parameters, not
    // three. The pieces keep their surrounding spaces, and an empty list gives no pieces.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '(' || c == '<' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == '>' || c == ']' || c == '}')
            --depth;
        else if (c == ',' && depth == 0) {
            out.push_back(std::string(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (!trimmed(list.substr(start)).empty())
        out.push_back(std::string(list.substr(start)));
    return out;
}

// A parameter that can bind a temporary: `const T&` or `T&&` at its top level.
bool bindsTemporary(const std::string& parameter)
{
    int depth = 0;
    // Set when `const` comes before the `&`, so `const T& a` and `T const& a` both count. `T& a`
    // does not, since a temporary cannot bind to it. In `QList<const T*> a` the const lies inside
    // the angle brackets and is ignored.
    bool isConst = false;
    for (size_t i = 0; i < parameter.size(); ++i) {
        const char c = parameter[i];
        if (c == '(' || c == '<' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == '>' || c == ']' || c == '}')
            --depth;
        else if (depth == 0 && c == '=')
            break; // a default argument follows
        else if (depth == 0 && wordAt(parameter, i, "const"))
            isConst = true;
        else if (depth == 0 && c == '&')
            return isConst || (i + 1 < parameter.size() && parameter[i + 1] == '&');
    }
    return false;
}

// Coroutines (functions and lambdas returning QCoro::Task with a body that
// awaits or returns) whose parameters are references a temporary can bind.
void checkReferenceParameters(const std::string& code, std::vector<Finding>& findings)
{
    for (size_t at = code.find("Task"); at != std::string::npos; at = code.find("Task", at + 1)) {
        // 7 is the length of `QCoro::`. The test on `at` comes first so that the subtraction
        // cannot go below zero. A Task without that qualifier is passed over.
        if (!wordAt(code, at, "Task") || at < 7 || code.compare(at - 7, 7, "QCoro::") != 0)
            continue;
        size_t i = at + 4;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        if (i < code.size() && code[i] == '<') {
            i = matchClose(code, i);
            if (i == std::string::npos)
                continue;
        }
        // Either `name(params) ... {` after the type (a function) or the type
        // is a lambda's trailing return: `(params) ... -> QCoro::Task<> {`.
        size_t paramsOpen = std::string::npos;
        size_t after = i;
        while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after])))
            ++after;
        // Colons and `~` belong to the name, so a definition such as `Store::load(` is recognised.
        size_t nameEnd = after;
        while (nameEnd < code.size() && (isIdentChar(code[nameEnd]) || code[nameEnd] == ':' || code[nameEnd] == '~'))
            ++nameEnd;
        if (nameEnd > after && nameEnd < code.size() && code[nameEnd] == '(') {
            paramsOpen = nameEnd;
        } else {
            // The start of `QCoro::`. In `[](int a) -> QCoro::Task<> {` an arrow stands before it.
            // Without one, the type is a variable, a template argument or the like.
            size_t arrow = at - 7;
            while (arrow > 0 && std::isspace(static_cast<unsigned char>(code[arrow - 1])))
                --arrow;
            if (arrow < 2 || code.compare(arrow - 2, 2, "->") != 0)
                continue;
            // Back over specifiers to the parameter list's closing parenthesis.
            size_t close = arrow - 2;
            // Walks over words such as `mutable` or `noexcept`. Meeting `]` first means a lambda
            // without a parameter list, which has nothing to check.
            while (close > 0 && code[close - 1] != ')' && code[close - 1] != ']' && code[close - 1] != ';'
                   && code[close - 1] != '{' && code[close - 1] != '}')
                --close;
            if (close == 0 || code[close - 1] != ')')
                continue;
            int depth = 0;
            // Matches the parentheses backwards, since matchClose goes forward only.
            for (size_t k = close; k-- > 0;) {
                if (code[k] == ')')
                    ++depth;
                else if (code[k] == '(' && --depth == 0) {
                    paramsOpen = k;
                    break;
                }
            }
            if (paramsOpen == std::string::npos)
                continue;
            i = at + 4;
        }
        const size_t paramsClose = matchClose(code, paramsOpen);
        if (paramsClose == std::string::npos)
            continue;
        // A function's parameters come after the type and a lambda's before it. The larger of the
        // two positions is where the search for the body begins in either case.
        size_t body = std::max(paramsClose, i);
        while (body < code.size() && code[body] != '{' && code[body] != ';' && code[body] != '=' && code[body] != ',')
            ++body;
        // A `;` or a `=` came first: a declaration, or a definition such as `= default`, has no
        // body to look into.
        if (body >= code.size() || code[body] != '{')
            continue;
        const size_t bodyEnd = matchClose(code, body);
        if (bodyEnd == std::string::npos || !hasCoroutineKeyword(code, body, bodyEnd))
            continue;
        // One finding per coroutine is enough, so the loop stops at the first parameter that
        // matches. It carries the line where the parameter list opens, even if the parameter
        // stands further down.
        for (const std::string& parameter :
             parameters(std::string_view(code).substr(paramsOpen + 1, paramsClose - paramsOpen - 2)))
            if (bindsTemporary(parameter)) {
                findings.push_back({lineOf(code, paramsOpen), "reference-parameter",
                                    "a coroutine parameter that can bind a temporary (take it by value)"});
                break;
            }
    }
}

// `co_return member_;`: QCoro's return_value moves from a non-const lvalue.
void checkMemberReturns(const std::string& code, std::vector<Finding>& findings)
{
    for (size_t at : wordPositions(code, "co_return")) {
        size_t i = at + 9;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        // `this->` is optional. The name after it is judged in the same way.
        if (code.compare(i, 6, "this->") == 0)
            i += 6;
        const size_t nameStart = i;
        while (i < code.size() && isIdentChar(code[i]))
            ++i;
        // A member is recognised by the trailing underscore alone, as the text gives no types.
        // `co_return count;` passes.
        if (i == nameStart || code[i - 1] != '_')
            continue;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        // The name has to be the whole operand. `co_return items_.size();` goes on with a dot, and
        // `co_return List(items_);` starts with a name that has no underscore at its end, so
        // neither is reported.
        if (i < code.size() && code[i] == ';')
            findings.push_back({lineOf(code, at), "member-co_return",
                                "co_return of a member moves it out (co_return a copy: co_return Type(member_);)"});
    }
}

// `qCoro(object, &Class::signal)`: QCoro resumes its awaiter once for every
// emission queued before the first one is delivered, the later ones into a
// coroutine that may have finished. nextEmission() resumes once.
void checkSignalAwaits(const std::string& code, std::vector<Finding>& findings)
{
    for (size_t at : wordPositions(code, "qCoro")) {
        size_t open = at + 5;
        while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open])))
            ++open;
        if (open >= code.size() || code[open] != '(')
            continue;
        const size_t close = matchClose(code, open);
        if (close == std::string::npos)
            continue;
        // One argument, as in `qCoro(reply)`, is no signal await. A second argument that starts
        // with `&` is taken as a pointer to a signal.
        const std::vector<std::string> arguments = parameters(std::string_view(code).substr(open + 1, close - open - 2));
        if (arguments.size() >= 2 && trimmed(arguments[1]).rfind('&', 0) == 0)
            findings.push_back({lineOf(code, at), "signal-await",
                                "a signal awaited through qCoro resumes once per queued emission (use nextEmission)"});
    }
}

// Line n of the file is at index n - 1. A final newline adds no empty line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Findings of one file, with opt-outs applied.
std::vector<Finding> scan(const std::string& text)
{
    // Two views of the same text: the checks read the blanked one, while the opt-outs need the
    // original, because codeOnly removes the comments they stand in.
    const std::string code = codeOnly(text);
    std::vector<Finding> raw;
    checkAwaits(code, raw);
    checkLambdas(code, raw);
    checkReferenceParameters(code, raw);
    checkMemberReturns(code, raw);
    checkSignalAwaits(code, raw);

    const std::vector<std::string> lines = linesOf(text);
    const std::string marker = "coroutine-shape-ok:";
    // Looks at the finding's own line first and then at the one above, and the first marker that
    // applies decides. An empty reason gives false and sets withoutReason, so the caller can
    // report that as well.
    auto optOut = [&](int line, bool& withoutReason) {
        for (int l : {line, line - 1}) {
            if (l < 1 || l > static_cast<int>(lines.size()))
                continue;
            const std::string& source = lines[static_cast<size_t>(l - 1)];
            const size_t comment = source.find("//");
            if (comment == std::string::npos)
                continue;
            const size_t at = source.find(marker, comment);
            if (at == std::string::npos)
                continue;
            // The line above counts only when it is a comment line of its own.
            if (l != line && !trimmed(std::string_view(source).substr(0, comment)).empty())
                continue;
            if (trimmed(std::string_view(source).substr(at + marker.size())).empty()) {
                withoutReason = true;
                return false;
            }
            return true;
        }
        return false;
    };

    std::vector<Finding> findings;
    // One finding for each line and rule. Two different rules on one line both stay.
    std::set<std::pair<int, std::string>> seen;
    for (const Finding& finding : raw) {
        if (!seen.insert({finding.line, finding.rule}).second)
            continue;
        bool withoutReason = false;
        if (optOut(finding.line, withoutReason))
            continue;
        // A marker without a reason silences nothing: the finding stays and a second one is added
        // on the same line.
        findings.push_back(finding);
        if (withoutReason)
            findings.push_back({finding.line, "opt-out-without-reason", "an opt-out comment needs a reason"});
    }
    // The raw findings come grouped by check. Sorting by line and then by rule gives them in
    // reading order.
    std::sort(findings.begin(), findings.end(),
              [](const Finding& a, const Finding& b) { return std::tie(a.line, a.rule) < std::tie(b.line, b.rule); });
    return findings;
}

bool readFile(const std::filesystem::path& path, std::string& text)
{
    // Binary mode hands over the bytes as stored, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::vector<std::filesystem::path> sourcesUnder(const std::vector<std::string>& roots)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& root : roots) {
        // A file named directly is taken whatever its extension. The filter for .cpp and .h
        // applies to what is found inside folders.
        if (std::filesystem::is_regular_file(root)) {
            files.emplace_back(root);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the output the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Returns the exit code: 0 with no findings, 1 with at least one, 2 as soon as a file cannot be
// read, which leaves the remaining files unscanned.
int checkTree(const std::vector<std::string>& roots)
{
    int count = 0;
    for (const auto& path : sourcesUnder(roots)) {
        std::string text;
        if (!readFile(path, text)) {
            std::fprintf(stderr, "%s: cannot read\n", path.string().c_str());
            return 2;
        }
        for (const Finding& finding : scan(text)) {
            std::printf("%s:%d: %s: %s\n", path.string().c_str(), finding.line, finding.rule.c_str(),
                        finding.message.c_str());
            ++count;
        }
    }
    if (count > 0)
        std::printf("%d coroutine shape finding(s); see docs/coroutines.md\n", count);
    return count > 0 ? 1 : 0;
}

// Fixture lines say what they must give: "expect: rule[, rule]".
int checkFixtures(const std::vector<std::string>& roots)
{
    int mismatches = 0, expectedTotal = 0;
    for (const auto& path : sourcesUnder(roots)) {
        std::string text;
        if (!readFile(path, text)) {
            std::fprintf(stderr, "%s: cannot read\n", path.string().c_str());
            return 2;
        }
        // Pairs of line and rule. As sets they can be compared in both directions: what is
        // expected but not found, and what is found but not expected.
        std::set<std::pair<int, std::string>> expected, actual;
        const std::vector<std::string> lines = linesOf(text);
        for (size_t l = 0; l < lines.size(); ++l) {
            const size_t at = lines[l].find("expect: ");
            if (at == std::string::npos)
                continue;
            std::stringstream rules(lines[l].substr(at + 8));
            std::string rule;
            while (std::getline(rules, rule, ','))
                if (!trimmed(rule).empty())
                    expected.insert({static_cast<int>(l) + 1, trimmed(rule)});
        }
        // Opt-outs have been applied by now, so a silenced line needs no expectation, and
        // `opt-out-without-reason` can be expected like another rule.
        for (const Finding& finding : scan(text))
            actual.insert({finding.line, finding.rule});
        expectedTotal += static_cast<int>(expected.size());
        for (const auto& [line, rule] : expected)
            if (!actual.count({line, rule})) {
                std::printf("%s:%d: missed %s\n", path.string().c_str(), line, rule.c_str());
                ++mismatches;
            }
        for (const auto& [line, rule] : actual)
            if (!expected.count({line, rule})) {
                std::printf("%s:%d: unexpected %s\n", path.string().c_str(), line, rule.c_str());
                ++mismatches;
            }
    }
    // With no expectations there would be no misses either. Failing here keeps a wrong path or an
    // empty folder from passing as success.
    if (expectedTotal == 0) {
        std::printf("no expectations found in the fixtures\n");
        return 1;
    }
    std::printf("%d expected finding(s), %d mismatch(es)\n", expectedTotal, mismatches);
    return mismatches > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // The option is recognised as the first argument. Elsewhere it would be taken for a path.
    if (!args.empty() && args.front() == "--fixtures") {
        args.erase(args.begin());
        if (args.empty()) {
            std::fprintf(stderr, "usage: %s --fixtures <file or folder>...\n", argv[0]);
            return 2;
        }
        return checkFixtures(args);
    }
    // Exit code 2 stands for wrong use, as it does for an unreadable file, and is distinct from
    // the 1 of findings and mismatches.
    if (args.empty()) {
        std::fprintf(stderr, "usage: %s [--fixtures] <file or folder>...\n", argv[0]);
        return 2;
    }
    return checkTree(args);
}
