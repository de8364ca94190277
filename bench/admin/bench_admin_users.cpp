// One keystroke in the user list's search over 1,000 accounts: the search,
// the counts, the filters and the list model's update of the page state,
// beside a bare QString::contains loop over the same names, in one run
// (median of the rounds, and their ratio).
//
//   bench_admin_users [rounds]     (QT_QPA_PLATFORM=offscreen by default)
#include "session_fixture.h"

#include "features/admin/presentation/screens/admin_user_management_screen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds rows that differ by index alone, so each run searches the same data. Row 7, for example,
// gets id 17, the name "Ester Pengguna 7", the phone number "0812-10055433", the role member, the
// status uninstalled and the platform ios. Every phone number starts with 0812 while no name
// contains it, which the last query in main relies on.
QJsonArray accounts(int count)
{
    const char* names[] = {"Agus", "Sari", "Yohanes", "Maria", "Daniel", "Ruth", "Paulus", "Ester"};
    const char* statuses[] = {"active", "inactive", "uninstalled", "logged_out", "unknown"};
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{
            {"id", i + 10},
            {"name", QStringLiteral("%1 Pengguna %2").arg(names[i % 8]).arg(i)},
            {"phone_number", QStringLiteral("0812-%1").arg(10000000 + i * 7919)},
            {"role", i % 5 == 0 ? "admin" : "member"},
            {"is_blocked", i % 17 == 0},
            {"device", QJsonObject{{"device_status", statuses[i % 5]},
                                   {"platforms", QJsonArray{i % 2 ? "ios" : "android"}},
                                   {"last_seen_at", "2026-12-01T08:00:00Z"},
                                   {"device_model", "Pixel 8"},
                                   {"device_platform", "android"}}}});
    }
    return list;
}

// Takes the values by copy, so the sort leaves the caller's vector in its measured order. An even
// count gives the upper of the two middle values, and an empty vector would make at() throw; main
// runs at least one round.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    // QGuiApplication picks its platform plugin while it is constructed, so the default has to be
    // in the environment before that line.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // toInt gives 0 for text that is not a number, and the lower bound turns that, or a negative
    // number, into one round.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 51;
    constexpr int count = 1000;

    SessionFixture session;
    const QJsonArray users = accounts(count);
    // The account list sits two levels deep, under a data object inside the reply's own data.
    session.server.onJson("GET", "/api/v1/admin/users",
                          200, QJsonObject{{"data", QJsonObject{{"data", users}}}});
    AdminUserManagementScreenState state(session.container(), session.platform.navigator, session.platform.notices);
    // The load completes through the event loop, which qWaitFor keeps running; measuring before it
    // ends would search an incomplete list.
    if (!QTest::qWaitFor([&] { return !state.isLoading(); }, 15000)) {
        std::fprintf(stderr, "the accounts did not load\n");
        return 1;
    }
    state.setWindowWidth(1300);
    state.setAvailableWidth(1048);

    QStringList names;
    for (const QJsonValue& user : users)
        names << user.toObject().value("name").toString();

    const QStringList queries{QStringLiteral("a"), QStringLiteral("ag"), QStringLiteral("agu"), QStringLiteral("0812")};
    std::vector<double> page;
    std::vector<double> bare;
    int sink = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString query = queries.at(round % queries.size());
        // Clearing the search before the timer starts makes each timed call go from the unfiltered
        // list to a query, at no cost to the measurement. With 51 rounds the first three queries
        // run 13 times each and the last runs 12 times.
        state.setSearchQuery(QString());
        QElapsedTimer timer;
        timer.start();
        state.setSearchQuery(query);
        page.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // Both loops add their hits to the printed checksum, so their results stay in use and the
        // work cannot be dropped as dead code.
        sink += state.shownCount();

        timer.restart();
        int found = 0;
        // The baseline tests the names alone. For the query 0812 it therefore scans each name to
        // the end and finds nothing.
        for (const QString& name : std::as_const(names))
            found += name.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        bare.push_back(double(timer.nsecsElapsed()) / 1000.0);
        sink += found;
    }
    const double pageUs = median(page);
    const double bareUs = median(bare);
    std::printf("accounts: %d, rounds: %d (checksum %d)\n", count, rounds, sink);
    std::printf("one keystroke (search, counts, filters, model update): %.1f us\n", pageUs);
    std::printf("bare QString::contains loop over the names:           %.1f us\n", bareUs);
    std::printf("ratio: %.1f\n", bareUs > 0 ? pageUs / bareUs : 0.0);
    return 0;
}
