// Tavelin signed in as the demo admin against the demo server, idle for 5 s,
// beside two baselines idle for 5 s after their first frame: the empty
// window, and the empty window that has also set up TLS (the app talks https
// and wss in production): resident and peak memory of each (medians of
// alternating runs) and the app's ratios to each.
//
//     bench_memory [runs=3] [demo_server binary]
//
// The app talks to 127.0.0.1:8000 (its .env): when another server holds that
// port, run the bench in a network namespace of its own. The sign-in stores
// the session in the keychain: give it an unlocked keyring (a fresh one signs
// in through the login page, later runs resume the kept session), e.g.
//     unshare -n sh -c 'ip link set lo up && dbus-run-session -- sh -c "export XDG_DATA_HOME=$(mktemp -d);
//       printf x | gnome-keyring-daemon --unlock --components=secrets >/dev/null; build/release/bench/bench_memory
//       3 build/default/tools/demo_server/demo_server"'
#include "../support/demo_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
constexpr int kIdleMs = 5000;

struct Memory
{
    double residentKb = 0;
    double peakKb = 0;
};

std::optional<Memory> idleMemory(const QString& binary, const QString& signIn)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVELIN_BENCH_IDLE_MEMORY"), QString::number(kIdleMs));
    if (!signIn.isEmpty())
        env.insert(QStringLiteral("TAVELIN_BENCH_SIGN_IN"), signIn);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binary, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    for (const auto& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("memory-kb "))) {
            const auto fields = line.split(' ');
            if (fields.size() >= 3)
                return Memory{fields[1].toDouble(), fields[2].toDouble()};
        }
    }
    return std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString serverBinary = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(DEMO_SERVER_BINARY);
    QProcess server;
    if (!demo_server::start(server, serverBinary, out, "memory"))
        return 1;

    std::vector<double> appResident, appPeak, baseResident, basePeak, tlsResident, tlsPeak;
    for (int i = 0; i < runs; ++i) {
        if (auto m = idleMemory(QStringLiteral(TAVELIN_BINARY), QStringLiteral("6281100000002:admin123"))) {
            appResident.push_back(m->residentKb);
            appPeak.push_back(m->peakKb);
        }
        if (auto m = idleMemory(QStringLiteral(BASELINE_BINARY), QString())) {
            baseResident.push_back(m->residentKb);
            basePeak.push_back(m->peakKb);
        }
        if (auto m = idleMemory(QStringLiteral(TLS_BASELINE_BINARY), QString())) {
            tlsResident.push_back(m->residentKb);
            tlsPeak.push_back(m->peakKb);
        }
    }
    server.terminate();
    server.waitForFinished(3000);
    if (appResident.empty() || baseResident.empty() || tlsResident.empty()) {
        out << "memory: a program did not report (did the sign-in go through?)\n";
        return 1;
    }
    const double appRss = median(appResident), appHwm = median(appPeak);
    const double baseRss = median(baseResident), baseHwm = median(basePeak);
    const double tlsRss = median(tlsResident), tlsHwm = median(tlsPeak);
    out << "idle memory 5 s after ready, median of " << runs << " runs (QT_QPA_PLATFORM="
        << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")) << ")\n";
    const auto mib = [](double kb) { return QString::number(kb / 1024.0, 'f', 1).rightJustified(7) + QStringLiteral(" MiB"); };
    out << "                             resident       peak\n";
    out << "  Tavelin, admin signed in " << mib(appRss) << mib(appHwm) << "\n";
    out << "  empty Qt Quick window    " << mib(baseRss) << mib(baseHwm) << "\n";
    out << "  empty window with TLS    " << mib(tlsRss) << mib(tlsHwm) << "\n";
    const auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2).rightJustified(11); };
    out << "  ratio to the empty window" << ratio(appRss, baseRss) << ratio(appHwm, baseHwm) << "\n";
    out << "  ratio to the TLS window  " << ratio(appRss, tlsRss) << ratio(appHwm, tlsHwm) << "\n";
    return 0;
}
