// Baseline: an empty Qt Quick Material window of the same size.
#include "bench_probe.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickView>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickView view;
    view.setGeometry(120, 80, 1180, 800);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/bench/startup/EmptyWindow.qml")));
    bench_probe::watchFirstFrame(view);
    bench_probe::watchIdleMemory(view);
    view.show();
    return application.exec();
}
