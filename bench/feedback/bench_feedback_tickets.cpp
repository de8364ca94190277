// 5,000 feedback tickets read from one list reply (decoded, their search
// keys and cards read once, as the list does on a load), then one search
// keystroke (the list's search and filters over the keys, its model brought
// to the cards that pass), beside a bare QJsonDocument parse of the same
// bytes, in one run (medians of the rounds, and their ratios).
//
//   bench_feedback_tickets [rounds]
#include "features/feedback/data/feedback_api.h"
#include "features/feedback/data/feedback_record.h"
#include "features/feedback/presentation/screens/feedback_list_screen.h"

#include "core/network/http_reply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray listBody(int count)
{
    const char* names[] = {"Agus", "Sari", "Yohanes", "Maria", "Daniel", "Ruth", "Paulus", "Ester"};
    const char* words[] = {"tombol", "absen", "notifikasi", "grup", "kalender", "huruf", "chat", "rekap"};
    QJsonArray tickets;
    for (int i = 0; i < count; ++i) {
        tickets.append(QJsonObject{
            {"id", i + 1},
            {"title", QStringLiteral("Masalah %1 nomor %2").arg(words[i % 8]).arg(i)},
            {"description", QStringLiteral("Saat membuka %1 di aplikasi, %2 tidak berjalan seperti seharusnya.")
                                .arg(words[(i + 3) % 8], words[(i + 5) % 8])},
            {"is_closed", i % 3 == 0},
            {"has_admin_reply", i % 4 == 0},
            {"created_at", QStringLiteral("2026-%1-%2T0%3:15:00Z").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 10)},
            {"last_activity_at", "2026-12-01T08:00:00Z"},
            {"user", QJsonObject{{"name", QStringLiteral("%1 Pengguna").arg(names[i % 8])}}},
            {"messages_count", i % 7},
            {"images_count", i % 6}});
    }
    return QJsonDocument(QJsonObject{{"data", tickets}, {"meta", QJsonObject{{"status", 200}}}}).toJson(QJsonDocument::Compact);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;
    constexpr int count = 5000;
    const QByteArray body = listBody(count);
    const HttpHeaders headers{{"Content-Type", "application/json"}};

    FeedbackFilters filters;
    filters.status = QStringLiteral("open");
    filters.from = QDate(2026, 3, 1);
    const QStringList keystrokes{QStringLiteral("t"), QStringLiteral("to"), QStringLiteral("tom"),
                                 QStringLiteral("tomb"), QStringLiteral("sari")};

    // What a load does once: the reply decoded, each ticket's search key and
    // card read.
    std::vector<double> loadTimes;
    std::vector<double> keyTimes;
    std::vector<double> bareTimes;
    qsizetype shown = 0;
    qsizetype bareCount = 0;
    QList<QVariantMap> tickets;
    QList<feedback_filters::TicketKey> keys;
    QList<FeedbackCard> cards;
    ListModel<FeedbackCard> model{[](const FeedbackCard& card) { return QString::number(card.ticketId); }};
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const HttpReply reply = HttpReply::received(200, headers, body);
        tickets = FeedbackApi::listData(reply);
        keys.clear();
        cards.clear();
        for (const QVariantMap& ticket : std::as_const(tickets)) {
            keys.append(feedback_filters::TicketKey::of(ticket));
            cards.append(FeedbackCard::of(ticket, true));
        }
        loadTimes.push_back(timer.nsecsElapsed() / 1e6);

        // A keystroke: the search over the keys, the cards that pass, the
        // list model brought to them by key, as the list's search does.
        for (const QString& query : keystrokes) {
            timer.restart();
            QList<FeedbackCard> visible;
            for (const qsizetype row : feedback_filters::visibleRows(keys, filters, query))
                visible.append(cards.at(row));
            shown = visible.size();
            if (visible != model.rows())
                model.assign(std::move(visible));
            keyTimes.push_back(timer.nsecsElapsed() / 1e6);
        }

        timer.restart();
        bareCount = QJsonDocument::fromJson(body).object().value(QLatin1String("data")).toArray().size();
        bareTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double load = median(loadTimes);
    const double key = median(keyTimes);
    const double bare = median(bareTimes);
    std::printf("feedback tickets: %d tickets, %lld bytes, %d rounds of %lld keystrokes\n", count,
                static_cast<long long>(body.size()), rounds, static_cast<long long>(keystrokes.size()));
    std::printf("  load (decode, search keys, cards):  %.2f ms (ratio to the bare parse %.2f)\n", load,
                bare > 0 ? load / bare : 0.0);
    std::printf("  one keystroke (filter, model):      %.2f ms (last one shows %lld)\n", key, static_cast<long long>(shown));
    std::printf("  bare QJsonDocument parse:            %.2f ms (%lld entries)\n", bare, static_cast<long long>(bareCount));
    std::printf("  ratio keystroke / bare parse: %.2f\n", bare > 0 ? key / bare : 0.0);
    return 0;
}
