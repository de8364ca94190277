// 5,000 feedback tickets read from one list reply and filtered for one
// search keystroke (the feedback client's reading of the reply, then the
// list's search and filters), beside a bare QJsonDocument parse of the same
// bytes, in one run (median of the rounds, and their ratio).
//
//   bench_feedback_tickets [rounds]
#include "features/feedback/data/feedback_api.h"
#include "features/feedback/data/feedback_record.h"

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

    std::vector<double> appTimes;
    std::vector<double> filterTimes;
    std::vector<double> bareTimes;
    qsizetype shown = 0;
    qsizetype bareCount = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const HttpReply reply = HttpReply::received(200, headers, body);
        const QList<QVariantMap> tickets = FeedbackApi::listData(reply);
        shown = feedback_filters::visible(tickets, filters, keystrokes.at(round % keystrokes.size())).size();
        appTimes.push_back(timer.nsecsElapsed() / 1e6);

        // The list keeps the decoded tickets: a keystroke alone filters.
        timer.restart();
        shown = feedback_filters::visible(tickets, filters, keystrokes.at((round + 1) % keystrokes.size())).size();
        filterTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        bareCount = QJsonDocument::fromJson(body).object().value(QLatin1String("data")).toArray().size();
        bareTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double app = median(appTimes);
    const double bare = median(bareTimes);
    std::printf("feedback tickets: %d tickets, %lld bytes, %d rounds\n", count, static_cast<long long>(body.size()), rounds);
    std::printf("  decoded and filtered per keystroke: %.2f ms (last round shows %lld)\n", app, static_cast<long long>(shown));
    std::printf("  filtered alone per keystroke:       %.2f ms\n", median(filterTimes));
    std::printf("  bare QJsonDocument parse:            %.2f ms (%lld entries)\n", bare, static_cast<long long>(bareCount));
    std::printf("  ratio: %.2f\n", bare > 0 ? app / bare : 0.0);
    return 0;
}
