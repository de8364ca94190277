// Runs Tavelin and the empty-window baseline alternately, each to its first
// frame, and prints the medians and their ratio.
//
//     bench_startup [runs=9]
#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
// Each measurement is a fresh child process: it gets an extra environment variable, must exit by
// itself with code 0 within 60 seconds, and reports its own time as a line on standard output.
// main discards the first pair of results, then collects the rest in one list per program, leaving
// out a run that fails or prints no such line. Both lists must hold a value before the medians are
// taken.
std::optional<double> firstFrameMs(const QString& binary)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVELIN_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(binary, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    const auto output = QString::fromUtf8(process.readAllStandardOutput());
    for (const auto& line : output.split('\n')) {
        // The prefix is 15 characters long with its trailing space, so a line "first-frame-ms
        // 182.5" leaves "182.5".
        if (line.startsWith(QLatin1String("first-frame-ms ")))
            return line.mid(15).toDouble();
    }
    return std::nullopt;
}

// Sorts its own copy, so the caller's list keeps its order; values must not be empty. An even
// count averages the middle two: 10, 12, 20, 40 gives 16.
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
    // atoi gives 0 for text that is not a number, so such an argument still means one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTextStream out(stdout);
    std::vector<double> app;
    std::vector<double> baseline;
    // One warm-up of each, not counted.
    firstFrameMs(QStringLiteral(TAVELIN_BINARY));
    firstFrameMs(QStringLiteral(BASELINE_BINARY));
    for (int i = 0; i < runs; ++i) {
        if (auto ms = firstFrameMs(QStringLiteral(TAVELIN_BINARY)))
            app.push_back(*ms);
        if (auto ms = firstFrameMs(QStringLiteral(BASELINE_BINARY)))
            baseline.push_back(*ms);
    }
    if (app.empty() || baseline.empty()) {
        out << "startup: a program did not reach its first frame\n";
        return 1;
    }
    const double appMedian = median(app);
    const double baseMedian = median(baseline);
    out << "startup to first frame, median of " << runs << " runs (QT_QPA_PLATFORM="
        << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")) << ")\n";
    out << "  Tavelin            " << appMedian << " ms\n";
    out << "  empty Qt Quick win " << baseMedian << " ms\n";
    out << "  ratio              " << QString::number(appMedian / baseMedian, 'f', 2) << "\n";
    return 0;
}
