// Awaiter objects with destructors as the co_await operand, and QCoro's own
// awaitables (signals, timers) that carry state.
#include "probe.h"

#include <coroutine>
#include <memory>

using namespace probe;

namespace {
// Resumes from the event loop; holds a QString and a Tracked.
struct RichAwaiter
{
    QString text;
    Tracked marker;
    bool await_ready() const noexcept { return false; }
    // Returning void means the coroutine always stays suspended here. The zero timer only queues
    // the resumption, so the handle runs once control is back in the event loop that runVariant
    // starts, never from inside this call.
    void await_suspend(std::coroutine_handle<> handle)
    {
        QTimer::singleShot(0, [handle]() { handle.resume(); });
    }
    // Runs after the resumption and reads both fields, so the awaiter must have survived the
    // suspension intact: "a" + "b" gives "ab".
    QString await_resume() const { return text + marker.text; }
};

// Counterpart of RichAwaiter with a trivial destructor. It only borrows the string, so the pointee
// must outlive the suspension.
struct PlainAwaiter
{
    const QString* text;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QTimer::singleShot(0, [handle]() { handle.resume(); });
    }
    QString await_resume() const { return *text; }
};

// An awaitable whose operator co_await returns an aggregate awaiter that owns
// state: the awaiter is a temporary of the co_await expression.
struct SharedEvent
{
    std::shared_ptr<Tracked> state = std::make_shared<Tracked>(u"e"_s);

    // Const, so that a const SharedEvent can be awaited. The awaiter takes its own share of the
    // state and doesn't depend on the event for it.
    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<Tracked> state;
            Tracked marker;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle)
            {
                QTimer::singleShot(0, [handle]() { handle.resume(); });
            }
            QString await_resume() const { return state->text + marker.text; }
        };
        // The Tracked temporary initialises marker directly, without a copy. The result later
        // reads "e" from the shared state and "m" from marker, giving "em".
        return Awaiter{state, Tracked(u"m"_s)};
    }
};

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void fired(const QString& text);
};
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"rich_awaiter_temporary", {[]() -> QCoro::Task<QString> {
             const QString r = co_await RichAwaiter{u"a"_s, Tracked(u"b"_s)};
             co_return r;
         }, u"ab"_s}},
        {"rich_awaiter_local", {[]() -> QCoro::Task<QString> {
             RichAwaiter awaiter{u"a"_s, Tracked(u"b"_s)};
             // A named awaiter lives until the coroutine ends, not just until the end of the
             // co_await expression.
             const QString r = co_await awaiter;
             co_return r;
         }, u"ab"_s}},
        {"plain_awaiter_temporary", {[]() -> QCoro::Task<QString> {
             const QString text = u"p"_s;
             const QString r = co_await PlainAwaiter{&text};
             co_return r;
         }, u"p"_s}},
        {"operator_co_await_aggregate", {[]() -> QCoro::Task<QString> {
             const SharedEvent event;
             const QString r = co_await event;
             co_return r;
         }, u"em"_s}},
        {"signal_awaited", {[]() -> QCoro::Task<QString> {
             Emitter emitter;
             // The emission has to wait for the event loop. A signal emitted before the co_await
             // below has connected to it would be missed, and the coroutine would not resume.
             QTimer::singleShot(0, &emitter, [&emitter]() { emitter.fired(u"s"_s); });
             const QString r = co_await qCoro(&emitter, &Emitter::fired);
             co_return r;
         }, u"s"_s}},
        {"signal_with_timeout_awaited", {[]() -> QCoro::Task<QString> {
             Emitter emitter;
             QTimer::singleShot(0, &emitter, [&emitter]() { emitter.fired(u"s"_s); });
             // The timeout overload yields an optional that is empty if a second passes first. The
             // fallback "timeout" then differs from the expected "s" and is reported as a wrong
             // value.
             const auto r = co_await qCoro(&emitter, &Emitter::fired, std::chrono::seconds(1));
             co_return r.value_or(u"timeout"_s);
         }, u"s"_s}},
    };
    return runVariant(cases, argc, argv);
}

#include "awaiters.moc"
