// String literals and initializer lists in a coroutine body, outside any
// co_await expression, kept across a suspension.
#include "probe.h"

#include <QJsonObject>

using namespace probe;

// The cases differ in how a value is built, but share one pattern: make it, suspend in tick(),
// then read it back after the event loop resumes the coroutine. A value damaged in the coroutine
// frame shows up as a mismatch in runVariant.
int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"u_s_local", {[]() -> QCoro::Task<QString> {
             const QString a = u"abc"_s;
             co_await tick();
             co_return a;
         }, u"abc"_s}},
        {"qstringliteral_local", {[]() -> QCoro::Task<QString> {
             const QString a = QStringLiteral("abc");
             co_await tick();
             co_return a;
         }, u"abc"_s}},
        {"literal_concatenated", {[]() -> QCoro::Task<QString> {
             QString a = QStringLiteral("a") + u"b"_s + QString::fromUtf8("c");
             co_await tick();
             // Modifies the string after the resumption, so it must still be a valid, writable
             // object and not just readable: "abc" becomes "abcd".
             a += u"d"_s;
             co_return a;
         }, u"abcd"_s}},
        {"variantmap_init_list_local", {[]() -> QCoro::Task<QString> {
             const QString phone = u"62811"_s;
             // The outer braces are a list with one key and value pair. The map copies the pair,
             // so the list's backing array is no longer needed once this declaration ends.
             const QVariantMap args{{QStringLiteral("phone"), phone}};
             co_await tick();
             co_return args.value(u"phone"_s).toString();
         }, u"62811"_s}},
        {"json_init_list_local", {[]() -> QCoro::Task<QString> {
             const QJsonObject body{{u"token"_s, u"t1"_s}};
             co_await tick();
             co_return body.value(u"token"_s).toString();
         }, u"t1"_s}},
        {"init_list_before_await", {[]() -> QCoro::Task<QString> {
             // Built and used up before the suspension.
             QString joined = QStringList{u"a"_s, u"b"_s}.join(u'+');
             co_await tick();
             co_return joined;
         }, u"a+b"_s}},
        {"range_for_over_braced_list", {[]() -> QCoro::Task<QString> {
             // The std::initializer_list's array lives across every suspension.
             QString out;
             // part refers into the array rather than copying from it, and each element is read
             // only after its own tick(): three suspensions, then "xyz".
             for (const QString& part : {u"x"_s, u"y"_s, u"z"_s}) {
                 co_await tick();
                 out += part;
             }
             co_return out;
         }, u"xyz"_s}},
        {"range_for_over_tracked_list", {[]() -> QCoro::Task<QString> {
             QString out;
             // The same loop with counted elements: both must be destroyed exactly once after the
             // loop, or the live balance at the end is not zero.
             for (const Tracked& part : {Tracked(u"x"_s), Tracked(u"y"_s)}) {
                 co_await tick();
                 out += part.text;
             }
             co_return out;
         }, u"xy"_s}},
    };
    return runVariant(cases, argc, argv);
}
