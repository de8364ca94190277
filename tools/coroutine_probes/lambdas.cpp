// Lambda coroutines: captures, against parameters.
#include "probe.h"

using namespace probe;

namespace {
QCoro::Task<QString> launchCapturing(QString text)
{
    // The lambda object is a temporary: it dies at the end of this statement,
    // while its coroutine is suspended in tick().
    auto task = [text]() -> QCoro::Task<QString> {
        co_await tick();
        co_return text + u"!"_s;
    }();
    co_return co_await std::move(task);
}

QCoro::Task<QString> launchCapturingKept(QString text)
{
    auto lambda = [text]() -> QCoro::Task<QString> {
        co_await tick();
        co_return text + u"!"_s;
    };
    auto task = lambda();
    co_return co_await std::move(task); // the lambda outlives its coroutine
}

QCoro::Task<QString> launchWithParameter(QString text)
{
    auto task = [](QString copy) -> QCoro::Task<QString> {
        co_await tick();
        co_return copy + u"!"_s;
    }(text);
    co_return co_await std::move(task);
}

QCoro::Task<QString> launchCapturingNoSuspend(QString text)
{
    // Reads its capture only before the first suspension.
    auto task = [text]() -> QCoro::Task<QString> {
        QString copy = text;
        co_await tick();
        co_return copy + u"!"_s;
    }();
    co_return co_await std::move(task);
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, Case> cases{
        {"capture_lambda_dropped", {[]() { return launchCapturing(u"c"_s); }, u"c!"_s}},
        {"capture_lambda_kept", {[]() { return launchCapturingKept(u"c"_s); }, u"c!"_s}},
        {"capture_copied_before_suspend", {[]() { return launchCapturingNoSuspend(u"c"_s); }, u"c!"_s}},
        {"parameter_lambda_dropped", {[]() { return launchWithParameter(u"c"_s); }, u"c!"_s}},
    };
    return runVariant(cases, argc, argv);
}
