// The keyboard in the lists and grids of the reading menu, the user list and
// the shared pickers, offscreen: the arrows, Home and End move the focus
// among a list's cards or a grid's cells (across rows too) with the focus
// ring around the one focused (the emoji grid, one Tab stop, moves its
// highlighted current emoji), Enter and Space act on it, the menu key
// opens a card's menu and the focus comes back to the card when it closes;
// a page with a search field opens with the focus in it and Ctrl+F brings
// the focus back there.
#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/text_color_palette.h"
#include "main/app_root.h"
#include "qml_window.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using qml_items::accessibleName;

namespace {

// Whether the window's focus ring stands around `target`.
bool ringAround(QQuickWindow& window, QQuickItem* target)
{
    QQuickItem* ring = qml_items::findByName(window.contentItem(), QStringLiteral("focusRing"));
    if (!ring || !ring->isVisible() || !target)
        return false;
    return ring->mapRectToScene(ring->boundingRect()).contains(target->mapRectToScene(target->boundingRect()));
}

// Tabs until the focused item's accessible name starts with `name`.
bool tabToNamed(QQuickWindow& window, const QString& name)
{
    for (int i = 0; i < 40; ++i) {
        if (accessibleName(window.activeFocusItem()).startsWith(name))
            return true;
        QTest::keyClick(&window, Qt::Key_Tab);
    }
    return false;
}

QString focusedName(QQuickWindow& window)
{
    return accessibleName(window.activeFocusItem());
}

bool anyMenuOpen(QQuickItem* root)
{
    const QList<QObject*> all = root->findChildren<QObject*>();
    return std::any_of(all.cbegin(), all.cend(), [](QObject* object) {
        return object->inherits("QQuickMenu") && object->property("opened").toBool();
    });
}

const QByteArray pickersQml = "import QtQuick\n"
                              "import QtQuick.Controls.Material\n"
                              "import Tavelin\n"
                              "Pane {\n"
                              "    id: root\n"
                              "    required property QtObject picker\n"
                              "    required property EmojiPanelState panel\n"
                              "    padding: 0\n"
                              "    EmojiPanel { objectName: \"panel\"; width: 400; height: 300; panel: root.panel\n"
                              "                 columns: 8; emojiSize: 28 }\n"
                              "    TextColorPickerDialog { host: root.picker }\n"
                              "    FocusRing {}\n"
                              "}\n";

struct Pickers
{
    TestPlatform platform;
    AppRoot app{platform.services};
    TextColorPickerHost picker;
    EmojiPanelState panel{platform.preferences.get()};
    QmlTextWindow view{&app};
    QQuickItem* root = nullptr;

    bool load()
    {
        root = view.load(pickersQml, QUrl(QStringLiteral("qrc:/harness/KeyboardPickers.qml")),
                         {{QStringLiteral("picker"), QVariant::fromValue(static_cast<QObject*>(&picker))},
                          {QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(&panel))}},
                         QSize(480, 640), QmlTextWindow::Wait::Active);
        return root != nullptr;
    }
    QQuickWindow& window() { return view.window; }
    QQuickItem* focused() { return view.window.activeFocusItem(); }
    void key(int key) { QTest::keyClick(&view.window, Qt::Key(key)); }
};

} // namespace

class KeyboardListsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // The colour dialog opens on its first swatch; four to a row, the arrows
    // move across and down, Home and End to the ends; Space chooses.
    void colourSwatchesMoveWithTheArrowsAndChooseOnSpace()
    {
        Pickers h;
        QVERIFY2(h.load(), qPrintable(h.view.warnings.join('\n')));
        std::optional<std::optional<QColor>> chosen;
        auto dialog = startTask(text_color_palette::showTextColorPickerDialog(
            h.picker, [&chosen](std::optional<QColor> color) { chosen = color; }));
        QTRY_COMPARE(focusedName(h.window()), text_color_palette::noColorName);
        const QVariantList swatches = h.picker.swatchList();
        const auto nameAt = [&](int index) { return swatches.at(index).toMap().value("name").toString(); };

        h.key(Qt::Key_Right);
        h.key(Qt::Key_Right);
        QCOMPARE(focusedName(h.window()), nameAt(2));
        QVERIFY(ringAround(h.window(), h.focused()));
        h.key(Qt::Key_Down);
        QCOMPARE(focusedName(h.window()), nameAt(6));
        h.key(Qt::Key_End);
        QCOMPARE(focusedName(h.window()), nameAt(swatches.size() - 1));
        h.key(Qt::Key_Home);
        QCOMPARE(focusedName(h.window()), nameAt(0));
        h.key(Qt::Key_Down);
        h.key(Qt::Key_Right);
        QCOMPARE(focusedName(h.window()), nameAt(5));

        h.key(Qt::Key_Space);
        QTRY_VERIFY(dialog->done);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->value(), swatches.at(5).toMap().value("color").value<QColor>());
        QVERIFY2(h.view.warnings.isEmpty(), qPrintable(h.view.warnings.join('\n')));
    }

    // The emoji grid is one Tab stop: the arrows move its current emoji by
    // a cell and by a row (the highlight marks it), Enter and Space pick it.
    void emojiGridMovesWithTheArrowsAndPicksOnEnterAndSpace()
    {
        Pickers h;
        QVERIFY2(h.load(), qPrintable(h.view.warnings.join('\n')));
        h.panel.selectCategory(1);
        QTRY_VERIFY(h.panel.cells().rows().size() > 20);
        QSignalSpy picked(&h.panel, &EmojiPanelState::picked);
        QQuickItem* grid = h.root->findChild<QQuickItem*>(QStringLiteral("emojiGrid"));
        QVERIFY(grid);
        grid->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTest::keyClick(&h.window(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(&h.window(), Qt::Key_Tab);
        QVERIFY(grid->hasActiveFocus());

        h.key(Qt::Key_Right);
        QCOMPARE(grid->property("currentIndex").toInt(), 1);
        h.key(Qt::Key_Down);
        QCOMPARE(grid->property("currentIndex").toInt(), 9);
        h.key(Qt::Key_Left);
        QCOMPARE(grid->property("currentIndex").toInt(), 8);

        h.key(Qt::Key_Return);
        h.key(Qt::Key_Right);
        h.key(Qt::Key_Space);
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked.at(0).first().toString(), h.panel.cells().at(8).emoji);
        QCOMPARE(picked.at(1).first().toString(), h.panel.cells().at(9).emoji);
        QVERIFY2(h.view.warnings.isEmpty(), qPrintable(h.view.warnings.join('\n')));
    }

    // The reading menu's cards: Tab reaches them by day, the arrows and End
    // move among them, Enter and the menu key open the card's menu, and
    // Escape gives the focus back to the card.
    void menuCardsMoveAndOpenTheirMenu()
    {
        SessionFixture session;
        QJsonArray days;
        for (int day = 1; day <= 5; ++day)
            days.append(QJsonObject{{"id", 100 + day}, {"menu_id", 1}, {"day", day},
                                    {"menu_text", QStringLiteral("Mazmur %1:1 - 12").arg(day)}});
        session.server.onJson("GET", "/api/v1/admin/menu-readings", 200, QJsonObject{{"data", days}});
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(900, 860)), qPrintable(shown.error));
        QVERIFY(shown.showOnly(Route(routes::menuBacaan)));
        auto* list = shown.rootItem->findChild<QQuickItem*>(QStringLiteral("menuList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 5);
        QTest::qWait(100);
        QQuickWindow& window = shown.window;

        QVERIFY(tabToNamed(window, QStringLiteral("Hari ke-1, Mazmur 1:1 - 12")));
        QTest::keyClick(&window, Qt::Key_Down);
        QCOMPARE(focusedName(window), QStringLiteral("Hari ke-2, Mazmur 2:1 - 12"));
        QVERIFY(ringAround(window, window.activeFocusItem()));
        QTest::keyClick(&window, Qt::Key_End);
        QCOMPARE(focusedName(window), QStringLiteral("Hari ke-5, Mazmur 5:1 - 12"));
        QTest::keyClick(&window, Qt::Key_Up);
        QCOMPARE(focusedName(window), QStringLiteral("Hari ke-4, Mazmur 4:1 - 12"));
        QQuickItem* card = window.activeFocusItem();

        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Menu)}) {
            QTest::keyClick(&window, Qt::Key(key));
            QTRY_VERIFY(anyMenuOpen(shown.rootItem));
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_VERIFY(!anyMenuOpen(shown.rootItem));
            QTRY_COMPARE(window.activeFocusItem(), card);
        }
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
    }

    // The user list opens with the focus in its search field; the cards, two
    // to a row, read name, number and status and move with the arrows;
    // Ctrl+F goes back to the search.
    void userCardsMoveInTwoColumnsAndCtrlFSearches()
    {
        SessionFixture session;
        QJsonArray users;
        for (int i = 1; i <= 5; ++i)
            users.append(QJsonObject{{"id", i},
                                     {"name", QStringLiteral("Akun %1").arg(i)},
                                     {"phone_number", QStringLiteral("0812000%1").arg(i)},
                                     {"role", "member"}});
        session.server.onJson("GET", "/api/v1/admin/users", 200,
                              QJsonObject{{"data", QJsonObject{{"data", users}, {"current_page", 1}}}});
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(1300, 860)), qPrintable(shown.error));
        shown.rootItem->forceActiveFocus(); // as the app's view gives its root
        QVERIFY(shown.showOnly(Route(routes::adminUserManagement)));
        auto* list = shown.rootItem->findChild<QQuickItem*>(QStringLiteral("userList"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(100);
        QQuickWindow& window = shown.window;
        QQuickItem* search = shown.rootItem->findChild<QQuickItem*>(QStringLiteral("searchField"));
        QTRY_COMPARE(window.activeFocusItem(), search);

        QVERIFY(tabToNamed(window, QStringLiteral("Akun 1")));
        QCOMPARE(focusedName(window), QStringLiteral("Akun 1, 628120001, Belum terhubung"));
        QTest::keyClick(&window, Qt::Key_Right);
        QVERIFY(focusedName(window).startsWith(QStringLiteral("Akun 2,")));
        QTest::keyClick(&window, Qt::Key_Down);
        QVERIFY(focusedName(window).startsWith(QStringLiteral("Akun 4,")));
        QVERIFY(ringAround(window, window.activeFocusItem()));
        QTest::keyClick(&window, Qt::Key_Home);
        QVERIFY(focusedName(window).startsWith(QStringLiteral("Akun 1,")));
        QTest::keyClick(&window, Qt::Key_End);
        QVERIFY(focusedName(window).startsWith(QStringLiteral("Akun 5,")));

        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(window.activeFocusItem(), search);
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
    }
};

QTEST_MAIN(KeyboardListsTest)
#include "tst_keyboard_lists.moc"
