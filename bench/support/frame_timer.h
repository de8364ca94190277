#pragma once

// The frame timing the view benchmarks share: a QML text placed in a window
// of its own, the wait for the window's next frame, a list stepped through
// one frame a step, medians and the row of a figure beside its baseline.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace frame_timer {

// Runs the event loop until `done()` holds; false when it does not within
// `timeoutMs`.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The process's resident memory in MiB (0 where /proc is missing).
inline double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Waits for the window's next frame; false when none comes in time.
inline bool nextFrame(QQuickWindow& window, int timeoutMs = 5000)
{
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer expiry;
    expiry.setSingleShot(true);
    QObject::connect(&expiry, &QTimer::timeout, &loop, &QEventLoop::quit);
    window.update();
    expiry.start(timeoutMs);
    if (!swapped)
        loop.exec();
    return swapped;
}

// A QML text shown in a window of its own.
struct View
{
    QQuickWindow window;
    std::unique_ptr<QObject> root;
};

// Makes `qml` with `initial` into `view` and shows it filling a window of
// `size`; the program ends when the text cannot be made.
inline QQuickItem* place(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& initial, View& view, QSize size)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/View.qml")));
    view.root.reset(component.createWithInitialProperties(initial));
    auto* item = qobject_cast<QQuickItem*>(view.root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    view.window.resize(size);
    item->setParentItem(view.window.contentItem());
    item->setSize(QSizeF(size));
    view.window.show();
    return item;
}

inline double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Positions a list view at every `rowsPerStep`th index from the first, with
// one frame a step; `afterFrame` runs after each. The number of steps.
inline int stepThrough(QQuickWindow& window, QQuickItem* list, int rowsPerStep,
                       const std::function<void()>& afterFrame = {})
{
    const int count = list->property("count").toInt();
    int steps = 0;
    for (int index = 0; index < count; index += rowsPerStep) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
        QCoreApplication::processEvents();
        window.grabWindow();  // one frame per step
        if (afterFrame)
            afterFrame();
        ++steps;
    }
    return steps;
}

// One figure beside its baseline and their ratio, as `format` (a printf
// format taking the label, the two figures and the ratio) lays them out.
inline void printRow(const char* format, const char* what, double measured, double baseline)
{
    std::printf(format, what, measured, baseline, measured / baseline);
}

} // namespace frame_timer
