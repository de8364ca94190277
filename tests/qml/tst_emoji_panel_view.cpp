// The emoji panel's view offscreen over its real state and the bundled
// catalogue: it opens on the recent emojis, keyboard alone searches, moves,
// picks and closes, a tab shows its category, and nothing warns. With
// TAVELIN_SHOT_DIR set it saves the reactions' panel (10 columns, size 28,
// 300 high, backspace) in both themes.
#include "core/config/app_env.h"
#include "core/theme/app_theme_object.h"
#include "core/widgets/emoji/emoji_catalogue.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "main/app_root.h"
#include "test_platform.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The panel as a screen places it, on the Material theme of the app.
const QByteArray host = "import QtQuick\n"
                        "import QtQuick.Controls.Material\n"
                        "import Tavelin\n"
                        "Rectangle {\n"
                        "    id: root\n"
                        "    required property EmojiPanelState panel\n"
                        "    width: 420; height: 300\n"
                        "    color: Theme.surface\n"
                        "    Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                        "    Material.primary: Theme.primary\n"
                        "    Material.accent: Theme.primary\n"
                        "    EmojiPanel { objectName: \"emojiPanel\"; anchors.fill: parent; panel: root.panel; focus: true\n"
                        "                 columns: 10; emojiSize: 28; showBackspace: true }\n"
                        "}\n";

struct PanelWindow
{
    TestPlatform platform;
    AppRoot app{platform.services};
    QQmlEngine engine;
    QStringList warnings;
    EmojiPanelState panel{platform.preferences.get()};
    QQuickWindow window;
    std::unique_ptr<QObject> root;

    bool load()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setOutputWarningsToStandardError(false);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
        QQmlComponent component(&engine);
        component.setData(host, QUrl(QStringLiteral("qrc:/test/EmojiPanelHost.qml")));
        root.reset(component.createWithInitialProperties(
            {{QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(&panel))}}));
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) {
            warnings << component.errorString();
            return false;
        }
        item->setParentItem(window.contentItem());
        window.resize(420, 300);
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }

    QQuickItem* grid() const { return root->findChild<QQuickItem*>(QStringLiteral("emojiGrid")); }
    AppThemeObject* theme()
    {
        return engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
    }
};

} // namespace

class EmojiPanelViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
    }

    void keyboardSearchesMovesPicksAndCloses()
    {
        PanelWindow w;
        QVERIFY2(w.load(), qPrintable(w.warnings.join('\n')));
        QSignalSpy picked(&w.panel, &EmojiPanelState::picked);
        QSignalSpy close(&w.panel, &EmojiPanelState::closeRequested);
        QQuickItem* grid = w.grid();
        QVERIFY(grid);
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(w.panel.currentCategory(), 0);
        QCOMPARE(w.panel.emptyText(), u"No Recents"_qs);

        // Typing on the grid opens the search with the typed text; the
        // search field takes the rest.
        for (const char key : {'h', 'a', 'n', 'd'})
            QTest::keyClick(&w.window, key);
        QVERIFY(w.panel.searching());
        QCOMPARE(w.panel.query(), u"hand"_qs);
        const QStringList found = [&] {
            QStringList list;
            for (const EmojiCell& cell : w.panel.cells().rows())
                list << cell.emoji;
            return list;
        }();
        QVERIFY(found.size() > 5);
        // Down leaves the field for the grid, Right moves, Enter picks.
        QTest::keyClick(&w.window, Qt::Key_Down);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTest::qWait(50); // the grid lays out the results in the next frame
        QTest::keyClick(&w.window, Qt::Key_Right);
        QTRY_COMPARE(grid->property("currentIndex").toInt(), 1);
        QTest::keyClick(&w.window, Qt::Key_Return);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), found.at(1));

        // Escape leaves the search (the recents now hold the pick), a
        // second one asks the owner to close.
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QVERIFY(!w.panel.searching());
        QCOMPARE(close.size(), 0);
        QCOMPARE(w.panel.cells().at(0).emoji, found.at(1));
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QCOMPARE(close.size(), 1);
        QCOMPARE(emoji_panel::recents(*w.platform.preferences), QStringList{found.at(1)});
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    void tabsShowCategories()
    {
        PanelWindow w;
        QVERIFY2(w.load(), qPrintable(w.warnings.join('\n')));
        // The people tab by a click on it: the third 44-wide tab.
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, QPoint(2 * 44 + 22, 22));
        QTRY_COMPARE(w.panel.currentCategory(), 2);
        QCOMPARE(w.panel.cells().at(0).label, EmojiCatalogue::bundled().entries().at(
                                                  EmojiCatalogue::bundled().inCategory(1).first()).label);
        QCOMPARE(w.panel.cells().rows().size(), EmojiCatalogue::bundled().inCategory(1).size());
        // The arrows on the tabs choose the next and the previous tab.
        auto* tabs = w.root->findChild<QQuickItem*>(QStringLiteral("emojiTabs"));
        QVERIFY(tabs);
        tabs->forceActiveFocus();
        QTest::keyClick(&w.window, Qt::Key_Right);
        QCOMPARE(w.panel.currentCategory(), 3);
        QCOMPARE(tabs->property("currentIndex").toInt(), 3);
        QTest::keyClick(&w.window, Qt::Key_Left);
        QTest::keyClick(&w.window, Qt::Key_Left);
        QCOMPARE(w.panel.currentCategory(), 1);
        QCOMPARE(tabs->property("currentIndex").toInt(), 1);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // Each keystroke of a search keeps the cells that still match (their
    // delegates are the same items, their emojis not drawn again) and starts
    // the grid at the top on its first result, as a new list does.
    void aKeystrokeKeepsTheCellsThatStillMatch()
    {
        PanelWindow w;
        QVERIFY2(w.load(), qPrintable(w.warnings.join('\n')));
        QQuickItem* grid = w.grid();
        QVERIFY(grid);
        w.panel.openSearch();
        w.panel.setQuery(u"fa"_qs);
        QTRY_COMPARE(grid->property("count").toInt(), int(w.panel.cells().rows().size()));
        const auto shown = [&] {
            QMetaObject::invokeMethod(grid, "forceLayout");
            QHash<QString, QQuickItem*> byEmoji;
            for (int row = 0; row < w.panel.cells().rows().size(); ++row) {
                QQuickItem* cell = nullptr;
                QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, row));
                if (cell)
                    byEmoji.insert(w.panel.cells().at(row).emoji, cell);
            }
            return byEmoji;
        };
        const QHash<QString, QQuickItem*> before = shown();
        QVERIFY(before.size() > 10);

        w.panel.setQuery(u"fac"_qs);
        const QHash<QString, QQuickItem*> after = shown();
        qsizetype kept = 0;
        for (auto cell = after.cbegin(); cell != after.cend(); ++cell) {
            if (before.contains(cell.key())) {
                QCOMPARE(cell.value(), before.value(cell.key()));
                ++kept;
            }
        }
        QVERIFY(kept > 10);

        // Scrolled down and moved on, the next letter starts at the top.
        grid->setProperty("contentY", 88.0);
        grid->setProperty("currentIndex", 12);
        w.panel.setQuery(u"face"_qs);
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        QTRY_VERIFY(grid->property("atYBeginning").toBool());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // A tap picks the emoji under it, where the grid stands scrolled too.
    void tapPicksTheCellUnderIt_data()
    {
        QTest::addColumn<double>("scrolled");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first cell") << 0.0 << 0 << 0;
        QTest::newRow("second row, fourth column") << 0.0 << 1 << 3;
        QTest::newRow("scrolled two rows") << 88.0 << 0 << 5;
    }
    void tapPicksTheCellUnderIt()
    {
        QFETCH(double, scrolled);
        QFETCH(int, row);
        QFETCH(int, column);
        PanelWindow w;
        QVERIFY2(w.load(), qPrintable(w.warnings.join('\n')));
        QSignalSpy picked(&w.panel, &EmojiPanelState::picked);
        w.panel.selectCategory(1);
        QQuickItem* grid = w.grid();
        QVERIFY(grid);
        QTRY_COMPARE(grid->property("count").toInt(), int(w.panel.cells().rows().size()));
        grid->setProperty("contentY", scrolled);
        QTest::qWait(50);
        // Cells are 42 wide (420 / 10) and 44 high (28 + 16), the grid below the 44-high tabs.
        const QPointF inGrid(column * 42 + 21, row * 44 + 22);
        const QPoint at = grid->mapToScene(inGrid).toPoint();
        const int expected = int(std::lround(scrolled / 44)) * 10 + row * 10 + column;
        const QString emoji = w.panel.cells().at(expected).emoji;
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, at);
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toString(), emoji);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    void screenshot_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("emoji-panel-light") << false;
        QTest::newRow("emoji-panel-dark") << true;
    }

    void screenshot()
    {
        QFETCH(bool, dark);
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TAVELIN_SHOT_DIR names the folder for screenshots");
        PanelWindow w;
        QVERIFY2(w.load(), qPrintable(w.warnings.join('\n')));
        QVERIFY(w.theme());
        w.theme()->setMode(dark ? 2 : 1);
        w.panel.selectCategory(2);
        w.panel.setSkinTone(3);
        QTest::qWait(200);
        QVERIFY(w.window.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png")));
        w.theme()->setMode(0);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }
};

QTEST_MAIN(EmojiPanelViewTest)
#include "tst_emoji_panel_view.moc"
