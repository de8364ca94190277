// Temporaries with destructors built inside the co_await expression, and the
// same calls with the task or its arguments made first. Some of these shapes
// do not compile on every compiler, so run.sh builds each variant alone
// (-DONLY_<variant>); -DALL builds them all.
#include "probe.h"

using namespace probe;

namespace {
// Plain aggregate of two strings. It has no Tracked member, so the live counter doesn't see it and
// faults can only show in the resulting text or in a crash.
struct Names
{
    QString first;
    QString second;
};

// Takes the struct by value, so both strings are read from the coroutine's own copy after the
// suspension.
QCoro::Task<QString> echoNames(Names names)
{
    co_await tick();
    co_return names.first + names.second;
}

// Hands back the aggregate as a temporary, so the caller's co_await expression contains no braces
// of its own.
Names makeNames(const QString& first, const QString& second)
{
    return Names{first, second};
}

const QString value = u"v"_s;
const QString path = u"/p"_s;
// What echoRequest joins for a complete request: "GET", "/p", the header "v" and the marker "v".
const QString full = u"GET/pvv"_s;
} // namespace

int main(int argc, char** argv)
{
    // Each entry has its own guard, so the map holds only the variants built in. With no macro
    // defined it is empty, and naming any variant prints the usage text and returns 2.
    std::map<std::string, Case> cases{
#if defined(ALL) || defined(ONLY_qstring_arg)
        {"qstring_arg", {[]() -> QCoro::Task<QString> {
             // The argument temporary stays alive in the calling coroutine's frame until the whole
             // statement ends, which is after echo has suspended and resumed.
             const QString r = co_await echo(value + u"x"_s);
             co_return r;
         }, u"vx"_s}},
#endif
#if defined(ALL) || defined(ONLY_qstring_ref_arg)
        {"qstring_ref_arg", {[]() -> QCoro::Task<QString> {
             // As above, but the parameter is a reference, so echoRef reads the temporary itself
             // after the suspension.
             const QString r = co_await echoRef(value + u"x"_s);
             co_return r;
         }, u"vx"_s}},
#endif
#if defined(ALL) || defined(ONLY_tracked_arg)
        {"tracked_arg", {[]() -> QCoro::Task<QString> {
             // The counted version: the temporary and the coroutine's own copy must each be
             // destroyed once for the balance to return to zero.
             const QString r = co_await echoTracked(Tracked(value));
             co_return r;
         }, u"v"_s}},
#endif
#if defined(ALL) || defined(ONLY_map_arg)
        {"map_arg", {[]() -> QCoro::Task<QString> {
             const QString r = co_await echoMap(QVariantMap{{u"k"_s, value}});
             co_return r;
         }, u"v"_s}},
#endif
#if defined(ALL) || defined(ONLY_map_braced_arg)
        {"map_braced_arg", {[]() -> QCoro::Task<QString> {
             // Without a type name, the map is built from the nested braces by conversion to the
             // parameter type.
             const QString r = co_await echoMap({{u"k"_s, value}});
             co_return r;
         }, u"v"_s}},
#endif
#if defined(ALL) || defined(ONLY_list_braced_arg)
        {"list_braced_arg", {[]() -> QCoro::Task<QString> {
             // Two elements joined with a comma: "v,/p".
             const QString r = co_await echoList({value, path});
             co_return r;
         }, u"v,/p"_s}},
#endif
#if defined(ALL) || defined(ONLY_struct_designated_arg)
        {"struct_designated_arg", {[]() -> QCoro::Task<QString> {
             // Designators must follow the order in which Request declares its members. The
             // headers braces add an initializer list inside the aggregate, next to the counted
             // marker.
             const QString r = co_await echoRequest(
                 Request{.method = u"GET"_s, .path = path, .headers = {{u"h"_s, value}}, .marker = Tracked(value)});
             co_return r;
         }, full}},
#endif
#if defined(ALL) || defined(ONLY_struct_braced_designated_arg)
        {"struct_braced_designated_arg", {[]() -> QCoro::Task<QString> {
             const QString r = co_await echoRequest(
                 {.method = u"GET"_s, .path = path, .headers = {{u"h"_s, value}}, .marker = Tracked(value)});
             co_return r;
         }, full}},
#endif
#if defined(ALL) || defined(ONLY_struct_designated_no_list_arg)
        {"struct_designated_no_list_arg", {[]() -> QCoro::Task<QString> {
             // With headers left out the map is empty, its lookup adds nothing, and the result is
             // "GET/pv". This keeps the aggregate but drops the nested initializer list.
             const QString r = co_await echoRequest(Request{.method = u"GET"_s, .path = path, .marker = Tracked(value)});
             co_return r;
         }, u"GET/pv"_s}},
#endif
#if defined(ALL) || defined(ONLY_struct_positional_arg)
        {"struct_positional_arg", {[]() -> QCoro::Task<QString> {
             // The empty braces fill the headers position so that the marker lands in the fourth
             // member.
             const QString r = co_await echoRequest(Request{u"GET"_s, path, {}, Tracked(value)});
             co_return r;
         }, u"GET/pv"_s}},
#endif
#if defined(ALL) || defined(ONLY_qstring_struct_arg)
        {"qstring_struct_arg", {[]() -> QCoro::Task<QString> {
             // No counters here: only what a double destruction does to QString.
             const QString r = co_await echoNames(Names{.first = value + u"x"_s, .second = path + u"y"_s});
             co_return r;
         }, u"vx/py"_s}},
#endif
#if defined(ALL) || defined(ONLY_qstring_struct_task_made_first)
        {"qstring_struct_task_made_first", {[]() -> QCoro::Task<QString> {
             // The parameter is moved into the task's frame during the call, so the Names
             // temporary is gone before the co_await statement begins.
             auto task = echoNames(Names{.first = value + u"x"_s, .second = path + u"y"_s});
             const QString r = co_await std::move(task);
             co_return r;
         }, u"vx/py"_s}},
#endif
#if defined(ALL) || defined(ONLY_empty_braces_class_arg)
        {"empty_braces_class_arg", {[]() -> QCoro::Task<QString> {
             // The braces make an empty QString. The added dot gives the result visible text to
             // compare.
             const QString r = co_await echo({});
             co_return r + u"."_s;
         }, u"."_s}},
#endif
#if defined(ALL) || defined(ONLY_empty_braces_aggregate_arg)
        {"empty_braces_aggregate_arg", {[]() -> QCoro::Task<QString> {
             // Every member is defaulted, yet the marker's default constructor still counts as a
             // live object, so the balance is tested even with empty text.
             const QString r = co_await echoRequest({});
             co_return r + u"."_s;
         }, u"."_s}},
#endif
#if defined(ALL) || defined(ONLY_aggregate_from_function_arg)
        {"aggregate_from_function_arg", {[]() -> QCoro::Task<QString> {
             // The same aggregate, made by a function instead of braces here.
             const QString r = co_await echoNames(makeNames(value + u"x"_s, path + u"y"_s));
             co_return r;
         }, u"vx/py"_s}},
#endif
#if defined(ALL) || defined(ONLY_struct_trivial_fields_arg)
        {"struct_trivial_fields_arg", {[]() -> QCoro::Task<QString> {
             // Only the Tracked member has a destructor worth counting here.
             const QString r = co_await echoTracked(Tracked{value});
             co_return r;
         }, u"v"_s}},
#endif
#if defined(ALL) || defined(ONLY_task_made_first)
        {"task_made_first", {[]() -> QCoro::Task<QString> {
             auto task = echoRequest(
                 Request{.method = u"GET"_s, .path = path, .headers = {{u"h"_s, value}}, .marker = Tracked(value)});
             const QString r = co_await std::move(task);
             co_return r;
         }, full}},
#endif
#if defined(ALL) || defined(ONLY_arguments_made_first)
        {"arguments_made_first", {[]() -> QCoro::Task<QString> {
             // The request is a named local, so no aggregate temporary is built inside the
             // co_await expression.
             Request request{.method = u"GET"_s, .path = path, .headers = {{u"h"_s, value}}, .marker = Tracked(value)};
             // Moving empties the local but doesn't end its life: its marker still counts until
             // this coroutine finishes.
             const QString r = co_await echoRequest(std::move(request));
             co_return r;
         }, full}},
#endif
#if defined(ALL) || defined(ONLY_temporary_after_await)
        {"temporary_after_await", {[]() -> QCoro::Task<QString> {
             // The concatenation uses the awaited result, so it happens after the resumption.
             const QString r = (co_await echo(value)) + u"!"_s;
             co_return r;
         }, u"v!"_s}},
#endif
#if defined(ALL) || defined(ONLY_nested_awaits)
        {"nested_awaits", {[]() -> QCoro::Task<QString> {
             // The inner await completes first and its result becomes the outer argument. The
             // inner call's temporaries then also live through the second suspension, until the
             // statement ends.
             const QString r = co_await echo(co_await echo(value + path));
             co_return r;
         }, u"v/p"_s}},
#endif
#if defined(ALL) || defined(ONLY_plain_local_arg)
        {"plain_local_arg", {[]() -> QCoro::Task<QString> {
             // The simplest shape: a named string copied into the parameter, with no string
             // temporary written in the expression.
             QString text = value;
             const QString r = co_await echo(text);
             co_return r;
         }, u"v"_s}},
#endif
    };
    return runVariant(cases, argc, argv);
}
