// The attendance tab, the late-attendance sheet, the read-first dialog and
// the completion page, shown through the app's root view: each driven once by
// mouse or keyboard, nothing may warn. The reading tab's menu opens the reader
// settings. With TAVELIN_SHOT_DIR set it saves
// every state at 900 and 1300 wide in both themes.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "features/group/presentation/screens/khatam_screen.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The id does double duty: id % 10 gives the day in the label and the chapter in the menu text, so
// 22 becomes "Hari ke-2" and "Mazmur 2:1-6". Ids that share a last digit would look alike on
// screen.
QVariantMap pendingEntry(qint64 id, bool opened)
{
    return {{"type", "daily"},
            {"id", id},
            {"label", u"Hari ke-%1"_s.arg(id % 10)},
            {"menu_text", u"Mazmur %1:1-6"_s.arg(id % 10)},
            {"has_opened", opened},
            {"icon", "🌱"}};
}

// Builds one day with a single part. The part's fields are repeated at the top level, and pending
// carries the earlier readings not yet attended.
QVariantMap dayRecord(const QVariantList& pending, bool attended = false)
{
    QVariantMap part{{"id", 31}, {"day", 4}, {"menu_text", "Yohanes 3:1-6"}};
    if (attended)
        part.insert("attended_at", "2026-01-04T06:05:00Z");
    // Copied after attended_at may have been added, so the day and its part agree on whether it
    // was attended.
    QVariantMap data = part;
    data.insert("parts", QVariantList{part});
    // With nothing outstanding the key is left out altogether instead of being sent as an empty
    // list.
    if (!pending.isEmpty())
        data.insert("pending_before", pending);
    return data;
}

// The first visible item named `name` under `item` in the visual tree.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    // isVisible() also takes the ancestors into account, so an item inside a hidden parent is
    // passed over even if its own flag is set.
    if (item->objectName() == name && item->isVisible())
        return item;
    // Goes by visual children, depth first, so an item shown inside a popup is reached although
    // its QObject parent lies elsewhere.
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The whole app in one window against a scripted server. The order of the fields matters: members
// are destroyed in reverse, so the QML tree in object goes before the window, the engine, the app
// and the session it uses. A test calls open() once, then show() or detail() for each page, and
// reads warnings at the end.
struct Window
{
    SessionFixture session;
    std::unique_ptr<AppRoot> app;
    QQmlEngine engine;
    QQuickWindow window;
    // Owns the root view. rootItem and view point into that tree and theme belongs to the engine,
    // so those three are never deleted here.
    std::unique_ptr<QObject> object;
    QQuickItem* rootItem = nullptr;
    PageStackView* view = nullptr;
    AppThemeObject* theme = nullptr;
    QStringList warnings;
    int width = 900;
    QString mode;

    // The canned replies have to be in place before a page sends its first request. Group 7 in the
    // paths is the group id that detail() gives each reading.
    Window()
    {
        session.server.onJson("POST", "/api/v1/readings/opens", 201, QJsonObject{});
        session.server.onJson("POST", "/api/v1/readings/attendances", 201, QJsonObject{});
        session.server.onJson("POST", "/api/v1/groups/7/histories/chat", 201,
                              QJsonObject{{"data", QJsonObject{{"id", 5}}}});
        session.server.onJson("POST", "/api/v1/groups/7/histories/mark-read", 200, QJsonObject{});
        session.server.onJson("GET", "/api/v1/scriptures/types", 200, QJsonObject{{"data", QJsonArray{}}});
    }

    // Loads the root view and shows it at the given width and theme. False means that the
    // component did not load, its root is no item, the window was not exposed or no page stack was
    // found.
    bool open(int windowWidth, bool dark)
    {
        width = windowWidth;
        mode = dark ? u"dark"_s : u"light"_s;
        app = std::make_unique<AppRoot>(session.platform.services);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        engine.setOutputWarningsToStandardError(false);
        // Connected before the component is created, so warnings from loading count as well as
        // those from later use. They are collected instead of printed, and each test asserts that
        // the list is empty.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list)
                warnings << warning.toString();
        });
        window.resize(width, 800);
        QQmlComponent root(&engine, QUrl(u"qrc:/qt/qml/Tavelin/Main.qml"_s));
        if (!root.isReady())
            return false;
        object.reset(root.createWithInitialProperties({{u"app"_s, QVariant::fromValue(app.get())}}));
        rootItem = qobject_cast<QQuickItem*>(object.get());
        if (!rootItem)
            return false;
        app->attachTheme(engine);
        theme = engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
        theme->setMode(dark ? 2 : 1);
        // Sets the visual parent, without which nothing is drawn. Ownership stays with object.
        rootItem->setParentItem(window.contentItem());
        // The root is sized by hand because no layout or anchor ties it to the window.
        rootItem->setSize(QSizeF(width, 800));
        window.show();
        view = rootItem->findChild<PageStackView*>();
        return QTest::qWaitForWindowExposed(&window) && view;
    }

    ~Window()
    {
        // Runs before any member is destroyed, so the engine and its theme singleton still exist.
        // theme is null when open() gave up early.
        if (theme)
            theme->setMode(0);
    }

    // Replaces the whole stack with one page and returns that page's state. The result is null if
    // the stack does not settle within five seconds or if the page carries a state of another
    // type.
    template <typename State>
    State* show(Route route)
    {
        app->navigator()->replaceAll(std::move(route));
        // Both conditions are needed: the stack must be idle and must have a page before
        // currentItem() is read below.
        if (!QTest::qWaitFor([&] { return !view->busy() && view->currentItem(); }, 5000))
            return nullptr;
        return view->currentItem()->property("screenState").value<State*>();
    }

    // Shows the reading page for a record and switches it to the attendance tab. left is the last
    // route argument and stands for a reader who has left the group.
    ReadingDetailScreenState* detail(const QVariantMap& record, bool left = false)
    {
        auto* state = show<ReadingDetailScreenState>(routes::to(ReadingDetailArgs{
            ReadingItem::create(record), u" : Minggu, 4 Januari 2026"_s, u"Hari ke-4"_s, u"7"_s, false, u"🌿"_s,
            left}));
        if (!state)
            return nullptr;
        // The attendance tab: the last one.
        const QList<QQuickItem*> bars = view->currentItem()->findChildren<QQuickItem*>();
        for (QQuickItem* item : bars) {
            // The tab bar is recognised by its class name, which avoids a private Qt header. Index
            // 2 is the third tab, so adding or moving a tab means changing this number.
            if (item->inherits("QQuickTabBar"))
                item->setProperty("currentIndex", 2);
        }
        QTest::qWait(50);
        return state;
    }

    // Starts at the window's content item and not at rootItem, because dialogs and sheets are
    // drawn in an overlay beside the root view.
    QQuickItem* find(const QString& name) const
    {
        if (QQuickItem* item = findItem(window.contentItem(), name))
            return item;
        return nullptr;
    }

    // Scene coordinates equal window coordinates here, which is what the simulated mouse expects.
    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // The item must not be null, since centreOf() reads its size. The press goes to whatever lies
    // on top at that point, so a moving or covered item has to settle first.
    void click(QQuickItem* item) { QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item)); }

    // Does nothing unless the variable is set. File names join state, width and theme, as in
    // attendance_ask_900_dark.png.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(350); // dialogs and sheets finish their entry
        QDir().mkpath(dir);
        window.grabWindow().save(QDir(dir).filePath(u"%1_%2_%3.png"_s.arg(name).arg(width).arg(mode)));
    }
};

} // namespace

class AttendancePagesTest : public QObject
{
    Q_OBJECT

private slots:
    // The style has to be chosen before the first QML that imports Qt Quick Controls is loaded;
    // later calls have no effect.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }

    void pages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        // Two widths times two themes give four rows.
        for (const int width : {900, 1300}) {
            QTest::addRow("%d light", width) << width << false;
            QTest::addRow("%d dark", width) << width << true;
        }
    }

    // One window walks through all the states in turn. Each detail() or show() replaces the stack,
    // but the server's request log and the warnings carry on from step to step, so the order of
    // the steps matters to the counts.
    void pages()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        Window w;
        QVERIFY(w.open(width, dark));

        // The question; "Beritahu Grup" asks first, Escape says no.
        ReadingDetailScreenState* state = w.detail(dayRecord({}));
        QVERIFY(state);
        QQuickItem* button = w.find(u"notifyButton"_s);
        QVERIFY(button);
        w.shoot(u"attendance_ask"_s);
        w.click(button);
        QVERIFY(state->confirmDialog()->isOpen());
        w.shoot(u"attendance_confirm"_s);
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QTRY_VERIFY(!state->confirmDialog()->isOpen());
        // Refusing must send nothing. The count of one further down relies on this zero.
        QCOMPARE(w.session.server.requestsTo(u"/api/v1/readings/attendances"_s).size(), 0);

        // Two opened readings outstanding: the sheet, ticked by mouse.
        state = w.detail(dayRecord({pendingEntry(22, true), pendingEntry(23, true)}));
        QVERIFY(state);
        w.click(w.find(u"notifyButton"_s));
        QTRY_VERIFY(state->susulanSheet()->host()->isOpen());
        // Lets the sheet finish rising, so that the positions clicked below are final.
        QTest::qWait(300);
        w.shoot(u"susulan_sheet"_s);
        // The confirm button must stay hidden until every row is ticked.
        QVERIFY(!w.find(u"confirmButton"_s));
        // Three ticks for two outstanding entries: the sheet is expected to list one more row than
        // pending_before holds.
        for (int i = 0; i < 3; ++i) {
            QQuickItem* tick = w.find(u"tick%1"_s.arg(i));
            QVERIFY(tick);
            w.click(tick);
        }
        QTRY_VERIFY(state->susulanSheet()->allChecked());
        QQuickItem* confirm = w.find(u"confirmButton"_s);
        QVERIFY(confirm);
        w.shoot(u"susulan_sheet_ticked"_s);
        w.click(confirm);
        QTRY_VERIFY(state->isAttended());
        // One request covers all three ticks.
        QCOMPARE(w.session.server.requestsTo(u"/api/v1/readings/attendances"_s).size(), 1);
        w.shoot(u"attendance_thanked"_s);

        // A reading not opened yet offers "Buka Menu".
        state = w.detail(dayRecord({pendingEntry(23, false)}));
        QVERIFY(state);
        w.click(w.find(u"notifyButton"_s));
        QTRY_VERIFY(state->susulanSheet()->host()->isOpen());
        QTest::qWait(300);
        // An unopened reading must show no tick, so it cannot be confirmed before it has been
        // opened.
        QVERIFY(!w.find(u"tick0"_s));
        QQuickItem* openMenu = w.find(u"open0"_s);
        QVERIFY(openMenu);
        w.shoot(u"susulan_sheet_unopened"_s);
        w.click(openMenu);
        QTRY_VERIFY(!state->susulanSheet()->host()->isOpen());

        // Three outstanding: the read-first dialog.
        state = w.detail(dayRecord({pendingEntry(22, true), pendingEntry(23, true), pendingEntry(24, true)}));
        // Two outstanding entries led to the sheet; with three the same button must lead to the
        // dialog instead.
        QVERIFY(state);
        w.click(w.find(u"notifyButton"_s));
        QTRY_VERIFY(state->readFirstOpen());
        QQuickItem* readFirst = w.find(u"readFirstButton"_s);
        // The macro evaluates its expression again until it holds, so the assignment inside it
        // repeats the lookup and leaves the found button in readFirst.
        QTRY_VERIFY((readFirst = w.find(u"readFirstButton"_s)));
        w.shoot(u"read_first_dialog"_s);
        w.click(readFirst);
        QTRY_VERIFY(!state->readFirstOpen());

        // After leaving the group.
        QVERIFY(w.detail(dayRecord({}, true), true));
        QVERIFY(!w.find(u"notifyButton"_s));
        w.shoot(u"attendance_left_attended"_s);
        QVERIFY(w.detail(dayRecord({}), true));
        QVERIFY(!w.find(u"notifyButton"_s));
        w.shoot(u"attendance_left"_s);

        // The completion page, without and with the last reading.
        auto* khatam = w.show<KhatamScreenState>(routes::to(KhatamArgs{u"Grup Pagi"_s, std::nullopt, 1}));
        QVERIFY(khatam);
        QVERIFY(!w.find(u"lastReadingBox"_s));
        khatam = w.show<KhatamScreenState>(routes::to(KhatamArgs{u"Grup Pagi"_s, u"Wahyu 22:1-21"_s, 2}));
        QVERIFY(khatam);
        QVERIFY(w.find(u"lastReadingBox"_s));
        QCOMPARE(w.find(u"countText"_s)->property("text").toString(), u"Khatam ke-2"_s);
        w.shoot(u"khatam"_s);
        // Covers every step above, since the list is never cleared.
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // "Pengaturan" in the reading tab's menu shows the reader settings
    // dialog; "Simpan" stores the edits and the passage follows them.
    void theReadingMenuOpensTheReaderSettings()
    {
        Window w;
        QVERIFY(w.open(900, false));
        ReadingDetailScreenState* state = w.detail(dayRecord({}));
        QVERIFY(state);
        // The starting mode is checked so that the list mode found after saving proves a change.
        QVERIFY(!state->listMode());
        QQuickItem* menuButton = w.find(u"readingMenuButton"_s);
        QVERIFY(menuButton);
        w.click(menuButton);
        QQuickItem* settingsItem = nullptr;
        QTRY_VERIFY((settingsItem = w.find(u"readingSettingsItem"_s)));
        QTest::qWait(250); // the menu's entry
        w.click(settingsItem);
        QTRY_VERIFY(state->settingsDialog()->isOpen());
        QQuickItem* save = nullptr;
        QTRY_VERIFY((save = w.find(u"readerSettingsSave"_s)));
        // Chosen through the dialog's C++ side; only the save itself goes through the mouse.
        state->settingsDialog()->chooseMode(u"list"_s);
        w.shoot(u"reader_settings"_s);
        QTest::qWait(250);
        w.click(save);
        QTRY_VERIFY(!state->settingsDialog()->isOpen());
        // Checked without a retry: the new mode must already apply once the dialog is closed.
        QVERIFY(state->listMode());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // The completion page, pushed over the reading, closes by its button and
    // by Escape, back to the page below.
    void theCompletionPageClosesByItsButtonAndByEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("button") << false;
        QTest::newRow("escape") << true;
    }

    void theCompletionPageClosesByItsButtonAndByEscape()
    {
        QFETCH(bool, escape);
        Window w;
        QVERIFY(w.open(900, false));
        QVERIFY(w.detail(dayRecord({})));
        // Gives null during a page transition, so the retries below wait for the page that finally
        // stands on top.
        const auto stateOnTop = [&w] { return w.view->busy() ? nullptr : w.view->currentItem(); };
        // Pushed rather than shown with replaceAll, so the reading page stays underneath as the
        // one to return to.
        auto closing = w.app->navigator()->push(routes::to(KhatamArgs{u"Grup Pagi"_s, std::nullopt, 1}));
        QTRY_VERIFY(stateOnTop() && stateOnTop()->property("screenState").value<KhatamScreenState*>());
        // Key events need an active window, and being exposed does not guarantee that.
        w.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        if (escape)
            QTest::keyClick(&w.window, Qt::Key_Escape);
        else
            w.click(w.find(u"closeButton"_s));
        // The type of the state tells which page is on top; finding the reading's state proves
        // that the completion page was popped.
        QTRY_VERIFY(stateOnTop() && stateOnTop()->property("screenState").value<ReadingDetailScreenState*>());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(AttendancePagesTest)
#include "tst_attendance_pages.moc"
