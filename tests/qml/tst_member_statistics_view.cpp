// The member statistics page and the recap offscreen through their routes
// against the fake server: the figures as rows on a narrow window, as tiles
// two per row at 700 and three at 1000, the cards in one column then two;
// the grey emoji served by its image provider; the day and figure sheets;
// the recap's search by keyboard; both themes; no QML warning.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "features/group/presentation/recap/group_recap_screen.h"
#include "features/group/presentation/statistics/member_statistics_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <optional>

#include <algorithm>

namespace {

// Drives two group pages through the whole app: canned replies go into the fake server, the root
// view opens on a route, and the tests look at the items that result. The helpers above the
// fixture find visible items by object name or class and build the JSON replies. The fixture owns
// the session, app, engine and window, and gives access to the page's state object. The tests
// compare item geometry and counts with numbers worked out from those replies, so a change to a
// reply changes the expected counts. Message checks come last, after the page has been used.
QList<QQuickItem*> visibleNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> shown;
    for (QQuickItem* child : root->childItems()) {
        // A hidden item ends the search on its branch, so nothing inside a closed part is counted.
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            shown << child;
        // A match is added before its descendants and siblings keep their order, which lets the
        // tests address results by index.
        shown << visibleNamed(child, name);
    }
    return shown;
}

// Sends one key click per character to whatever has the focus in the window, so the caller must
// focus a field first. Characters outside Latin-1 turn into 0 and cannot be typed this way.
void typeText(QWindow* window, const QString& text)
{
    for (QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Matches by class name through the meta-object, which also finds types derived from it and needs
// no private Qt header. Hidden branches are skipped, as in visibleNamed.
QList<QQuickItem*> ofType(QQuickItem* root, const char* className)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits(className))
            found << child;
        found << ofType(child, className);
    }
    return found;
}

// Builds one week of the calendar reply. Day numbers run on across weeks: the first day of week 2
// is (2 - 1) * 7 + 0 + 1 = 8. This stays gapless as long as the lists hold seven statuses.
QJsonObject week(int number, const QDate& monday, const QStringList& statuses)
{
    QJsonArray days;
    for (int i = 0; i < statuses.size(); ++i) {
        QJsonObject day{{"day", (number - 1) * 7 + i + 1}, {"date", monday.addDays(i).toString(Qt::ISODate)},
                        {"menu_text", QStringLiteral("Mazmur %1").arg(i + 1)}};
        // "-" stands for a day without a stated status: the key is left out altogether, not sent
        // empty.
        if (statuses.at(i) != "-")
            day.insert("status", statuses.at(i));
        if (statuses.at(i) == "on_time")
            day.insert("completed_at", QDateTime(monday.addDays(i), QTime(6, 30), Qt::UTC).toString(Qt::ISODate));
        days.append(day);
    }
    return {{"week", number}, {"days", days}};
}

// The reply behind the layout test. Both weeks use the same seven statuses, so a card's calendar
// has 14 days: 4 on time, 2 late, 2 missed, 2 upcoming, 2 unstated and 2 excused. The first group
// is marked current; the second has neither that mark nor a start date.
QJsonObject statisticsReply()
{
    const QDate monday(2026, 1, 5);
    const QStringList first{"on_time", "late", "missed", "upcoming", "-", "excused", "on_time"};
    const QJsonArray weeks{week(1, monday, first), week(2, monday.addDays(7), first)};
    const QJsonObject summary{{"total_on_time", 8}, {"total_late", 2}, {"total_missed", 2}, {"longest_streak", 1500}};
    return {{"data", QJsonObject{{"user", QJsonObject{{"name", "Rina Sari"}}},
                                 {"overall", QJsonObject{{"active_groups", 2}, {"khatam", 1}, {"total_on_time", 2},
                                                         {"total_late", 1}, {"total_given", 3}, {"all_time_streak", 1234},
                                                         {"scripture", QJsonObject{{"verses_read", 1234567}}}}},
                                 {"groups", QJsonArray{QJsonObject{{"group", QJsonObject{{"name", "Grup Pagi"}, {"start_date", "2026-01-05"}}},
                                                                   {"summary", summary}, {"weeks", weeks}, {"is_current", true}},
                                                       QJsonObject{{"group", QJsonObject{{"name", "Pemuda"}}}, {"summary", summary},
                                                                   {"weeks", weeks}}}}}}};
}

// One open group of `weeks` weeks, every day on time.
QJsonObject longReply(int weeks)
{
    const QDate monday(2026, 1, 5);
    QJsonArray list;
    for (int w = 0; w < weeks; ++w)
        list.append(week(w + 1, monday.addDays(7 * w), QStringList(7, QStringLiteral("on_time"))));
    return {{"data", QJsonObject{{"user", QJsonObject{{"name", "Rina Sari"}}},
                                 {"groups", QJsonArray{QJsonObject{{"group", QJsonObject{{"name", "Grup Pagi"}}},
                                                                   {"weeks", list}, {"is_current", true}}}}}}};
}

// Members are destroyed in reverse order: the QML root goes first, then window, engine and app,
// and the session last. Keep that order, since the root uses the engine and the app, and the app
// is built on the session's services. rootItem and view are borrowed pointers, null until show()
// sets them.
struct Shown
{
    SessionFixture session;
    // Can be replaced before show(), which hands it to the server; a later change has no effect on
    // the answer already registered.
    QJsonObject reply = statisticsReply();
    std::unique_ptr<AppRoot> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
    QQuickItem* rootItem = nullptr;
    PageStackView* view = nullptr;

    // Returns false when the root view cannot be created, the window is not exposed, or no page
    // settles in time. True means a page is there, not that its data has arrived, so the tests
    // still wait for isLoading() to end.
    bool show(int width, bool dark, const Route& route)
    {
        // Answers are registered before the app exists, so the first request already finds them.
        // The paths fix group 7 and member 4, and the routes in the tests must use those ids.
        session.server.onJson("GET", "/api/v1/groups/7/members/4/statistics", 200, reply);
        session.server.onJson(
            "GET", "/api/v1/groups/7/recap", 200,
            QJsonDocument::fromJson(R"({"data": {"members": [
                {"user": {"id": 4, "name": "Rina Sari"}, "current_week": [{"icon": "🔥"}, {"day": 1}]},
                {"user": {"id": 5, "name": "Budi"}, "current_week": [{"day": 2}]},
                {"user": {"name": "Tamu"}}]}})").object());
        app = std::make_unique<AppRoot>(session.platform.services);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->resize(width, 800);
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
        // Prints why loading failed; the null root then makes show() return false below.
        if (!component.isReady())
            qWarning() << component.errorString();
        root.reset(component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}}));
        rootItem = qobject_cast<QQuickItem*>(root.get());
        if (!rootItem)
            return false;
        // The theme is attached and its mode set before the route is opened, so the page is first
        // built in the theme under test. Here 2 is dark and 1 is light.
        app->attachTheme(*engine);
        engine->singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"))->setMode(dark ? 2 : 1);
        rootItem->setParentItem(window->contentItem());
        rootItem->setSize(QSizeF(width, 800));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        app->navigator()->replaceAll(route);
        view = rootItem->findChild<PageStackView*>();
        // The stack must be idle as well as filled: during a page change, positions and focus
        // could still move.
        return view && QTest::qWaitFor([this] { return !view->busy() && view->currentItem(); });
    }
    // Reads the state object from the current page's screenState property. The result is null if
    // the page carries another type, which the tests check. Call it after show() has succeeded,
    // because view is used unchecked.
    template <typename State>
    State* state() const
    {
        return qvariant_cast<State*>(view->currentItem()->property("screenState"));
    }
    // Writes a picture if TAVELIN_SHOT_DIR is set and does nothing otherwise, so a plain run
    // leaves no files.
    void shoot(const QString& name) const
    {
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty())
            window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

class MemberStatisticsViewTest : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> recorder;

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    // init() and cleanup() run around every data row, so messages recorded in one row cannot fail
    // the next.
    void init() { recorder.emplace(); }
    void cleanup() { recorder.reset(); }

    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tilesPerRow");  // 0: rows in a box
        QTest::addColumn<int>("cardsPerRow");
        QTest::newRow("statistics-400-light") << 400 << false << 0 << 1;
        QTest::newRow("statistics-700-dark") << 700 << true << 2 << 1;
        QTest::newRow("statistics-1000-light") << 1000 << false << 3 << 2;
        // Together with the row for 1000 this pins the switch to three tiles and two card columns
        // somewhere above 900.
        QTest::newRow("statistics-900-light") << 900 << false << 2 << 1;
        QTest::newRow("statistics-1300-dark") << 1300 << true << 3 << 2;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, tilesPerRow);
        QFETCH(int, cardsPerRow);
        Shown shown;
        ConsoleCapture console;
        QVERIFY(shown.show(width, dark, routes::to(MemberStatisticsArgs{"7", "4", QStringLiteral("Rina"), std::nullopt})));
        auto* state = shown.state<MemberStatisticsScreenState>();
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        QTRY_COMPARE(visibleNamed(shown.rootItem, QStringLiteral("groupCard")).size(), 2);

        const auto tiles = visibleNamed(shown.rootItem, QStringLiteral("figureTile"));
        const auto rows = visibleNamed(shown.rootItem, QStringLiteral("figureRow"));
        if (tilesPerRow == 0) {
            QCOMPARE(rows.size(), 6);
            QVERIFY(tiles.isEmpty());
        } else {
            QCOMPARE(tiles.size(), 6);
            QVERIFY(rows.isEmpty());
            // The content has 24 on both sides and is at most 1080 wide, with gaps of 12 between
            // tiles. At 700 that gives (652 - 12) / 2 = 320 per tile; at 1300 it is capped, so
            // (1080 - 24) / 3 = 352.
            const double content = std::min(width - 48.0, 1080.0);
            const double tileWidth = (content - (tilesPerRow - 1) * 12) / tilesPerRow;
            for (int i = 0; i < tiles.size(); ++i) {
                QCOMPARE(tiles.at(i)->width(), tileWidth);
                QCOMPARE(tiles.at(i)->height(), 64.0);
                // Column and row come from the index: tile 4 with three per row is in column 1 of
                // row 1, so at 1300 it sits at x = 364, y = 76. QCOMPARE allows doubles a small
                // tolerance, which widths divided by three need.
                QCOMPARE(tiles.at(i)->x(), (i % tilesPerRow) * (tileWidth + 12));
                QCOMPARE(tiles.at(i)->y(), (i / tilesPerRow) * (64.0 + 12));
            }
        }
        const auto cards = visibleNamed(shown.rootItem, QStringLiteral("groupCard"));
        // The side margin is 16 below 600, else at least 24, growing once the content reaches
        // 1080: at 1300 it is 110. Two cards then share the rest less one gap, (1300 - 220 - 12) /
        // 2 = 534, while a single card at 400 takes 368.
        const double side = width < 600 ? 16 : std::max(24.0, (width - 1080.0) / 2);
        const double cardWidth = cardsPerRow == 2 ? (width - 2 * side - 12) / 2 : width - 2 * side;
        QCOMPARE(cards.at(0)->width(), cardWidth);
        QCOMPARE(cards.at(1)->width(), cardWidth);
        if (cardsPerRow == 2) {
            QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
            QCOMPARE(cards.at(1)->x(), cardWidth + 12);
        } else {
            QCOMPARE(cards.at(1)->x(), cards.at(0)->x());
            QVERIFY(cards.at(1)->y() >= cards.at(0)->y() + cards.at(0)->height());
        }
        // The current card is open: its tiles and days show; the other's do not.
        QCOMPARE(visibleNamed(cards.at(0), QStringLiteral("summaryTile")).size(), 4);
        QVERIFY(visibleNamed(cards.at(1), QStringLiteral("summaryTile")).isEmpty());
        // Upcoming and unstated days are grey images from the provider, the
        // other ten in colour.
        QStringList sources;
        for (QQuickItem* image : ofType(cards.at(0), "QQuickImage"))
            sources << image->property("source").toUrl().toString();
        const QStringList served = sources.filter(QStringLiteral("image://tavelin-grey-emoji/"));
        QCOMPARE(served.size(), 14);
        QCOMPARE(served.filter(QStringLiteral("image://tavelin-grey-emoji/colour/")).size(), 10);
        for (QQuickItem* image : ofType(cards.at(0), "QQuickImage")) {
            // Images may still be loading, so the status is polled. Other images in the card are
            // passed over by their scheme.
            if (image->property("source").toUrl().scheme() == QStringLiteral("image"))
                QTRY_VERIFY2(image->property("status").toInt() == 1, qPrintable(recorder->joined()));  // Image.Ready
        }
        // Late and on-time and unknown days carry a dot.
        QCOMPARE(visibleNamed(cards.at(0), QStringLiteral("statusDot")).size(), 8);
        shown.shoot(QString::fromLatin1(QTest::currentDataTag()));

        // The day and figure sheets; a tap on the first day opens its sheet.
        QQuickItem* firstDay = nullptr;
        for (QQuickItem* image : ofType(cards.at(0), "QQuickImage")) {
            if (image->property("source").toUrl().toString().startsWith(QStringLiteral("image://tavelin-grey-emoji/"))) {
                // The item that takes the tap and the focus is two levels above its image. A
                // change to that nesting in the QML breaks this lookup.
                firstDay = image->parentItem()->parentItem();
                break;
            }
        }
        QVERIFY(firstDay);
        QTest::mouseClick(shown.window.get(), Qt::LeftButton, {},
                          firstDay->mapToScene(QPointF(firstDay->width() / 2, firstDay->height() / 2)).toPoint());
        // Searched from the window's content item, the parent of the root view, so that a sheet
        // placed beside the root view is found as well.
        QTRY_COMPARE(visibleNamed(shown.window->contentItem(), QStringLiteral("dayStatus")).size(), 1);
        QCOMPARE(visibleNamed(shown.window->contentItem(), QStringLiteral("dayStatus")).first()->property("text").toString(),
                 "Tepat waktu");
        QTest::qWait(250);
        shown.shoot(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-day"));
        QTest::keyClick(shown.window.get(), Qt::Key_Escape);
        // The sheet has to be closed before the next step, or the isOpen() check after Return
        // would pass on the old one.
        QTRY_VERIFY(!state->sheets()->isOpen());
        // Enter on a focused day opens it too.
        firstDay->forceActiveFocus();
        QTRY_VERIFY(firstDay->hasActiveFocus());
        // The border of 2 is how a day shows that it has the focus. It is a grouped property, so
        // it is read through its own object.
        QCOMPARE(firstDay->property("border").value<QObject*>()->property("width").toDouble(), 2.0);
        QTest::keyClick(shown.window.get(), Qt::Key_Return);
        QTRY_VERIFY(state->sheets()->isOpen());
        QTest::keyClick(shown.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!state->sheets()->isOpen());
        state->showStatInfo(0, 3);
        QTRY_VERIFY(state->sheets()->isOpen());
        // 1500 is the longest_streak of the first group's summary, shown here without a thousands
        // separator.
        QCOMPARE(state->sheet().value, "1500");
        QTest::qWait(250);
        shown.shoot(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-figure"));
        QTest::keyClick(shown.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!state->sheets()->isOpen());

        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    // A long calendar builds its days near the view first and the others as
    // the list comes to them, every day once; a day that takes the keyboard
    // focus is scrolled into view.
    void longCalendarBuildsItsDaysAsTheListComesToThem()
    {
        constexpr int weeks = 40;
        Shown shown;
        // Has to come before show(), which registers the reply with the server.
        shown.reply = longReply(weeks);
        QVERIFY(shown.show(400, false, routes::to(MemberStatisticsArgs{"7", "4", QStringLiteral("Rina"), std::nullopt})));
        auto* state = shown.state<MemberStatisticsScreenState>();
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        QTRY_COMPARE(visibleNamed(shown.rootItem, QStringLiteral("groupCard")).size(), 1);
        QQuickItem* card = visibleNamed(shown.rootItem, QStringLiteral("groupCard")).first();
        QQuickItem* list = visibleNamed(shown.rootItem, QStringLiteral("statisticsList")).value(0);
        QVERIFY(list);
        // Measured while most weeks are still unbuilt and compared again after scrolling, so the
        // calendar must reserve the full height from the start. Otherwise the list would jump as
        // weeks appear.
        const double calendarHeight = visibleNamed(card, QStringLiteral("calendar")).first()->height();
        // Searches afresh on each call, because items are added while the list scrolls.
        const auto dayImages = [card] {
            QList<QQuickItem*> days;
            for (QQuickItem* image : ofType(card, "QQuickImage")) {
                if (image->property("source").toUrl().toString().startsWith(QStringLiteral("image://tavelin-grey-emoji/")))
                    days << image;
            }
            return days;
        };

        QTRY_VERIFY(!dayImages().isEmpty());
        const qsizetype first = dayImages().size();
        QVERIFY2(first < weeks * 7, qPrintable(QString::number(first)));
        // Weeks are built whole, so a partly built calendar still holds a multiple of seven days.
        QCOMPARE(first % 7, 0);

        const double end = list->property("contentHeight").toDouble() - list->height();
        // Moves by half a view, so no stretch is skipped. The bound lies one view past the end,
        // and min() holds the position there: with a height of 600 and an end of 1000 the stops
        // are 0, 300, 600, 900, 1000 and 1000.
        for (double y = 0; y < end + list->height(); y += list->height() / 2) {
            list->setProperty("contentY", std::min(y, end));
            // Runs the event loop, giving the weeks that came near time to be built.
            QTest::qWait(20);
        }
        // Compares for equality: more than 280 would mean that some days were built twice.
        QTRY_COMPARE(dayImages().size(), qsizetype(weeks * 7));
        // The calendar kept the height it had before its weeks were built.
        QCOMPARE(visibleNamed(card, QStringLiteral("calendar")).first()->height(), calendarHeight);

        // Back at the top the last day is far out of view, so only the focus change can bring it
        // in.
        list->setProperty("contentY", 0.0);
        QQuickItem* lastDay = dayImages().last()->parentItem()->parentItem();
        lastDay->forceActiveFocus();
        QTRY_VERIFY(lastDay->hasActiveFocus());
        // Measured against the list's visible area, not its content: the day must fit between 0
        // and the list's height completely.
        const double top = lastDay->mapToItem(list, QPointF(0, 0)).y();
        QVERIFY2(top >= 0 && top + lastDay->height() <= list->height(), qPrintable(QString::number(top)));
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
    }

    void recapSearchByKeyboard()
    {
        Shown shown;
        ConsoleCapture console;
        QVERIFY(shown.show(900, false, routes::to(GroupRecapArgs{QStringLiteral("7")})));
        auto* state = shown.state<GroupRecapScreenState>();
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        auto* list = visibleNamed(shown.rootItem, QStringLiteral("recapList")).value(0);
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 3);
        auto* search = visibleNamed(shown.rootItem, QStringLiteral("recapSearch")).value(0);
        QVERIFY(search);
        search->forceActiveFocus();
        // Capitals and outer spaces must not matter for the match, which leaves Budi alone, while
        // the state keeps the text exactly as typed.
        typeText(shown.window.get(), QStringLiteral(" BUD "));
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QCOMPARE(state->searchText(), " BUD ");
        QTest::qWait(100);
        shown.shoot(QStringLiteral("recap-900-light-search"));
        // Added to the text already there, giving " BUD zz", which matches none of the three
        // members.
        typeText(shown.window.get(), QStringLiteral("zz"));
        QTRY_COMPARE(visibleNamed(shown.rootItem, QStringLiteral("recapEmpty")).size(), 1);
        QCOMPARE(visibleNamed(shown.rootItem, QStringLiteral("recapEmpty")).first()->property("text").toString(),
                 "Anggota tidak ditemukan.");
        // Cleared through the state and not the field, so the check below proves that the field
        // follows the state.
        state->clearSearch();
        QTRY_COMPARE(list->property("count").toInt(), 3);
        QVERIFY(search->property("text").toString().isEmpty());

        // Enter on a row opens the member's statistics.
        list->forceActiveFocus();
        QTRY_VERIFY(list->hasActiveFocus());
        QTest::keyClick(shown.window.get(), Qt::Key_Return);
        QTRY_VERIFY2(shown.app->navigator()->currentRoute().name == routes::memberStatistics,
                     qPrintable(recorder->joined() + console.lines.join(QLatin1Char(10))));
        // Lets the statistics page finish opening, so that messages it causes on the way are part
        // of the checks below.
        QTRY_VERIFY(!shown.view->busy());

        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(MemberStatisticsViewTest)
#include "tst_member_statistics_view.moc"
