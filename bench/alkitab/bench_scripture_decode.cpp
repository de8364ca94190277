// Decoding scripture replies into records, beside a bare QJsonDocument parse
// of the same bytes, in one run: the 176-verse chapter reply and a
// 2,000-result search reply. Each decode includes the JSON parse, the reply
// check and the records.
//
//     bench_scripture_decode [rounds]
#include "core/network/http_reply.h"
#include "features/alkitab/data/datasources/archive_remote_data_source.h"
#include "features/alkitab/data/scripture_reply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds both replies from one shape, so the two comparisons differ in length and not in
// structure. Every eighth verse, counted from the first, carries a title: verse 9 has id 3119009,
// the title "Bagian 2" and a new paragraph. The compact form keeps whitespace from adding to the
// parse.
QByteArray verseReply(int count)
{
    QJsonArray verses;
    for (int v = 1; v <= count; ++v) {
        QJsonObject verse{{"id", 3119000 + v},
                          {"scripture_book_id", 3},
                          {"abbr", "Mzm"},
                          {"chapter", 119},
                          {"verse", QString::number(v)},
                          {"text", QStringLiteral("Aku mau menyimpan ajaran itu di dalam hatiku, hari demi hari, ayat %1.").arg(v)},
                          {"reference", QStringLiteral("Mzm 119:%1").arg(v)},
                          {"is_new_paragraph", (v - 1) % 8 == 0 ? 1 : 0}};
        if ((v - 1) % 8 == 0)
            verse.insert("title", QStringLiteral("Bagian %1").arg((v - 1) / 8 + 1));
        verses.append(verse);
    }
    return QJsonDocument(QJsonObject{{"data", verses}, {"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}})
        .toJson(QJsonDocument::Compact);
}

// The median time of one call, in microseconds.
double medianUs(int rounds, const std::function<void()>& call)
{
    // Each call is timed on its own, so one slow round shifts the median little. With 200 rounds
    // the result is the value at index 100, the upper middle. At least one round is required,
    // since an empty vector has no element to return.
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the same bytes through the plain parse and then through the given decoder, which reports
// its record count. Both add to one sum, which is tested at the end so that the results are used.
void compare(const char* name, const QByteArray& bytes, int rounds, const std::function<qsizetype(const QByteArray&)>& decode)
{
    qsizetype sink = 0;
    // The size is that of the outer object, which has two keys, so the baseline parses the whole
    // text but never walks the verses.
    const double bare = medianUs(rounds, [&] { sink += QJsonDocument::fromJson(bytes).object().size(); });
    const double decoded = medianUs(rounds, [&] { sink += decode(bytes); });
    std::printf("%s (%lld bytes, median of %d)\n", name, static_cast<long long>(bytes.size()), rounds);
    std::printf("  bare QJsonDocument parse: %9.1f us\n", bare);
    std::printf("  decode into records:      %9.1f us\n", decoded);
    std::printf("  ratio decode / bare:      %9.2f\n", decoded / bare);
    if (sink < 0)
        std::printf("unreachable\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 200;

    compare("176-verse chapter reply", verseReply(176), rounds, [](const QByteArray& bytes) {
        // The reply object is built inside the timed call, so its cost belongs to the decode
        // figure.
        const HttpReply reply = HttpReply::received(200, {{"Content-Type", "application/json"}}, bytes);
        return scripture_reply::recordsOf<ScriptureVerse>(reply, scripture_reply::Client::Scripture,
                                                          QStringLiteral("fixed"))
            .size();
    });
    // The longer reply runs a tenth of the rounds, 20 by default, to keep the total time down. The
    // lower bound matters below ten rounds, where the division gives 0.
    compare("2,000-result search reply", verseReply(2000), std::max(1, rounds / 10), [](const QByteArray& bytes) {
        const HttpReply reply = HttpReply::received(200, {{"Content-Type", "application/json"}}, bytes);
        return archive_remote_data_source::searchResultsOf(reply).size();
    });
    return 0;
}
