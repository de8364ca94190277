#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

// A one-time event that any number of coroutines can await, before or after
// it happens: the shared "running or finished" step that several callers wait
// for together. Copies share one state. A failure is rethrown in every waiter.
//
// Waiters resume through the application's event queue, never inside
// complete()/fail(), so the code that completes it finishes its own step first.
class SharedCompletion
{
public:
    SharedCompletion() : state_(std::make_shared<State>()) {}

    bool isDone() const { return state_->done; }

    void complete() { finish(nullptr); }
    void fail(std::exception_ptr error) { finish(std::move(error)); }

    auto operator co_await() const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            void await_resume() const
            {
                if (state->error)
                    std::rethrow_exception(state->error);
            }
        };
        return Awaiter{state_};
    }

private:
    struct State
    {
        bool done = false;
        std::exception_ptr error;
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
