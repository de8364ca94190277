// Baseline: an empty Qt Quick Material window of the same size. Built a
// second time with BENCH_TLS_BASELINE as the baseline of a program that
// talks https and wss: the window after it has also set up TLS (the TLS
// backend loaded, the system's CA certificates read, a socket made ready
// for a handshake with the default configuration).
#include "bench_probe.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickView>

#ifdef BENCH_TLS_BASELINE
#include <QSslConfiguration>
#include <QSslSocket>

#include <cstdio>
#include <memory>
#endif

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
#ifdef BENCH_TLS_BASELINE
    if (!QSslSocket::supportsSsl()) {
        std::fprintf(stderr, "no TLS backend\n");
        return 1;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates());
    auto socket = std::make_unique<QSslSocket>();
    socket->setSslConfiguration(tls);
    socket->setPeerVerifyName(QStringLiteral("localhost"));
#endif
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
