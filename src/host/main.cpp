#include "app_delegate.h"
#include "bench_probe.h"
#include "main_window.h"

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    AppDelegate delegate(application);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    MainWindow window;
    window.awakeFromNib();
    bench_probe::watchFirstFrame(window);
    window.show();
    return application.exec();
}
