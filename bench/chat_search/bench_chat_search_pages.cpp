// Reaching a search hit 100 pages back in a chat of 10,000 messages: the
// client's time per older page appended on the way (parse, normalise every
// item, leave out the loaded ones, insert into the history model) beside a
// bare QJsonDocument parse of the same bytes, in one run. The pages go in
// one after the other, as the jump loads them, so the later pages meet a
// longer loaded history.
//
//     bench_chat_search_pages [messages-per-page]
#include "features/group/data/group_history.h"
#include "features/group/presentation/detail/group_history_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int totalMessages = 10000;

QJsonObject message(int id)
{
    QJsonObject item{{"id", id},
                     {"type", "chat"},
                     {"user_id", id % 6 + 1},
                     {"user", QJsonObject{{"id", id % 6 + 1}, {"name", "Anggota Grup"}, {"profile_picture", QJsonValue()}}},
                     {"content", QStringLiteral("Pesan nomor %1 tentang bacaan hari ini, ayat yang menguatkan.").arg(id)},
                     {"created_at", "2026-01-05T03:00:00Z"},
                     {"reactions", QJsonArray()},
                     {"mentions", QJsonArray()}};
    if (id % 9 == 0)
        item.insert("reply_to", QJsonObject{{"id", id - 2},
                                            {"user", QJsonObject{{"name", "Anggota Lain"}}},
                                            {"content", "Pesan yang dibalas"}});
    return item;
}

// Page `page` (1 = newest) of the history reply; `overlap` items of the
// previous page come again, as when new messages arrived meanwhile.
QByteArray pageBytes(int page, int perPage, int overlap)
{
    QJsonArray data;
    const int newest = totalMessages - (page - 1) * perPage + (page > 1 ? overlap : 0);
    for (int id = std::min(newest, totalMessages); id > totalMessages - page * perPage && id > 0; --id)
        data.append(message(id));
    const int lastPage = (totalMessages + perPage - 1) / perPage;
    return QJsonDocument(QJsonObject{{"data", data}, {"current_page", page}, {"last_page", lastPage},
                                     {"total", totalMessages}})
        .toJson(QJsonDocument::Compact);
}

// What the page does with one older page's bytes.
int appendPage(GroupHistoryModel& model, const QByteArray& bytes)
{
    const QJsonObject body = QJsonDocument::fromJson(bytes).object();
    QList<QJsonObject> fresh;
    for (const QJsonValue& item : body.value(QStringLiteral("data")).toArray())
        fresh << group_history::normalizeHistoryItem(item);
    return model.appendNew(fresh);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int perPage = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100;
    const int pages = (totalMessages + perPage - 1) / perPage;
    const int overlap = 3;

    std::vector<QByteArray> bytes;
    for (int page = 1; page <= pages; ++page)
        bytes.push_back(pageBytes(page, perPage, overlap));

    // The bare parse of every page, three times, the median per page.
    std::vector<double> bare;
    qsizetype sink = 0;
    for (int round = 0; round < 3; ++round) {
        for (int page = 1; page < pages; ++page) {
            QElapsedTimer timer;
            timer.start();
            sink += QJsonDocument::fromJson(bytes[size_t(page)]).object().size();
            bare.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
    }

    // The jump: the first page loaded, then every older page up to the hit.
    GroupHistoryModel model;
    model.setCurrentUserId(QStringLiteral("1"));
    {
        const QJsonObject body = QJsonDocument::fromJson(bytes[0]).object();
        model.reset(group_history::readFirstPage(body).items);
    }
    std::vector<double> client;
    std::vector<double> lastTen;
    QElapsedTimer whole;
    whole.start();
    for (int page = 1; page < pages; ++page) {
        QElapsedTimer timer;
        timer.start();
        sink += appendPage(model, bytes[size_t(page)]);
        const double us = double(timer.nsecsElapsed()) / 1000.0;
        client.push_back(us);
        if (page >= pages - 10)
            lastTen.push_back(us);
    }
    const double wholeMs = double(whole.nsecsElapsed()) / 1e6;
    const double found = model.rowOfId(1) >= 0 ? 1 : 0;

    const double bareUs = median(bare);
    const double clientUs = median(client);
    const double lastUs = median(lastTen);
    std::printf("search hit %d pages back in %d messages (%d a page, %lld bytes a page)\n", pages - 1,
                totalMessages, perPage, static_cast<long long>(bytes[1].size()));
    std::printf("  bare QJsonDocument parse per page:   %9.1f us\n", bareUs);
    std::printf("  client per appended page (median):   %9.1f us\n", clientUs);
    std::printf("  client per page, last ten pages:     %9.1f us\n", lastUs);
    std::printf("  all %d pages appended:              %9.1f ms (%d rows, hit loaded: %s)\n", pages - 1, wholeMs,
                model.count(), found > 0 ? "yes" : "no");
    std::printf("  ratio client / bare (median):        %9.2f\n", clientUs / bareUs);
    std::printf("  ratio client / bare (last ten):      %9.2f\n", lastUs / bareUs);
    if (sink < 0)
        std::printf("unreachable\n");
    return 0;
}
