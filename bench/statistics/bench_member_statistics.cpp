// The member statistics page of a member in 10 groups of 52 weeks (3,640
// days, a third not yet due, every card open): the time from the reply
// leaving the server to the first frame that shows the cards, and the
// memory the page adds, beside a bare Repeater of as many plain Text emojis
// (a third at a quarter opacity) in a Flow (ratio), in one run. Uses the
// test tree's fake server.
//
//     bench_member_statistics [runs=3] [groups=10] [weeks=52]
#include "../support/frame_timer.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_fonts.h"
#include "features/group/presentation/statistics/member_statistics_screen.h"
#include "features/group/presentation/utils/reading_day_emoji.h"
#include "main/app_root.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using frame_timer::median;
using frame_timer::residentMb;

// Two measurements share one process. First the app's shell runs against a canned reply: the
// server handler starts a clock, and a frameSwapped handler reads it at the first frame where the
// page's state has data and is not loading. Each run goes from the group list to the statistics
// page and back. Then the shell's object is dropped and the bare Repeater is timed on the same
// engine, in a new window per run. The flags waiting and shown link main's steps to the frame
// handler; waitFor with a condition that never holds serves as a pause that keeps events running.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    return frame_timer::waitFor(done, timeoutMs);
}

constexpr int kWidth = 1300;
constexpr int kHeight = 800;
int kGroups = 10;
int kWeeks = 52;

// Days count from 1 and the pattern repeats every 12: days 3, 6, 9 and 12 are upcoming, 1, 4, 5
// and 8 on time, 2 and 10 late, 7 and 11 missed. The multiples of 3 are taken out first, so the
// table only decides the others.
QString statusOf(int day)
{
    if (day % 3 == 0)
        return QStringLiteral("upcoming");
    static const char* past[] = {"on_time", "on_time", "late", "missed"};
    return QString::fromLatin1(past[day % 4]);
}

// Builds the whole body from kGroups and kWeeks, so main must set both before calling it. The
// totals in the summaries are fixed numbers and do not follow those sizes.
QJsonObject reply()
{
    const QDate start(2025, 1, 6);
    QJsonArray groups;
    for (int g = 0; g < kGroups; ++g) {
        QJsonArray weeks;
        for (int w = 0; w < kWeeks; ++w) {
            QJsonArray days;
            for (int d = 0; d < 7; ++d) {
                // Runs on across the weeks: the first day of the second week (w = 1, d = 0) is day
                // 8, dated 2025-01-13.
                const int day = w * 7 + d + 1;
                days.append(QJsonObject{{"day", day},
                                        {"status", statusOf(day)},
                                        {"date", start.addDays(day - 1).toString(Qt::ISODate)},
                                        {"menu_text", QStringLiteral("Mazmur %1").arg(day % 150 + 1)}});
            }
            weeks.append(QJsonObject{{"week", w + 1}, {"days", days}});
        }
        groups.append(QJsonObject{{"group", QJsonObject{{"name", QStringLiteral("Grup %1").arg(g + 1)},
                                                        {"start_date", "2025-01-06"}}},
                                  {"summary", QJsonObject{{"total_on_time", 120}, {"total_late", 60},
                                                          {"total_missed", 62}, {"longest_streak", 9}}},
                                  {"weeks", weeks},
                                  {"is_current", true}});  // every card starts open
    }
    return {{"data", QJsonObject{{"user", QJsonObject{{"name", "Rina Sari"}}},
                                 {"overall", QJsonObject{{"total_given", 3640}, {"total_on_time", 1200}}},
                                 {"groups", groups}}}};
}

// A Repeater creates an item for every entry, on screen or not, so the cost grows with the full
// number of emojis. The index starts at 0, so the faded items are the 1st, 4th, 7th and so on.
const char* bareQml = R"(
import QtQuick
Flickable {
    property var emojis: []
    contentHeight: flow.height
    Flow {
        id: flow
        width: parent.width
        spacing: 4
        Repeater {
            model: emojis
            Text { required property var modelData; required property int index
                   width: 34; height: 34; text: modelData; font.pixelSize: 20
                   opacity: index % 3 === 0 ? 0.25 : 1 }
        }
    }
}
)";

} // namespace

int main(int argc, char* argv[])
{
    // Both variables are read when Qt starts up its platform and scene graph, so they must be set
    // before the application object exists. A platform already chosen in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The basic loop renders on the GUI thread, so the frameSwapped handlers below can share plain
    // local variables with main without locking.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    app_fonts::registerBundledFonts();
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    kGroups = argc > 2 ? std::max(1, atoi(argv[2])) : kGroups;
    kWeeks = argc > 3 ? std::max(1, atoi(argv[3])) : kWeeks;

    SessionFixture session;
    // Serialised once, ahead of the runs, so building the JSON is not part of any measured time.
    const QByteArray body = QJsonDocument(reply()).toJson(QJsonDocument::Compact);
    QElapsedTimer clock;
    session.server.on("GET", "/api/v1/groups/7/members/4/statistics", [&](const RecordedRequest&) {
        // Restarted by each request, so the time spent navigating and sending the request is left
        // out.
        clock.start();
        return FakeResponse::text(200, body, "application/json");
    });

    AppRoot app(session.platform.services);
    RootViewWindow shell;
    if (!shell.open(app, QSize(kWidth, kHeight))) {
        out << "member statistics: the root view did not load: " << shell.error << "\n";
        return 1;
    }
    QQuickWindow& window = shell.window;
    QQmlEngine& engine = shell.engine;
    QQuickItem* rootItem = shell.rootItem;
    auto* view = rootItem->findChild<PageStackView*>();

    app.navigator()->replaceAll(routes::to(GroupListArgs{}));
    // Lets the group list load and settle before the first memory reading.
    waitFor([] { return false; }, 800);

    bool waiting = false;
    bool shown = false;
    std::vector<double> opens;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        // Frames outside a run, and those after the first hit, are ignored, so each run adds at
        // most one time. The test of waiting comes first, which also keeps view untouched once the
        // runs are over.
        if (!waiting || shown || !view || !view->currentItem())
            return;
        auto* state = qvariant_cast<MemberStatisticsScreenState*>(view->currentItem()->property("screenState"));
        if (state && state->hasData() && !state->isLoading()) {
            shown = true;
            opens.push_back(clock.nsecsElapsed() / 1e6);
        }
    });
    double before = 0;
    double after = 0;
    std::vector<double> added;
    for (int run = 0; run < runs; ++run) {
        waitFor([] { return false; }, 300);
        // Read after the pause and before navigating, so this run's growth is measured from its
        // own start; the first run's reading also serves as the base of the page's headline memory
        // figure.
        const double runBefore = residentMb();
        if (run == 0)
            before = runBefore;
        waiting = true;
        // Must be cleared before the navigation, or the wait below would end at once on the
        // previous run's result.
        shown = false;
        app.navigator()->replaceAll(routes::to(MemberStatisticsArgs{"7", "4", QStringLiteral("Rina"), std::nullopt}));
        if (!waitFor([&] { return shown; })) {
            out << "member statistics: no frame showed the cards\n";
            return 1;
        }
        waiting = false;
        waitFor([] { return false; }, 300);
        added.push_back(residentMb() - runBefore);
        if (run == 0)
            after = residentMb();
        app.navigator()->replaceAll(routes::to(GroupListArgs{}));
        // The way back to the list has to finish before the next run takes its memory reading and
        // navigates again.
        waitFor([&] { return !view->busy(); });
    }
    // Drops the app's view before the baseline's memory is read. Only the object goes: the engine
    // is still used below to create the Repeater.
    shell.object.reset();

    // The baseline in the same run: as many plain Text emojis.
    QStringList emojis;
    // One emoji for each day in the reply: 10 groups of 52 weeks give 10 * 52 * 7 = 3640.
    for (int g = 0; g < kGroups; ++g) {
        for (int day = 1; day <= kWeeks * 7; ++day)
            emojis << reading_day_emoji::readingDayEmoji(day);
    }
    std::vector<double> bare;
    double bareBefore = 0;
    double bareAfter = 0;
    for (int run = 0; run < runs; ++run) {
        QQuickWindow plain;
        plain.resize(kWidth, kHeight);
        plain.show();
        waitFor([] { return false; }, 300);
        if (run == 0)
            bareBefore = residentMb();
        QQmlComponent repeater(&engine);
        // The text is compiled before plainClock starts, so the baseline covers creating the items
        // and drawing them, but not reading the QML.
        repeater.setData(bareQml, QUrl());
        bool plainShown = false;
        QElapsedTimer plainClock;
        QObject::connect(&plain, &QQuickWindow::frameSwapped, &plain, [&] {
            // The clock is invalid until start() is called, so frames of the still empty window
            // are not counted.
            if (!plainShown && plainClock.isValid()) {
                plainShown = true;
                bare.push_back(plainClock.nsecsElapsed() / 1e6);
            }
        });
        plainClock.start();
        std::unique_ptr<QObject> flick(repeater.createWithInitialProperties({{QStringLiteral("emojis"), emojis}}));
        auto* item = qobject_cast<QQuickItem*>(flick.get());
        if (!item) {
            out << "member statistics: the baseline did not load: " << repeater.errorString() << "\n";
            return 1;
        }
        // Sets only the visual parent; flick keeps ownership and, being declared after plain, is
        // destroyed before the window.
        item->setParentItem(plain.contentItem());
        item->setSize(QSizeF(kWidth, kHeight));
        plain.update();
        waitFor([&] { return plainShown; });
        waitFor([] { return false; }, 300);
        if (run == 0)
            bareAfter = residentMb();
    }

    const double open = median(opens);
    const double baseline = median(bare);
    out << "member statistics, " << kGroups << " groups x " << kWeeks << " weeks (" << kGroups * kWeeks * 7
        << " days, a third not yet due, every card open) at " << kWidth << "x" << kHeight
        << " (QT_QPA_PLATFORM=" << qEnvironmentVariable("QT_QPA_PLATFORM") << "), " << runs << " runs:\n";
    out << "  reply sent -> first frame showing the cards: median " << QString::number(open, 'f', 1) << " ms (all:";
    for (double t : opens)
        out << ' ' << QString::number(t, 'f', 1);
    out << ")\n";
    out << "  bare Repeater of " << emojis.size() << " Text emojis, created -> first frame: median "
        << QString::number(baseline, 'f', 1) << " ms\n";
    // A baseline of 0 prints a ratio of 0 instead of dividing by it.
    out << "  ratio " << QString::number(baseline > 0 ? open / baseline : 0, 'f', 2) << "\n";
    // Both figures come from the first run of their kind, while the list after them shows the
    // growth of every open of the page.
    out << "  memory added (resident): the page " << QString::number(after - before, 'f', 1) << " MB, the bare Repeater "
        << QString::number(bareAfter - bareBefore, 'f', 1) << " MB\n";
    out << "  memory added by each open (resident, MB):";
    for (double mb : added)
        out << ' ' << QString::number(mb, 'f', 1);
    out << "\n";
    return 0;
}
