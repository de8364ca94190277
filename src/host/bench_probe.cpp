#include "bench_probe.h"

#include <QDateTime>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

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
} // namespace bench_probe
