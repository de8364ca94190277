#include "app_delegate.h"
#include "bench_probe.h"
#include "engine_view_controller.h"
#include "host_identity.h"
#include "main_window.h"
#include "linux/instance_channel.h"

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    AppDelegate delegate(application);

    // One instance per user: a later launch hands its link to the running
    // one and ends here, before any window exists.
    const auto& identity = HostIdentity::get();
    const QString socket = InstanceChannel::socketPath(identity.singleInstanceSocket);
    const QString link = InstanceChannel::linkFromArguments(QCoreApplication::arguments(), identity.urlScheme);
    if (InstanceChannel::handOff(socket, link))
        return 0;
    auto channel = std::make_shared<InstanceChannel>(identity.urlScheme);
    channel->listen(socket);
    InstanceChannel::setPrimary(channel);

    QQuickStyle::setStyle(QStringLiteral("Material"));

    MainWindow window;
    window.awakeFromNib();
    if (window.viewController()->startFailed())
        return 1;
    bench_probe::watchFirstFrame(window);
    bench_probe::watchIdleMemory(window);
    bench_probe::watchSoak(window);
    window.show();
    return application.exec();
}
