#pragma once

#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

// The outcome of a task started by startTask(): whether it finished, with a
// value or an exception.
template <typename T>
struct TaskOutcome
{
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <>
struct TaskOutcome<void>
{
    bool done = false;
    std::exception_ptr error;
};

namespace task_runner_detail {
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace task_runner_detail

// Starts a task without waiting for it; the outcome fills in when it ends.
template <typename T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    task_runner_detail::keep(std::move(task), outcome);
    return outcome;
}

// Runs the event loop until the task ends (at most `timeoutMs`) and gives
// its value or rethrows its exception.
template <typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 15000)
{
    auto outcome = startTask(std::move(task));
    if (!QTest::qWaitFor([&] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}
