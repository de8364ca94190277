#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

// Awaiting the next emission of a signal.
//
//     co_await nextEmission(answer.get(), &BottomSheetAnswer::completed);
//     const std::optional<int> status = co_await nextEmission(player, &Player::statusChanged);
//
// The waiting coroutine resumes from the event loop, after the emission,
// exactly once: further emissions (also those already queued when it
// resumes) are dropped, and a queued emission that arrives after the waiting
// coroutine has gone touches nothing of it. An object that is already gone
// when the await starts gives none at once. A sender destroyed while the
// coroutine waits drops the connection: the coroutine is not resumed.
//
// QCoro's qCoro(object, &Class::signal) resumes the awaiting coroutine once
// per emission that was queued before its first delivery, which resumes a
// finished coroutine's frame: the app never awaits a signal through it (see
// docs/coroutines.md).
namespace signal_wait_detail {

template <typename... Args>
struct EmissionValue
{
    using type = std::tuple<std::remove_cvref_t<Args>...>;
};
template <typename Arg>
struct EmissionValue<Arg>
{
    using type = std::remove_cvref_t<Arg>;
};
template <>
struct EmissionValue<>
{
    using type = std::tuple<>;
};

template <typename Signal>
struct SignalTraits;
template <typename R, typename C, typename... Args>
struct SignalTraits<R (C::*)(Args...)>
{
    using Value = typename EmissionValue<Args...>::type;
};

} // namespace signal_wait_detail

template <typename T, typename Signal>
class SignalWait
{
public:
    using Value = typename signal_wait_detail::SignalTraits<Signal>::Value;

    SignalWait(T* object, Signal signal) : object_(object), signal_(signal) {}
    SignalWait(SignalWait&&) noexcept = default;
    SignalWait& operator=(SignalWait&&) = delete;
    SignalWait(const SignalWait&) = delete;
    SignalWait& operator=(const SignalWait&) = delete;

    ~SignalWait()
    {
        if (state_)
            QObject::disconnect(state_->connection);
    }

    bool await_ready() const noexcept { return object_.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        state_ = std::make_shared<State>();
        state_->waiting = waiting;
        std::weak_ptr<State> weak = state_;
        // Single-shot: the sender drops the connection at its first emission,
        // so at most one call is ever queued. The flag covers the rest.
        state_->connection = QObject::connect(
            object_.data(), signal_, object_.data(),
            [weak](auto&&... args) {
                const std::shared_ptr<State> state = weak.lock();
                if (!state || state->resumed)
                    return;
                state->resumed = true;
                QObject::disconnect(state->connection);
                state->value.emplace(std::forward<decltype(args)>(args)...);
                // `state` keeps itself alive while the coroutine runs on and
                // perhaps destroys this awaiter.
                state->waiting.resume();
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }

    std::optional<Value> await_resume()
    {
        if (!state_)
            return std::nullopt;
        return std::move(state_->value);
    }

private:
    struct State
    {
        std::coroutine_handle<> waiting;
        QMetaObject::Connection connection;
        std::optional<Value> value;
        bool resumed = false;
    };

    QPointer<T> object_;
    Signal signal_;
    std::shared_ptr<State> state_;
};

template <typename T, typename Signal>
SignalWait<T, Signal> nextEmission(T* object, Signal signal)
{
    return SignalWait<T, Signal>(object, signal);
}
