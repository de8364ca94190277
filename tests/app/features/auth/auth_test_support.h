#pragma once

// Helpers shared by the auth tests: running a task to its end and reading
// its outcome as one comparable text.

#include "core/config/app_env.h"
#include "features/auth/data/auth_api_exception.h"
#include "task_runner.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <optional>
#include <type_traits>

namespace auth_test {

// The end of a task: its value, or its failure written as
// "fail <message> | retry=<n> | code=<c>" (an AuthApiException) or
// "other <message>" (any other failure).
template <typename T>
struct Outcome
{
    bool done = false;
    std::optional<T> value;
    QString failure;

    bool ok() const { return done && failure.isEmpty(); }
};

struct Nothing
{
};

inline QString describe(const AuthApiException& e)
{
    return QStringLiteral("fail %1 | retry=%2 | code=%3")
        .arg(e.message(), e.retryAfterSeconds() ? QString::number(*e.retryAfterSeconds()) : QStringLiteral("-"),
             e.errorCode().value_or(QStringLiteral("-")));
}

// Runs the task until it ends (the event loop keeps turning meanwhile).
template <typename T>
auto run(QCoro::Task<T> task)
{
    using R = std::conditional_t<std::is_void_v<T>, Nothing, T>;
    Outcome<R> out;
    auto outcome = startTask(std::move(task));
    if (!QTest::qWaitFor([&] { return outcome->done; }, 10000)) {
        out.failure = QStringLiteral("did not finish");
        return out;
    }
    out.done = true;
    try {
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (std::is_void_v<T>)
            out.value = R{};
        else
            out.value = std::move(outcome->value);
    } catch (const AuthApiException& e) {
        out.failure = describe(e);
    } catch (const AppException& e) {
        out.failure = QStringLiteral("other ") + e.message();
    } catch (const std::exception& e) {
        out.failure = QStringLiteral("other ") + QString::fromUtf8(e.what());
    }
    return out;
}

// Points every client at `baseUrl`.
inline void useServer(const QString& baseUrl)
{
    AppEnv::reset();
    AppEnv::loadFromText(QByteArrayLiteral("API_BASE_URL=") + baseUrl.toUtf8());
}

} // namespace auth_test
