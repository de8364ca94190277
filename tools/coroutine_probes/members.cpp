// Coroutine member functions of objects that die while suspended, and
// co_return of a member.
#include "probe.h"

#include <QPointer>

using namespace probe;

namespace {
// A member coroutine's frame keeps the this pointer, not a copy of the object, so its fields can
// be read only while the Worker exists. Two of the methods suspend in tick(); the two that return
// text finish without suspending.
class Worker : public QObject
{
public:
    QString text = u"w"_s;
    int resumed = 0;

    QCoro::Task<QString> unguarded()
    {
        co_await tick();
        ++resumed; // `this` may be gone
        co_return u"done"_s;
    }

    QCoro::Task<QString> guarded()
    {
        // Made before the suspension and stored in the coroutine frame, so it can be tested after
        // the object is gone. QPointer becomes null when its QObject is destroyed.
        QPointer<Worker> self(this);
        co_await tick();
        if (!self)
            co_return u"done"_s;
        ++resumed;
        co_return u"done"_s;
    }

    // A member is not implicitly moved by co_return, so text is copied and the Worker keeps its
    // value.
    QCoro::Task<QString> returnMember() { co_return text; }
    QCoro::Task<QString> returnMemberCopy() { co_return QString(text); }
};

QCoro::Task<QString> destroyWhileSuspended(bool guard)
{
    auto* worker = new Worker;
    QString result;
    if (guard) {
        // QCoro tasks start at once, so guarded() has already reached tick() when the delete below
        // runs. On resumption self is null and it returns "done" without touching the object.
        auto task = worker->guarded();
        delete worker;
        result = co_await std::move(task);
    } else {
        auto task = worker->unguarded();
        delete worker;
        result = co_await std::move(task);
    }
    co_return result;
}

QCoro::Task<QString> memberAfterReturn(bool copy)
{
    Worker worker;
    QString returned;
    if (copy) {
        auto task = worker.returnMemberCopy();
        returned = co_await std::move(task);
    } else {
        auto task = worker.returnMember();
        returned = co_await std::move(task);
    }
    // Shows both strings, "w|w": the text after the bar proves that returning the member did not
    // empty it.
    co_return returned + u"|"_s + worker.text;
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"object_dies_unguarded", {[]() { return destroyWhileSuspended(false); }, u"done"_s}},
        {"object_dies_guarded", {[]() { return destroyWhileSuspended(true); }, u"done"_s}},
        {"co_return_member", {[]() { return memberAfterReturn(false); }, u"w|w"_s}},
        {"co_return_member_copy", {[]() { return memberAfterReturn(true); }, u"w|w"_s}},
    };
    return runVariant(cases, argc, argv);
}
