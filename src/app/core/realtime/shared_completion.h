#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace shared_completion_detail {

template <typename T>
struct Slot
{
    std::optional<T> value;
};
template <>
struct Slot<void>
{
};

} // namespace shared_completion_detail

// A one-time event that any number of coroutines can await, before or after
// it happens: the shared "running or finished" step that several callers wait
// for together. Copies share one state. A failure is rethrown in every waiter.
// With a value type, every waiter gets a copy of the one value it completed
// with (`SharedCompletionOf<QString>`: complete(value), `co_await` gives it).
//
// Waiters resume through the application's event queue, never inside
// complete()/fail(), so the code that completes it finishes its own step first.
template <typename T>
class SharedCompletionOf
{
public:
    SharedCompletionOf() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->done; }

    template <typename U = T>
        requires std::is_void_v<U>
    void complete()
    {
        finish(nullptr);
    }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void complete(U value)
    {
        if (state_->done)
            return;
        state_->slot.value.emplace(std::move(value));
        finish(nullptr);
    }

    void fail(std::exception_ptr error) { finish(std::move(error)); }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>)
                    return T(*state->slot.value);  // a copy for each waiter
            }
        };
        return Awaiter{state_};
    }

private:
    struct State
    {
        bool done = false;
        std::exception_ptr error;
        shared_completion_detail::Slot<T> slot;
        std::vector<std::coroutine_handle<>> waiters;
    };

    void finish(std::exception_ptr error)
    {
        if (state_->done)
            return;
        state_->done = true;
        state_->error = std::move(error);
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        for (auto handle : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }

    std::shared_ptr<State> state_;
};

// The event without a value.
using SharedCompletion = SharedCompletionOf<void>;
