// Shared scaffolding for the coroutine shape probes: a value type that counts
// its live copies, an await that really suspends (a zero timer), and a main
// that runs one named variant to its end and judges it.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace probe {

// Counts live objects; a destructor that runs twice (or never) shows as a
// non-zero balance at the end, even where the sanitizers stay quiet.
inline int live = 0;
inline int destroyedTwice = 0;

struct Tracked
{
    QString text;
    bool alive = true;
    Tracked() { ++live; }
    explicit Tracked(QString value) : text(std::move(value)) { ++live; }
    Tracked(const Tracked& other) : text(other.text) { ++live; }
    Tracked(Tracked&& other) noexcept : text(std::move(other.text)) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) = default;
    ~Tracked()
    {
        if (!alive)
            ++destroyedTwice;
        alive = false;
        --live;
    }
};

// A request value like the app's: QStrings and a map.
struct Request
{
    QString method;
    QString path;
    QVariantMap headers;
    Tracked marker;
};

// Suspends for real: resumes from the event loop.
inline QCoro::Task<> tick()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(0));
    co_await timer;
}

inline QCoro::Task<QString> echo(QString value)
{
    co_await tick();
    co_return value;
}

inline QCoro::Task<QString> echoRef(const QString& value)
{
    co_await tick();
    co_return QString(value);
}

inline QCoro::Task<QString> echoMap(QVariantMap map)
{
    co_await tick();
    co_return map.value(u"k"_s).toString();
}

inline QCoro::Task<QString> echoTracked(Tracked value)
{
    co_await tick();
    co_return QString(value.text);
}

inline QCoro::Task<QString> echoRequest(Request request)
{
    co_await tick();
    co_return request.method + request.path + request.headers.value(u"h"_s).toString() + request.marker.text;
}

inline QCoro::Task<QString> echoList(QStringList list)
{
    co_await tick();
    co_return list.join(u',');
}

inline QCoro::Task<bool> isYes(QString value)
{
    co_await tick();
    co_return value == u"yes"_s;
}

// One variant: a coroutine that returns the text it ended with.
using Variant = std::function<QCoro::Task<QString>()>;

struct Case
{
    Variant run;
    QString expected;
};

inline int runVariant(const std::map<std::string, Case>& cases, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || !cases.count(argv[1])) {
        if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
            for (const auto& [name, unused] : cases)
                std::printf("%s\n", name.c_str());
            return 0;
        }
        std::fprintf(stderr, "usage: %s --list | <variant>\n", argv[0]);
        return 2;
    }
    const Case& chosen = cases.at(argv[1]);
    QString result;
    bool done = false;
    {
        auto task = chosen.run();
        task.then([&](QString value) {
            result = std::move(value);
            done = true;
            QCoreApplication::quit();
        });
        QTimer::singleShot(std::chrono::seconds(5), &app, &QCoreApplication::quit);
        if (!done)
            app.exec();
    }
    // Let anything still queued run (late resumptions, deferred deletes).
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString verdict;
    if (!done)
        verdict = u"never finished"_s;
    else if (result != chosen.expected)
        verdict = u"wrong value: got \"%1\", want \"%2\""_s.arg(result, chosen.expected);
    else if (destroyedTwice != 0)
        verdict = u"a destructor ran twice (%1)"_s.arg(destroyedTwice);
    else if (live != 0)
        verdict = u"live-object balance %1 (destroyed twice or leaked)"_s.arg(live);
    if (verdict.isEmpty()) {
        std::printf("OK\n");
        return 0;
    }
    std::printf("BROKEN: %s\n", qPrintable(verdict));
    return 1;
}

} // namespace probe
