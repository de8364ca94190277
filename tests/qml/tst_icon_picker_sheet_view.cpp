// The icon sheet and a reading-menu card offscreen over their states: the
// reset button only for an item with an icon of its own, the marked cell, a
// tap on a cell, the reset button and Escape giving their outcomes, typing
// on the panel searching, and a card redrawn when the settings page picks
// another size. Nothing may warn. With TAVELIN_SHOT_DIR set it saves the
// sheet in both themes.
#include "core/config/app_env.h"
#include "core/theme/app_theme_object.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/menu_bacaan/data/menu_reading.h"
#include "features/menu_bacaan/presentation/screens/menu_bacaan_page.h"
#include "features/menu_bacaan/presentation/screens/pengaturan_tampilan_page.h"
#include "features/menu_bacaan/presentation/screens/ubah_menu_bacaan_page.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "main/app_root.h"
#include "qml_window.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

// The page under the harness tests. The card's metrics are bound to the menu's size setting, so a
// change of that setting redraws the card without any call from the test. The 480 is the window's
// width, and the card's 448 leaves 16 at each side. The Material colours are bound to Theme, so
// setMode recolours the controls as well.
const QByteArray harnessQml = "import QtQuick\n"
                              "import QtQuick.Controls.Material\n"
                              "import Tavelin\n"
                              "Pane {\n"
                              "    id: root\n"
                              "    property IconPickerSheetState sheet\n"
                              "    property MenuBacaanPageState menu\n"
                              "    padding: 0\n"
                              "    Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                              "    Material.primary: Theme.primary\n"
                              "    Material.accent: Theme.primary\n"
                              "    Material.background: Theme.surface\n"
                              "    MenuReadingCard {\n"
                              "        objectName: \"card\"\n"
                              "        x: 16; y: 16; width: 448\n"
                              "        metrics: root.menu.metricsFor(root.menu.ukuran, 480)\n"
                              "        dayLabel: \"Hari ke-1\"; emoji: \"\\u{1F331}\"; menuText: \"Kejadian 1:1 - 10\"\n"
                              "        hasPrologue: true\n"
                              "    }\n"
                              "    IconPickerSheet { sheet: root.sheet }\n"
                              "}\n";

// Everything a sheet or card test needs, built in the order of declaration: the platform, the app
// on its services, the page, the menu state, then the view. The references bind to members
// declared above them, so reordering the fields would bind them too early. Destruction runs
// backwards, so the view goes before the states its QML is bound to.
struct Harness
{
    TestPlatform platform;
    AppRoot app{platform.services};
    PageId page = platform.navigator.startWith(Route(routes::menuBacaan));
    MenuBacaanPageState menu{*platform.container, platform.navigator, platform.notices};
    // The picker belongs to the menu state; this reference is good only as long as the menu is.
    IconPickerSheetState& sheet = *menu.iconPicker();
    QmlTextWindow view;
    QStringList& warnings = view.warnings;
    QQuickWindow& window = view.window;
    QQuickItem* root = nullptr;
    AppThemeObject* theme = nullptr;

    Harness()
    {
        // Set before loading, so the state already knows its page when the QML first reads it.
        menu.setPageId(page);
        root = view.load(harnessQml, QUrl(QStringLiteral("qrc:/harness/IconSheetHarness.qml")),
                         {{QStringLiteral("sheet"), QVariant::fromValue(static_cast<QObject*>(&sheet))},
                          {QStringLiteral("menu"), QVariant::fromValue(static_cast<QObject*>(&menu))}},
                         QSize(480, 800), QmlTextWindow::Wait::Active);
        // A QVERIFY here would only leave the constructor, and the test would go on with a null
        // root. Ending the run with the load warnings shows the cause instead.
        if (!root)
            qFatal("%s", qPrintable(warnings.join(u'\n')));
        theme = view.theme;
    }

    // Looks below the loaded root first and then in the whole window, because a popup's items need
    // not sit under the root. Gives null when neither has the name.
    QQuickItem* find(const char* name) const
    {
        if (auto* item = root->findChild<QQuickItem*>(QLatin1String(name)))
            return item;
        return window.contentItem()->findChild<QQuickItem*>(QLatin1String(name));
    }
    // The item's middle in scene coordinates, rounded to whole pixels, which is what the simulated
    // mouse events take.
    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Starts the sheet's task and returns while it is still waiting for a choice. The caller acts
    // on the sheet and then watches "done" on the returned outcome. The custom flag says whether
    // the item has an icon of its own, which decides if the reset button shows.
    auto open(const QString& current, bool custom)
    {
        auto outcome = startTask(icon_picker_sheet::showIconPickerSheet(sheet, current, QStringLiteral("\U0001F331"), custom));
        QTest::qWait(300);  // the sheet's entry
        return outcome;
    }
    void shoot(const QString& name) { qml_items::saveShot(window, name); }
};

// Folds the three outcomes into one text for the data rows: no result is "dismissed", a result
// without an icon is "reset", and otherwise the text is the picked icon itself.
QString describe(const std::optional<IconPickResult>& result)
{
    if (!result)
        return QStringLiteral("dismissed");
    return result->icon ? *result->icon : QStringLiteral("reset");
}

} // namespace

// Each test builds its own harness or session and window, so a size, a recent icon or an open
// sheet does not reach the next test through them.
class IconPickerSheetViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A loopback address, so the harness tests, which have no fake server of their own, do not
        // call out to a real one.
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
    }

    void outcomesByMouseAndKeyboard_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("outcome");
        const QStringList row = menu_reading::recommendedIcons();
        // The expected icon is the one at index 2, the cell the test clicks. The custom flag is
        // true in two rows and false in two, so the reset button is seen both shown and hidden.
        QTest::newRow("a recommended cell") << false << "cell" << row.at(2);
        QTest::newRow("the reset button") << true << "reset" << "reset";
        QTest::newRow("Escape") << true << "escape" << "dismissed";
        QTest::newRow("a tap above the sheet") << false << "outside" << "dismissed";
    }

    void outcomesByMouseAndKeyboard()
    {
        QFETCH(bool, custom);
        QFETCH(QString, action);
        QFETCH(QString, outcome);
        Harness h;
        const QStringList row = menu_reading::recommendedIcons();
        // Opened on the icon at index 5 while the cell row picks index 2, so a sheet that just
        // handed back the current icon would fail.
        auto result = h.open(row.at(5), custom);
        QVERIFY(h.sheet.host()->isOpen());
        QQuickItem* reset = h.find("resetIconButton");
        QVERIFY(reset);
        // The button exists in both cases and only its visibility differs, so finding it proves
        // nothing yet.
        QCOMPARE(reset->isVisible(), custom);
        QQuickItem* cells = h.find("recommendedRow");
        QVERIFY(cells);
        QCOMPARE(h.sheet.markedIndex(), 5);
        if (action == "cell") {
            // The middle of the third cell, counting cells 44 wide: 22 + 2 x 44 = 110 from the
            // row's left edge, and 24 down.
            const QPointF first = cells->mapToScene(QPointF(22 + 2 * 44, 24));
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, first.toPoint());
        } else if (action == "reset") {
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(reset));
        } else if (action == "escape") {
            QTest::keyClick(&h.window, Qt::Key_Escape);
        } else {
            // Half way across the 480 wide window and near its top, where the sheet does not
            // reach.
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, QPoint(240, 40));
        }
        // The outer value is filled only when the task ends, so it must not be read before this.
        // The inner one stays empty for a dismissed sheet.
        QTRY_VERIFY(result->done);
        QCOMPARE(describe(*result->value), outcome);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    void typingOnThePanelSearches()
    {
        Harness h;
        auto result = h.open(QStringLiteral("\U0001F331"), false);
        QQuickItem* grid = h.find("emojiGrid");
        QVERIFY(grid);
        // Key events go to the item with the focus, so the grid has to hold it before the first
        // letter is sent.
        grid->forceActiveFocus();
        QTRY_VERIFY(grid->hasActiveFocus());
        // The first letter opens the search, whose field takes the rest.
        QTest::keyClick(&h.window, 'b');
        // Checked without waiting, as the simulated key is handled before keyClick returns.
        QVERIFY(h.sheet.panel()->searching());
        // Under a loaded machine the field can take a while to appear and take the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(h.window.activeFocusItem() && h.window.activeFocusItem()->inherits("QQuickTextField"),
                                 20000);
        for (const char key : {'o', 'o', 'k'})
            QTest::keyClick(&h.window, key);
        // The full word shows that the first letter, typed on the grid, was carried into the field
        // and not lost when the focus moved.
        QCOMPARE(h.sheet.panel()->query(), QStringLiteral("book"));
        // Without any match the two keys below would have nothing to pick.
        QVERIFY(!h.sheet.panel()->cells().rows().isEmpty());
        // Down goes from the search field to the results, and Return picks the icon there.
        QTest::keyClick(&h.window, Qt::Key_Down);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QTRY_VERIFY(result->done);
        // A value inside the result means an icon was picked; a dismissed sheet would also be
        // done, but empty.
        QVERIFY(result->value->has_value());
        // The harness is new, so the list of recent icons holds just this pick.
        QCOMPARE(h.sheet.panel()->recents().size(), 1);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    void theCardRedrawsWithTheChosenSize()
    {
        Harness h;
        // Built on the same container as the harness's menu. That shared setting is the only link
        // between this state and the card, so the test covers the whole path from a choice to the
        // redrawn card.
        PengaturanTampilanPageState settings(*h.platform.container, h.platform.navigator, h.platform.notices);
        QQuickItem* card = h.find("card");
        QVERIFY(card);
        // Measured at the starting size, which has to be the one choose(0) selects, since the card
        // must return to this height at the end.
        const qreal small = card->implicitHeight();
        settings.choose(2);
        // The new size reaches the card through its binding, so the height is waited for and the
        // metrics are compared afterwards.
        QTRY_VERIFY(card->implicitHeight() > small);
        // 8 above the box + box (text + 2 x 16) + the gap below (16).
        QCOMPARE(card->property("metrics").value<CardMetrics>(), ukuran_tampilan::metricsFor(UkuranTampilan::besar, false));
        settings.choose(0);
        // An exact match, so nothing of the larger size may stay behind in the card.
        QTRY_COMPARE(card->implicitHeight(), small);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // The whole page on a narrow window (below the 800 a desktop window
    // allows), in both themes and at each card size: the cards fit, nothing
    // warns. Saved as pictures when TAVELIN_SHOT_DIR is set.
    void menuPageOnANarrowWindow()
    {
        SessionFixture session;
        QJsonArray days;
        // The days differ so that several kinds of card are drawn: 1, 4 and 7 have a prologue, day
        // 2 has an icon of its own while the others send null, and day 4 has no text.
        for (int day = 1; day <= 8; ++day) {
            QJsonObject record{{"id", 100 + day}, {"menu_id", 1}, {"day", day}, {"has_prologue", day % 3 == 1},
                               {"icon", day == 2 ? QJsonValue(QStringLiteral("\U0001F411")) : QJsonValue()}};
            if (day != 4)
                record.insert("menu_text", QStringLiteral("Mazmur %1:1 - %1:12 dan renungan yang agak panjang").arg(day));
            days.append(record);
        }
        // In place before the page opens, as the page asks for its readings on its own.
        session.server.onJson("GET", "/api/v1/admin/menu-readings", 200, QJsonObject{{"data", days}});
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(560, 900)), qPrintable(shown.error));
        QStringList& warnings = shown.warnings;
        QQuickWindow& window = shown.window;
        QQuickItem* rootItem = shown.rootItem;
        app.navigator()->replaceAll(Route(routes::menuBacaan));
        PageStackView* view = shown.stackView();
        QVERIFY(view);
        // The page change has to be over before the list is looked up.
        QTRY_VERIFY(!view->busy());
        auto* list = rootItem->findChild<QQuickItem*>(QStringLiteral("menuList"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        // All eight days count, including the one without text.
        QTRY_COMPARE(list->property("count").toInt(), 8);
        AppThemeObject* theme = shown.theme;
        // The setting is read from the session's own container, the one the app runs on, so
        // changing it here acts like a choice on the settings page.
        auto& size = session.container().read(ukuran_tampilan_provider::ukuranTampilanProvider);
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        // Two themes and the two outer sizes give four pictures; the size between them is covered
        // at desktop widths.
        for (const int mode : {1, 2}) {
            theme->setMode(mode);
            for (const UkuranTampilan ukuran : {UkuranTampilan::kecil, UkuranTampilan::besar}) {
                // Runs the change to its end first; the wait after it is for the layout.
                runTask(size.setUkuran(ukuran));
                QTest::qWait(100);
                const QImage shot = window.grabWindow();
                QVERIFY(!shot.isNull());
                if (!dir.isEmpty()) {
                    QDir().mkpath(dir);
                    shot.save(QDir(dir).filePath(QStringLiteral("menu_560_%1_%2.png")
                                                     .arg(mode == 1 ? "light" : "dark")
                                                     .arg(int(ukuran))));
                }
            }
        }
        // Put back before the warnings are checked, so this last theme change is covered as well.
        theme->setMode(0);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A card dragged by its handle lands on the card its middle was let go
    // over: the move asked about names that day, and a drag shorter than
    // half a card moves nothing.
    void aDraggedCardLandsWhereItWasLetGo_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("pitches"); // the drag in card steps
        QTest::addColumn<QString>("question"); // empty: no move
        // The question counts days from 1 while the rows count cards from 0: from card 0, one step
        // down, asks about day 1 to day 2.
        const QString ask = QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-%1 ke Hari ke-%2?");
        QTest::newRow("down one") << 0 << 1.0 << ask.arg(1).arg(2);
        QTest::newRow("down two") << 0 << 2.0 << ask.arg(1).arg(3);
        // Card 1 dragged by 2.3 steps ends at 3.3, nearest to card 3, which is day 4.
        QTest::newRow("down two and a bit") << 1 << 2.3 << ask.arg(2).arg(4);
        QTest::newRow("up one") << 3 << -1.0 << ask.arg(4).arg(3);
        QTest::newRow("up three, to the top") << 3 << -3.0 << ask.arg(4).arg(1);
        // Card 2 plus six steps would be card 8; the target stops at the last card, index 4, so
        // the question names day 5.
        QTest::newRow("past the end") << 2 << 6.0 << ask.arg(3).arg(5);
        // 2.4 is still nearest to card 2 itself, so no question may come up.
        QTest::newRow("less than half a card") << 2 << 0.4 << QString();
    }

    void aDraggedCardLandsWhereItWasLetGo()
    {
        QFETCH(int, from);
        QFETCH(double, pitches);
        QFETCH(QString, question);
        SessionFixture session;
        QJsonArray days;
        // Five short days, few enough for all the cards to be on screen at once, which the drag
        // needs.
        for (int day = 1; day <= 5; ++day)
            days.append(QJsonObject{{"id", 100 + day}, {"menu_id", 1}, {"day", day},
                                    {"menu_text", QStringLiteral("Mazmur %1:1 - 12").arg(day)}});
        session.server.onJson("GET", "/api/v1/admin/menu-readings", 200, QJsonObject{{"data", days}});
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(900, 860)), qPrintable(shown.error));
        app.navigator()->replaceAll(Route(routes::menuBacaan));
        PageStackView* view = shown.stackView();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        auto* list = shown.rootItem->findChild<QQuickItem*>(QStringLiteral("menuList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 5);
        // The state is read from the page now on top; the cast gives null if that is another page.
        auto* menu = qobject_cast<MenuBacaanPageState*>(view->currentItem()->property("screenState").value<QObject*>());
        QVERIFY(menu);
        QTest::qWait(100);

        // The cards by index, and the step from one card to the next.
        QMap<int, QQuickItem*> cards;
        const auto* content = list->property("contentItem").value<QQuickItem*>();
        // The list's content item can hold children that are not cards. Only delegates have an
        // index, and hidden ones are left out.
        for (QQuickItem* item : content->childItems()) {
            if (item->property("index").isValid() && item->isVisible())
                cards.insert(item->property("index").toInt(), item);
        }
        // With a card missing, the lookups by index below would give null.
        QCOMPARE(cards.size(), 5);
        // Taken from two neighbours, so it includes the gap between cards. The drags below count
        // on the same step all the way down.
        const double pitch = cards.value(1)->y() - cards.value(0)->y();
        QVERIFY(pitch > 0);
        QQuickItem* handle = qml_items::findVisible(cards.value(from), QStringLiteral("dragHandle"));
        QVERIFY(handle);

        QQuickWindow& window = shown.window;
        // The press has to land on the handle, not just on the card, for a drag to begin.
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        // With a step of 100 pixels, 2.3 steps become 230 and 0.4 steps become 40.
        const int distance = qRound(pitches * pitch);
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        constexpr int steps = 12;
        // Small moves with pauses let the drag pass its starting threshold and follow the pointer,
        // which one jump might not. Multiplying before dividing makes the last move land exactly
        // on the full distance: 230 goes 19, 38 and so on up to 230.
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&window, start + QPoint(0, distance * i / steps));
            QTest::qWait(10);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, distance));
        if (question.isEmpty()) {
            // There is no event to wait for when nothing should happen, so the dialog gets a fixed
            // time in which it must stay closed.
            QTest::qWait(100);
            QVERIFY(!menu->confirm()->isOpen());
        } else {
            QTRY_VERIFY(menu->confirm()->isOpen());
            QCOMPARE(menu->confirm()->text(), question);
            // Declined, so the order must be as before when the last check reads it.
            menu->confirm()->answer(false);
        }
        // The ids start at 101 for card 0, so card 2 must still be 103, in the rows with a
        // question and in the one without.
        QTRY_COMPARE(menu->readings().at(from).value("id").toInt(), 101 + from);
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
    }

    // The pages at desktop widths for an administrator, in both themes: the
    // menu at each card size, the card menu, the move dialog, the icon sheet,
    // the edit page and the settings page, with no warning. Saved as
    // pictures when TAVELIN_SHOT_DIR is set.
    void pagesAtDesktopWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mode");
        for (const int width : {900, 1300}) {
            QTest::addRow("%d light", width) << width << 1;
            QTest::addRow("%d dark", width) << width << 2;
        }
    }

    void pagesAtDesktopWidths()
    {
        QFETCH(int, width);
        QFETCH(int, mode);
        SessionFixture session;
        // Saved before the app is built, so the pages come up for an administrator.
        runTask(session.store().saveUser(QStringLiteral("Budi Admin"), QStringLiteral("6281100000002"), std::nullopt,
                                         QStringLiteral("admin")));
        QJsonArray days;
        // Besides the text, each record carries a start and an end passage, which the edit page
        // opens with.
        for (int day = 1; day <= 9; ++day) {
            QJsonObject record{{"id", 100 + day}, {"menu_id", 1}, {"day", day}, {"has_prologue", day % 3 == 1},
                               {"start_book_id", 1}, {"start_chapter", 1}, {"start_verse", 1}, {"end_book_id", 1},
                               {"end_chapter", 2}, {"end_verse", 3},
                               {"icon", day == 2 ? QJsonValue(QStringLiteral("\U0001F411")) : QJsonValue()}};
            if (day != 4)
                record.insert("menu_text", QStringLiteral("Kejadian %1:1 - %1:20").arg(day));
            days.append(record);
        }
        session.server.onJson("GET", "/api/v1/admin/menu-readings", 200, QJsonObject{{"data", days}});
        session.server.onJson("GET", "/api/v1/scriptures/books", 200,
                              QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "Kejadian"}},
                                                              QJsonObject{{"id", 2}, {"name", "Keluaran"}}}}});
        // The pattern answers for whichever book is asked, always with three chapters, enough for
        // the passage from chapter 1 to chapter 2.
        session.server.onPattern("GET", "/api/v1/scriptures/books/([^/]+)/chapters", [](const RecordedRequest&) {
            return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{1, 2, 3}}});
        });
        // Echoes the chapter from the request, so one handler serves both ends of the passage.
        // Twelve verses cover the start at verse 1 and the end at verse 3.
        session.server.on("GET", "/api/v1/scriptures/verses", [](const RecordedRequest& request) {
            QJsonArray verses;
            for (int v = 1; v <= 12; ++v)
                verses.append(QJsonObject{{"id", v}, {"chapter", request.query.queryItemValue("chapter")},
                                          {"verse", QString::number(v)}, {"text", "Ayat"}});
            return FakeResponse::json(200, QJsonObject{{"data", verses}});
        });
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(width, 860)), qPrintable(shown.error));
        QStringList& warnings = shown.warnings;
        QQuickWindow& window = shown.window;
        QQuickItem* rootItem = shown.rootItem;
        AppThemeObject* theme = shown.theme;
        theme->setMode(mode);
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        // Width and theme go into the file name, so the four rows do not overwrite each other's
        // pictures.
        const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(mode == 1 ? "light" : "dark");
        // Waits and draws even when no folder is set, so every stage is rendered and can raise
        // warnings. A failed QVERIFY marks the test as failed but leaves only this lambda, so the
        // steps after it still run.
        auto shoot = [&](const QString& name) {
            QTest::qWait(350);
            const QImage shot = window.grabWindow();
            QVERIFY(!shot.isNull());
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                shot.save(QDir(dir).filePath(name + suffix + QStringLiteral(".png")));
            }
        };

        app.navigator()->replaceAll(Route(routes::menuBacaan));
        PageStackView* view = shown.stackView();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        auto* list = rootItem->findChild<QQuickItem*>(QStringLiteral("menuList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 9);
        auto* menu = qobject_cast<MenuBacaanPageState*>(view->currentItem()->property("screenState").value<QObject*>());
        QVERIFY(menu);
        auto& size = session.container().read(ukuran_tampilan_provider::ukuranTampilanProvider);
        for (const UkuranTampilan ukuran : {UkuranTampilan::kecil, UkuranTampilan::sedang, UkuranTampilan::besar}) {
            runTask(size.setUkuran(ukuran));
            shoot(QStringLiteral("menu_size%1").arg(int(ukuran)));
        }
        // Back to the small size, so the steps below all work on one known layout.
        runTask(size.setUkuran(UkuranTampilan::kecil));

        // The card menu at the tap point.
        QQuickItem* card = qml_items::findVisible(list, QStringLiteral("prologueMark"));
        QVERIFY(card);
        QTest::qWait(100);
        const QPoint tap = card->mapToScene(QPointF(-200, card->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, tap);
        QTest::qWait(300);
        shoot(QStringLiteral("card_menu"));
        // The menu has to be gone before the next step, or it would take the input and cover the
        // picture.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::qWait(200);

        // Called directly on the state, as dragging has its own test. The answer is no, so the
        // first reading must still be id 101.
        menu->moveCard(0, 3);
        QTRY_VERIFY(menu->confirm()->isOpen());
        shoot(QStringLiteral("move_dialog"));
        menu->confirm()->answer(false);
        QTRY_COMPARE(menu->readings().first().value("id").toInt(), 101);

        // Index 1 is day 2, the one record with an icon of its own. The sheet must open on the
        // same icon that the card shows.
        menu->pickIcon(1);
        QTRY_VERIFY(menu->iconPicker()->host()->isOpen());
        QCOMPARE(menu->iconPicker()->request().currentIcon, menu->cards().at(1).emoji);
        shoot(QStringLiteral("icon_sheet"));
        // Dismissed without a pick, so the reading goes to the edit page unchanged.
        menu->iconPicker()->host()->dismiss();
        QTest::qWait(300);

        auto editing = app.navigator()->push(routes::to(UbahMenuBacaanArgs{menu->readings().at(1)}));
        QTRY_VERIFY(!view->busy());
        auto* edit = qobject_cast<UbahMenuBacaanPageState*>(view->currentItem()->property("screenState").value<QObject*>());
        QVERIFY(edit);
        // The books, chapters and verses come from the replies set up above; an empty error
        // afterwards shows that the loading went through.
        QTRY_VERIFY(!edit->isLoading());
        QCOMPARE(edit->error(), QString());
        shoot(QStringLiteral("edit_page"));
        edit->cancel();
        // The stack has to be back on the menu before the next page is pushed.
        QTRY_VERIFY(!view->busy());

        auto setting = app.navigator()->push(routes::to(PengaturanTampilanArgs{}));
        QTRY_VERIFY(!view->busy());
        shoot(QStringLiteral("settings_page"));
        theme->setMode(0);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void screenshots()
    {
        // This test only makes pictures, so without a folder there is nothing for it to do.
        if (qEnvironmentVariableIsEmpty("TAVELIN_SHOT_DIR"))
            QSKIP("TAVELIN_SHOT_DIR not set");
        for (const int mode : {1, 2}) {
            Harness h;
            h.theme->setMode(mode);
            // Opened with the custom flag set, so the reset button is in the picture too.
            auto result = h.open(menu_reading::recommendedIcons().at(5), true);
            h.shoot(mode == 1 ? QStringLiteral("icon_sheet_light") : QStringLiteral("icon_sheet_dark"));
            h.sheet.host()->dismiss();
            // The task waiting on the sheet has to end here, while the harness that holds the
            // sheet's state still exists.
            QTRY_VERIFY(result->done);
        }
    }
};

QTEST_MAIN(IconPickerSheetViewTest)
#include "tst_icon_picker_sheet_view.moc"
