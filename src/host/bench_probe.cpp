#include "bench_probe.h"

#include <QDateTime>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

namespace bench_probe {
namespace {
// Process start time on Linux, from /proc/self/stat (field 22, clock ticks
// since boot) and the boot time; falls back to the probe's own start.
qint64 processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (stat.open(QIODevice::ReadOnly) && uptime.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const auto fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
        if (fields.size() > 19 && upSeconds > 0) {
            const double startSeconds = fields[19].toDouble() / 100.0;  // clock ticks (USER_HZ)
            return QDateTime::currentMSecsSinceEpoch() - qint64((upSeconds - startSeconds) * 1000.0);
        }
    }
    return QDateTime::currentMSecsSinceEpoch();
}
// VmRSS and VmHWM of /proc/self/status, in kB.
std::pair<long, long> residentAndPeakKb()
{
    long resident = 0;
    long peak = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const auto fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                resident = fields[1].toLong();
            else if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toLong();
        }
    }
    return {resident, peak};
}

// The screen state of a shown page of the given kind, if one is shown.
QObject* shownState(QQuickWindow& window, const char* className)
{
    for (auto* item : window.contentItem()->findChildren<QQuickItem*>()) {
        auto* state = item->property("screenState").value<QObject*>();
        if (state && item->isVisible() && qstrcmp(state->metaObject()->className(), className) == 0)
            return state;
    }
    return nullptr;
}

void reportMemoryAfter(QQuickWindow& window, int idleMs)
{
    QTimer::singleShot(idleMs, &window, [&window] {
        const auto [resident, peak] = residentAndPeakKb();
        std::printf("memory-kb %ld %ld\n", resident, peak);
        std::fflush(stdout);
        window.close();
    });
}

// Fills in and submits the login page when it shows; reports once neither
// the splash nor the login page is shown (signed in, now or by a session
// kept from an earlier run).
void signInThenReport(QQuickWindow& window, const QString& phone, const QString& password, int idleMs)
{
    auto* poll = new QTimer(&window);
    poll->setInterval(100);
    auto submitted = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, submitted, phone, password, idleMs] {
        QObject* login = shownState(window, "LoginScreenState");
        if (login && !*submitted) {
            login->setProperty("phone", phone);
            login->setProperty("password", password);
            QMetaObject::invokeMethod(login, "submit");
            *submitted = true;
        } else if (!login && !shownState(window, "SplashScreenState")) {
            poll->stop();
            reportMemoryAfter(window, idleMs);
        }
    });
    poll->start();
}
} // namespace

void watchFirstFrame(QQuickWindow& window)
{
    if (qEnvironmentVariableIsEmpty("TAVELIN_BENCH_FIRST_FRAME"))
        return;
    const qint64 start = processStartMs();
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, start] {
        static bool reported = false;
        if (reported)
            return;
        reported = true;
        std::printf("first-frame-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - start));
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QWindow::close);
    }, Qt::QueuedConnection);
}

void watchIdleMemory(QQuickWindow& window)
{
    if (qEnvironmentVariableIsEmpty("TAVELIN_BENCH_IDLE_MEMORY"))
        return;
    const int idleMs = qEnvironmentVariableIntValue("TAVELIN_BENCH_IDLE_MEMORY");
    const QString signIn = qEnvironmentVariable("TAVELIN_BENCH_SIGN_IN");
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, idleMs, signIn] {
        static bool started = false;
        if (started)
            return;
        started = true;
        if (signIn.isEmpty())
            reportMemoryAfter(window, idleMs);
        else
            signInThenReport(window, signIn.section(QLatin1Char(':'), 0, 0), signIn.section(QLatin1Char(':'), 1), idleMs);
    }, Qt::QueuedConnection);
}
} // namespace bench_probe
