// co_await inside conditions and the conditional operator.
#include "probe.h"

using namespace probe;

namespace {
// These strings are named objects, so passing one alone to echo or isYes copies it into the
// parameter, while a + b first builds a temporary "ab".
const QString yes = u"yes"_s;
const QString a = u"a"_s;
const QString b = u"b"_s;
// Nothing here writes to it, so flag always selects the first branch and !flag the second, but it
// is not a constant expression.
bool flag = true;
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"if_await", {[]() -> QCoro::Task<QString> {
             if (co_await isYes(yes))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"in"_s}},
        {"if_await_temporary_arg", {[]() -> QCoro::Task<QString> {
             // The joined string belongs to the condition's full expression, so it lives across
             // the suspension inside isYes.
             if (co_await isYes(u"ye"_s + u"s"_s))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"in"_s}},
        {"if_and_await", {[]() -> QCoro::Task<QString> {
             // flag is true, so the right side is awaited; "ab" is not "yes", which gives "out".
             if (flag && co_await isYes(a + b))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"out"_s}},
        {"while_await", {[]() -> QCoro::Task<QString> {
             int rounds = 0;
             // Awaits again on each pass: rounds 0, 1 and 2 each suspend once. At 3 the left side
             // fails first, so no fourth task is made and the result is "3".
             while (rounds < 3 && co_await isYes(yes))
                 ++rounds;
             co_return QString::number(rounds);
         }, u"3"_s}},
        {"ternary_await_in_branches", {[]() -> QCoro::Task<QString> {
             // Only the chosen branch runs, so the a + b temporary exists on one path only and its
             // destruction at the end of the statement depends on which path was taken.
             const QString r = flag ? co_await echo(a + b) : co_await echo(b);
             co_return r;
         }, u"ab"_s}},
        {"ternary_await_in_branches_no_temporaries", {[]() -> QCoro::Task<QString> {
             const QString r = flag ? co_await echo(a) : co_await echo(b);
             co_return r;
         }, u"a"_s}},
        {"ternary_await_condition", {[]() -> QCoro::Task<QString> {
             // The await finishes before either operand is picked. Both operands are named
             // strings, so r is simply a copy of a.
             const QString r = (co_await isYes(yes)) ? a : b;
             co_return r;
         }, u"a"_s}},
        {"ternary_inside_awaited_args", {[]() -> QCoro::Task<QString> {
             // The choice is made before echo is called, so there is a single await whichever
             // operand wins.
             const QString r = co_await echo(flag ? a + b : b);
             co_return r;
         }, u"ab"_s}},
        {"ternary_inside_awaited_args_lvalues", {[]() -> QCoro::Task<QString> {
             const QString r = co_await echo(flag ? a : b);
             co_return r;
         }, u"a"_s}},
        {"ternary_chooses_task", {[]() -> QCoro::Task<QString> {
             // Both operands are tasks and only the selected echo call is made, so one coroutine
             // starts and one co_await serves both branches.
             const QString r = co_await (flag ? echo(a) : echo(b));
             co_return r;
         }, u"a"_s}},
        {"ternary_await_callable_in_branch", {[]() -> QCoro::Task<QString> {
             // The start-up steps' shape: a std::function's task in one branch.
             const std::function<QCoro::Task<QString>()> step = []() { return echo(a); };
             const QString r = step ? co_await step() : b;
             co_return r;
         }, u"a"_s}},
        {"ternary_await_callable_not_taken", {[]() -> QCoro::Task<QString> {
             const std::function<QCoro::Task<QString>()> step;
             // An empty std::function tests false, so b is used. Calling it without the test would
             // throw std::bad_function_call.
             const QString r = step ? co_await step() : b;
             co_return r;
         }, u"b"_s}},
        {"or_await_temporary_skipped", {[]() -> QCoro::Task<QString> {
             // flag short-circuits the condition: a + b is never built and isYes never called, so
             // there must be nothing to destroy afterwards.
             if (flag || co_await isYes(a + b))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"in"_s}},
        {"or_await_temporary_taken", {[]() -> QCoro::Task<QString> {
             // !flag is false, so here the right side does run, and "ye" + "s" matches "yes".
             if (!flag || co_await isYes(u"ye"_s + u"s"_s))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"in"_s}},
        {"and_await_temporary_skipped", {[]() -> QCoro::Task<QString> {
             // Short-circuits on the false left side, so this coroutine returns without suspending
             // at all.
             if (!flag && co_await isYes(a + b))
                 co_return u"in"_s;
             co_return u"out"_s;
         }, u"out"_s}},
        {"condition_made_first", {[]() -> QCoro::Task<QString> {
             // isYes takes its argument by value, so the coroutine owns its string and the
             // temporary can die with this statement, before the co_await below.
             auto task = isYes(u"ye"_s + u"s"_s);
             const bool ok = co_await std::move(task);
             co_return ok ? u"in"_s : u"out"_s;
         }, u"in"_s}},
    };
    return runVariant(cases, argc, argv);
}
