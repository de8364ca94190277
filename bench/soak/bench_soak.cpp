// Tavelin signed in as the demo admin against the demo server goes 200 times
// round the main road (a group page, its chat, a reading and back; the
// reader five chapters on, its archive and back; the group list, a group and
// back; the feedback list, a ticket and back), driven through its own
// navigator by the host's bench probe; prints the resident memory after
// rounds 20, 100 and 200 and the growth from round 20 to the last.
//
//     bench_soak [rounds=200] [demo_server binary]
//
// Like bench_memory: run it in a network namespace of its own, with an
// unlocked keyring, e.g.
//     unshare -n sh -c 'ip link set lo up && dbus-run-session -- sh -c "export XDG_DATA_HOME=$(mktemp -d);
//       printf x | gnome-keyring-daemon --unlock --components=secrets >/dev/null; build/release/bench/bench_soak"'
#include "../support/demo_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <map>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(20, atoi(argv[1])) : 200;
    const QString serverBinary = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(DEMO_SERVER_BINARY);
    QProcess server;
    if (!demo_server::start(server, serverBinary, out, "soak"))
        return 1;

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVELIN_BENCH_SOAK"), QString::number(rounds));
    env.insert(QStringLiteral("TAVELIN_BENCH_SIGN_IN"), QStringLiteral("6281100000002:admin123"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(TAVELIN_BINARY), {});
    std::map<int, double> residentKb;
    QByteArray pending;
    const auto take = [&] {
        pending += app.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.startsWith(QLatin1String("soak-kb ")))
                continue;
            const auto fields = line.split(u' ');
            residentKb[fields.value(1).toInt()] = fields.value(2).toDouble();
            out << "  round " << QString::number(fields.value(1).toInt()).rightJustified(3) << ": resident "
                << QString::number(fields.value(2).toDouble() / 1024.0, 'f', 1) << " MiB\n";
            out.flush();
        }
    };
    // A round takes a few seconds; the whole soak well under an hour.
    while (app.state() != QProcess::NotRunning && !app.waitForFinished(1000))
        take();
    take();
    server.terminate();
    server.waitForFinished(3000);
    if (!residentKb.count(20) || !residentKb.count(rounds)) {
        out << "soak: the app did not report (did the sign-in go through?); it ended with " << app.exitCode() << "\n";
        return 1;
    }
    const double growth = (residentKb[rounds] - residentKb[20]) / 1024.0;
    out << "soak of " << rounds << " rounds (QT_QPA_PLATFORM=" << env.value(QStringLiteral("QT_QPA_PLATFORM")) << ")\n";
    out << "  growth from round 20 to round " << rounds << ": " << QString::number(growth, 'f', 2)
        << " MiB (target 2 MB)\n";
    return 0;
}
