// Reference parameters of coroutines bound to temporaries.
#include "probe.h"

using namespace probe;

namespace {
// The frame holds only a reference, unlike echoTracked, which owns its value. The text is copied
// after the resumption, so the caller's Tracked must still be alive then.
QCoro::Task<QString> keepTracked(const Tracked& value)
{
    co_await tick();
    co_return QString(value.text);
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"ref_temporary_awaited_in_same_statement", {[]() -> QCoro::Task<QString> {
             // The temporary lasts until the end of the full expression, which includes the whole
             // await, so the reference is valid when echoRef reads it.
             const QString r = co_await echoRef(u"a"_s + u"b"_s);
             co_return r;
         }, u"ab"_s}},
        {"ref_temporary_task_kept", {[]() -> QCoro::Task<QString> {
             // The temporary dies at the end of this statement; the coroutine
             // still holds a reference to it.
             auto task = echoRef(u"a"_s + u"b"_s);
             const QString r = co_await std::move(task);
             co_return r;
         }, u"ab"_s}},
        {"ref_tracked_temporary_task_kept", {[]() -> QCoro::Task<QString> {
             auto task = keepTracked(Tracked(u"t"_s));
             const QString r = co_await std::move(task);
             co_return r;
         }, u"t"_s}},
        {"ref_local_task_kept", {[]() -> QCoro::Task<QString> {
             // Declared before the task and kept in the outer coroutine's frame, so it outlives
             // the reference.
             const QString text = u"a"_s + u"b"_s;
             auto task = echoRef(text);
             const QString r = co_await std::move(task);
             co_return r;
         }, u"ab"_s}},
        {"value_temporary_task_kept", {[]() -> QCoro::Task<QString> {
             // echo takes a value, so the task owns its own "ab" and does not need the temporary
             // after this statement.
             auto task = echo(u"a"_s + u"b"_s);
             const QString r = co_await std::move(task);
             co_return r;
         }, u"ab"_s}},
    };
    return runVariant(cases, argc, argv);
}
