// The bottom sheet, confirmation dialog, chips, pull-to-refresh, expandable
// card and radio list offscreen over their C++ sides: what an awaiting
// state gets back for each way out, the keyboard, and one pull running the
// action once. With TAVELIN_SHOT_DIR set, one picture per control and theme.
#include "core/config/app_env.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_object.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/pull_to_refresh_controller.h"
#include "fakes.h"
#include "main/app_root.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QCoro/QCoroSignal>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <map>

namespace {

// One page holding every control. shown picks what is visible: "refresh" the list, "controls" the
// chips, radios and first card, "radio-list" and "expandable-card" that control alone, any other
// value just the chips. The handlers append to chipEvents, radioChoices and cardToggles and change
// nothing else, so a test can see that a control leaves its owner's values alone. The sheet and
// the dialog stand outside this switch and open through their hosts.
const char* harnessQml = R"qml(
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

Pane {
    id: root
    property BottomSheetHost sheets
    property ConfirmDialogHost confirm
    property PullToRefreshController refresher
    property string shown: "refresh"
    property var chipEvents: []
    property string size: "kecil"
    property var radioChoices: []
    property var cardToggles: []
    padding: 0
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        visible: root.shown === "refresh"
        model: 30
        delegate: ItemDelegate {
            required property int index
            width: ListView.view.width
            text: "Bacaan hari ke-" + (index + 1)
        }
    }
    PullToRefresh {
        anchors.fill: list
        visible: list.visible
        flickable: list
        controller: root.refresher
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16
        visible: root.shown !== "refresh"

        ChipRow {
            objectName: "wrappingChips"
            visible: root.shown !== "radio-list" && root.shown !== "expandable-card"
            Layout.fillWidth: true
            ChoiceChip { objectName: "chipSemua"; text: "Semua"; selected: true; onClicked: root.chipEvents.push("Semua") }
            ChoiceChip { objectName: "chipAktif"; text: "Aktif"; onClicked: root.chipEvents.push("Aktif") }
            FilterChip { text: "Admin"; selected: true }
            ChoiceChip { objectName: "chipScope"; text: "Grup saya"; removable: true; onRemoveRequested: root.chipEvents.push("hapus") }
            FilterChip { text: "Diarsipkan"; removable: true }
        }
        ChipRow {
            objectName: "scrollingChips"
            visible: root.shown !== "radio-list" && root.shown !== "expandable-card"
            Layout.fillWidth: true
            scrolling: true
            Repeater {
                model: 12
                ChoiceChip { required property int index; text: "Pilihan " + (index + 1); selected: index === 0 }
            }
        }
        RadioList {
            objectName: "radios"
            visible: root.shown === "controls" || root.shown === "radio-list"
            Layout.fillWidth: true
            accessibleName: "Ukuran Kartu Menu Bacaan"
            options: [{label: "Kecil (Default)", value: "kecil"}, {label: "Sedang", value: "sedang"}, {label: "Besar", value: "besar"}]
            selectedValue: root.size
            onChosen: (value) => root.radioChoices.push(value)
        }
        ExpandableCard {
            objectName: "card"
            visible: root.shown === "controls" || root.shown === "expandable-card"
            Layout.fillWidth: true
            title: "Grup Pagi"
            subtitle: "Grup ini • Mulai 2026-01-05 • 42 dibaca"
            initiallyExpanded: true
            borderColor: Theme.primary
            onToggled: (expanded) => root.cardToggles.push(expanded)
            Label { objectName: "cardContent"; width: parent.width; text: "Belum ada bacaan."; wrapMode: Text.Wrap }
        }
        ExpandableCard {
            visible: root.shown === "expandable-card"
            Layout.fillWidth: true
            title: "Grup Malam"
            subtitle: "Mulai 2025-11-02 • 17 dibaca"
        }
        Item { Layout.fillHeight: true }
    }

    BottomSheet {
        objectName: "sheet"
        host: root.sheets
        name: "filter"
        accessibleName: "Filter grup"
        ColumnLayout {
            width: parent.width
            spacing: 12
            Label { Layout.leftMargin: 24; text: "Filter grup"; font.bold: true; font.pixelSize: 18 }
            ChipRow {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                ChoiceChip { objectName: "sheetChip"; text: "Semua"; selected: true }
                ChoiceChip { text: "Aktif" }
            }
            TextField { objectName: "sheetField"; Layout.fillWidth: true; Layout.leftMargin: 24; Layout.rightMargin: 24; placeholderText: "Cari grup" }
            Button { objectName: "sheetApply"; Layout.alignment: Qt.AlignRight; Layout.rightMargin: 24; Layout.bottomMargin: 16; text: "Terapkan"; onClicked: root.sheets.finish("aktif") }
        }
    }
    ConfirmDialog {
        objectName: "confirm"
        host: root.confirm
    }
}
)qml";

// Puts the harness page in a 480 by 720 window and gives it C++ hosts that the tests drive
// directly. Members are destroyed in reverse order, so object, the QML tree, goes before the
// window, the hosts it is bound to and the engine. A test starts a task on a host, acts on the
// window by mouse or keys, then checks the task's outcome.
struct Harness
{
    Harness()
    {
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setOutputWarningsToStandardError(false);
        // Connected before the page is created, so warnings from its first bindings are collected
        // too. Each test ends by asserting that the list is empty.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list)
                warnings << warning.toString();
        });
        QQmlComponent component(&engine);
        // The source comes from the string; the URL only names it in messages and serves as the
        // base for relative paths.
        component.setData(harnessQml, QUrl(QStringLiteral("qrc:/harness/Harness.qml")));
        // A constructor cannot fail a test through QVERIFY, so a page that does not compile ends
        // the run with the QML error text.
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        // The hosts are set at creation, so bindings that read them never see null. They remain
        // owned by this struct.
        object.reset(component.createWithInitialProperties({
            {QStringLiteral("sheets"), QVariant::fromValue(static_cast<QObject*>(&sheets))},
            {QStringLiteral("confirm"), QVariant::fromValue(static_cast<QObject*>(&confirm))},
            {QStringLiteral("refresher"), QVariant::fromValue(static_cast<QObject*>(&refresher))},
        }));
        root = qobject_cast<QQuickItem*>(object.get());
        // Only the visual parent changes; object still owns the page.
        root->setParentItem(window.contentItem());
        window.resize(480, 720);
        // The root does not follow the window by itself, so whoever resizes the window must also
        // resize the root. The tests rely on these numbers, for instance 720 as the bottom edge.
        root->setSize(QSizeF(480, 720));
        window.show();
        theme = engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
    }
    // The destructor body runs before the members go, while the engine still holds the theme.
    ~Harness() { theme->setMode(0); }

    // Looks by object name under the page first, then under the window's content item for what is
    // parented there. Unlike a search by visible items it also returns hidden ones, so tests check
    // visibility themselves. The sheet and the dialog are fetched as plain QObject and read
    // through their properties.
    template <typename T = QQuickItem>
    T* find(const char* name) const
    {
        if (auto* item = root->findChild<T*>(QLatin1String(name)))
            return item;
        return window.contentItem()->findChild<T*>(QLatin1String(name));
    }
    QQuickItem* sheetItem(const char* name) const { return find(name); }
    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Climbs the visual parents from the focused item. The outer item itself counts as inside, and
    // with no focused item the answer is false.
    bool focusInside(QQuickItem* outer) const
    {
        for (QQuickItem* item = window.activeFocusItem(); item; item = item->parentItem()) {
            if (item == outer)
                return true;
        }
        return false;
    }
    // Without the variable this returns at once, so ordinary runs skip the wait. With it, the wait
    // lets transitions finish before the window is grabbed.
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(450);
        QDir().mkpath(dir);
        window.grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    TestPlatform platform;
    AppRoot app{platform.services};
    QQmlEngine engine;
    QStringList warnings;
    BottomSheetHost sheets;
    ConfirmDialogHost confirm;
    PullToRefreshController refresher;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    // Points at the same object that the unique_ptr above owns.
    QQuickItem* root = nullptr;
    AppThemeObject* theme = nullptr;
};

// Presses, moves in equal steps 16 ms apart and releases, so the controls see a gradual movement
// and not one jump. The offset is multiplied before it is divided, so rounding does not add up:
// from y 100 to 500 in 12 steps the first move goes to 133 and the last exactly to 500.
void drag(QWindow* window, QPoint from, QPoint to, int steps = 12)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QTest::mouseMove(window, at, 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to, 16);
}

// An action the test ends by hand.
class Gate : public QObject
{
    Q_OBJECT
public:
    // Counts runs that have started, finished or not, which is what shows a second start while the
    // first is still waiting.
    int runs = 0;
    // Counts first, then suspends until opened() is emitted. An emission before the wait begins is
    // not remembered.
    QCoro::Task<> run()
    {
        ++runs;
        co_await qCoro(this, &Gate::opened);
    }
    // Ends every run waiting at that moment. The flush comes after the signal because callers go
    // straight on, for instance with the key that starts the next run, without waiting for the
    // event loop themselves.
    void open()
    {
        emit opened();
        flushQueuedCalls();
    }
signals:
    void opened();
};

} // namespace

class BottomSheetControlsTest : public QObject
{
    Q_OBJECT
private slots:
    // Must come before the first Harness, since the style is fixed once Qt Quick Controls has been
    // loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // An invalid QVariant is the answer expected from each way of dismissing the sheet; only
    // finishing from its content returns a value.
    void sheetAnswersItsState_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("chosen in its content") << "apply" << QVariant(QStringLiteral("aktif"));
        QTest::newRow("Escape") << "escape" << QVariant();
        QTest::newRow("tap outside") << "outside" << QVariant();
        QTest::newRow("dragged down by its handle") << "drag" << QVariant();
    }

    // All four ways share the same checks on size, position and focus; they differ just in the
    // step that closes the sheet. Afterwards the sheet is presented once more to show that closing
    // left nothing behind.
    void sheetAnswersItsState()
    {
        QFETCH(QString, way);
        QFETCH(QVariant, expected);
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // present() stays unfinished while the sheet is open, so it runs as a task whose outcome
        // is read later.
        auto outcome = startTask(h.sheets.present(QStringLiteral("filter")));
        auto* sheet = h.find<QObject>("sheet");
        QVERIFY(sheet);
        // opened turns true only when the entry transition has ended, so the positions measured
        // below are final.
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* handle = h.find("sheetHandle");
        QVERIFY(handle);
        QCOMPARE(QSizeF(handle->width(), handle->height()), QSizeF(40, 4));
        // Sized by its content, standing on the window's bottom edge.
        const double height = sheet->property("height").toDouble();
        QVERIFY2(height > 100 && height < 500, qPrintable(QString::number(height)));
        // Top plus height must meet the window's height of 720.
        QCOMPARE(sheet->property("y").toDouble() + height, 720.0);
        // Or fixed at a share of the window.
        sheet->setProperty("heightShare", 0.5);
        QCOMPARE(sheet->property("height").toDouble(), 360.0);
        QCOMPARE(sheet->property("y").toDouble(), 360.0);
        // Zero goes back to sizing by content, so the height measured first must return.
        sheet->setProperty("heightShare", 0.0);
        QCOMPARE(sheet->property("height").toDouble(), height);

        // Focus goes into the content, and Tab walks it without leaving it.
        auto* content = h.find("sheetField")->parentItem();
        QVERIFY(h.focusInside(content));
        QList<QQuickItem*> reached;
        // The content has two chips, a field and a button, so six steps go past the last one and
        // must wrap round inside the sheet. Focus is checked before each key press, and the items
        // are kept for the check that follows.
        for (int i = 0; i < 6; ++i) {
            reached << h.window.activeFocusItem();
            QVERIFY(h.focusInside(content));
            QTest::keyClick(&h.window, Qt::Key_Tab);
        }
        // Staying inside is not enough: focus stuck on one item would pass the loop, so the chip
        // and the button must both have been reached.
        for (const char* name : {"sheetChip", "sheetApply"})
            QVERIFY2(reached.contains(h.find(name)), name);

        if (way == "apply") {
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(h.find("sheetApply")));
        } else if (way == "escape") {
            QTest::keyClick(&h.window, Qt::Key_Escape);
        } else if (way == "outside") {
            // The sheet is less than 500 high, so its top lies below y 220 and this point near the
            // upper edge is certain to be outside.
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, QPoint(240, 20));
        } else {
            // A short drag puts it back; a long one dismisses it.
            drag(&h.window, h.centreOf(handle), h.centreOf(handle) + QPoint(0, 30));
            // Waits for the sheet to settle back after 30 pixels, because the second drag takes
            // its starting point from the handle's position.
            QTRY_COMPARE(sheet->property("y").toDouble() + height, 720.0);
            QVERIFY(h.sheets.isOpen());
            // 200 pixels is far enough to dismiss, where 30 was not.
            drag(&h.window, h.centreOf(handle), h.centreOf(handle) + QPoint(0, 200));
        }
        QTRY_VERIFY(outcome->done);
        // Compares the QVariant as a whole, so a dismissal must give an invalid value and not an
        // empty string.
        QCOMPARE(outcome->value.value(), expected);
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // Presented again, it rises back onto the bottom edge.
        auto again = startTask(h.sheets.present(QStringLiteral("filter")));
        // Matters most after the drag, which moved the sheet: the second entry must end at the
        // bottom edge again.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_COMPARE(sheet->property("y").toDouble() + height, 720.0);
        QTest::keyClick(&h.window, Qt::Key_Escape);
        // The second task is ended too, so no call is left waiting on the host when the harness
        // goes.
        QTRY_VERIFY(again->done);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // An item of the content that takes the keyboard while the sheet is
    // still rising (a key typed at once) keeps it when the sheet stands.
    void focusTakenDuringTheEntryStays()
    {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        auto outcome = startTask(h.sheets.present(QStringLiteral("filter")));
        auto* sheet = h.find<QObject>("sheet");
        QVERIFY(sheet);
        // Visible but not yet opened means that the entry is still running, the moment this test
        // needs. The next line makes sure it was not missed.
        QTRY_VERIFY(sheet->property("visible").toBool());
        QVERIFY(!sheet->property("opened").toBool());
        QQuickItem* field = h.find("sheetField");
        // Takes the focus in mid-entry, before the sheet has had its chance to place it.
        field->forceActiveFocus();
        QTRY_VERIFY(sheet->property("opened").toBool());
        // Gives a late focus change time to happen, so that it would be caught by the comparison.
        QTest::qWait(50);
        QCOMPARE(h.window.activeFocusItem(), field);
        QTest::keyClick(&h.window, Qt::Key_Escape);
        QTRY_VERIFY(outcome->done);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // outsideCloses is part of the request and expected is the answer. The Escape row turns
    // outside taps off, which shows that Escape still answers where they do not. The last row
    // expects false because the test itself ends that dialog with Escape.
    void confirmDialogAnswersItsState_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("outsideCloses");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Enter confirms") << "enter" << true << true;
        QTest::newRow("the confirm button") << "confirm" << true << true;
        QTest::newRow("Batal") << "cancel" << true << false;
        QTest::newRow("Enter on Batal") << "tab enter" << true << false;
        QTest::newRow("Escape") << "escape" << false << false;
        QTest::newRow("tap outside") << "outside" << true << false;
        QTest::newRow("tap outside where it may not close") << "outside" << false << false;
    }

    // Each row opens the same dialog, checks its labels, focus and colour, answers in its own way
    // and then meets the shared checks at the end.
    void confirmDialogAnswersItsState()
    {
        QFETCH(QString, way);
        QFETCH(bool, outsideCloses);
        QFETCH(bool, expected);
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        ConfirmDialogHost::Request request;
        request.title = QStringLiteral("Hapus Stabilo");
        request.text = QStringLiteral("Apakah Anda yakin ingin menghapus stabilo ini?");
        request.confirmLabel = QStringLiteral("Hapus");
        request.tone = ConfirmDialogHost::Tone::Error;
        request.closesOnOutsideTap = outsideCloses;
        auto outcome = startTask(h.confirm.ask(request));
        auto* dialog = h.find<QObject>("confirm");
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* confirmButton = h.find("confirmAccept");
        auto* cancelButton = h.find("confirmCancel");
        QCOMPARE(confirmButton->property("text").toString(), QStringLiteral("Hapus"));
        // The request sets no cancel label, so this is the default one.
        QCOMPARE(cancelButton->property("text").toString(), QStringLiteral("Batal"));
        // Focus starts on the confirm button, which is why Enter alone confirms.
        QVERIFY(confirmButton->hasActiveFocus());
        // Material.background is an attached property and cannot be read with property(), so an
        // expression is evaluated in the button's own context.
        QQmlExpression fill(qmlContext(confirmButton), confirmButton, QStringLiteral("Material.background"));
        QCOMPARE(fill.evaluate().value<QColor>(), h.theme->error());

        if (way == "enter") {
            QTest::keyClick(&h.window, Qt::Key_Return);
        } else if (way == "confirm") {
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(confirmButton));
        } else if (way == "cancel") {
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(cancelButton));
        } else if (way == "tab enter") {
            // One step back from the confirm button must land on the cancel button, where Enter
            // then has to refuse.
            QTest::keyClick(&h.window, Qt::Key_Backtab);
            QVERIFY(cancelButton->hasActiveFocus());
            QTest::keyClick(&h.window, Qt::Key_Return);
        } else if (way == "escape") {
            QTest::keyClick(&h.window, Qt::Key_Escape);
        } else {
            // A point in the window's corner, away from the dialog.
            QTest::mouseClick(&h.window, Qt::LeftButton, {}, QPoint(20, 20));
            // When the tap may not close the dialog, the pause gives a wrong answer time to
            // arrive. The dialog must still be there, and Escape then ends the task so that the
            // checks below apply to this row as well.
            if (!outsideCloses) {
                QTest::qWait(100);
                QVERIFY(!outcome->done);
                QVERIFY(dialog->property("visible").toBool());
                QTest::keyClick(&h.window, Qt::Key_Escape);
            }
        }
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value.value(), expected);
        // The outcome can be ready before the exit transition ends, so the disappearance is waited
        // for separately.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // The filled confirm button draws its label in its tone's on-colour:
    // every tone, both themes, with the keyboard focus on it or elsewhere.
    void confirmLabelTakesTheToneOnColour_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focused");
        const QList<std::pair<const char*, ConfirmDialogHost::Tone>> tones{
            {"primary", ConfirmDialogHost::Tone::Primary},
            {"error", ConfirmDialogHost::Tone::Error},
            {"brand", ConfirmDialogHost::Tone::Brand},
            {"success", ConfirmDialogHost::Tone::Success}};
        // Four tones, two themes and two focus states make 16 rows with names such as
        // error-dark-unfocused. The name also becomes part of the picture's file name. The tone
        // travels as an int and is cast back in the test.
        for (const auto& [name, tone] : tones) {
            for (const bool dark : {false, true}) {
                for (const bool focused : {true, false}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1-%2-%3")
                                                 .arg(QLatin1String(name), dark ? "dark" : "light",
                                                      focused ? "focused" : "unfocused")))
                        << int(tone) << dark << focused;
                }
            }
        }
    }
    void confirmLabelTakesTheToneOnColour()
    {
        QFETCH(int, tone);
        QFETCH(bool, dark);
        QFETCH(bool, focused);
        Harness h;
        // Set before the dialog is asked for, so it opens in the theme under test.
        h.theme->setMode(dark ? 2 : 1);
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        ConfirmDialogHost::Request request;
        request.title = QStringLiteral("Konfirmasi");
        request.text = QStringLiteral("Tandai bacaan ini sudah selesai?");
        request.confirmLabel = QStringLiteral("Ya, Beritahu Grup");
        request.tone = ConfirmDialogHost::Tone(tone);
        auto outcome = startTask(h.confirm.ask(request));
        auto* dialog = h.find<QObject>("confirm");
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* confirmButton = h.find("confirmAccept");
        QTRY_VERIFY(confirmButton->hasActiveFocus());
        // The dialog opens with its confirm button focused, so the unfocused rows move the focus
        // to the cancel button first.
        if (!focused) {
            QTest::keyClick(&h.window, Qt::Key_Backtab);
            QTRY_VERIFY(h.find("confirmCancel")->hasActiveFocus());
        }
        // Success has no on-colour in the scheme: white on the light theme's
        // dark green, the surface on the dark theme's light green.
        const AppThemeObject& t = *h.theme;
        // Waits until the theme object gives the surface of the requested theme. The colours read
        // next would otherwise risk belonging to the other one.
        QTRY_COMPARE(t.surface(), dark ? AppTheme::dark().scheme.surface : AppTheme::light().scheme.surface);
        // Pairs each tone's fill with the colour its label must have. Adding a tone to the rows
        // means adding it here, because at() throws on a missing key.
        const std::map<ConfirmDialogHost::Tone, std::pair<QColor, QColor>> colours{
            {ConfirmDialogHost::Tone::Primary, {t.primary(), t.onPrimary()}},
            {ConfirmDialogHost::Tone::Error, {t.error(), t.onError()}},
            {ConfirmDialogHost::Tone::Brand, {t.brand(), t.onBrand()}},
            {ConfirmDialogHost::Tone::Success, {t.success(), dark ? t.surface() : QColor(Qt::white)}}};
        const auto [fill, on] = colours.at(request.tone);
        QQmlExpression background(qmlContext(confirmButton), confirmButton, QStringLiteral("Material.background"));
        QCOMPARE(background.evaluate().value<QColor>(), fill);
        // The label is the button's contentItem, and its actual colour is compared, not the colour
        // the button was asked to use.
        auto* label = confirmButton->property("contentItem").value<QQuickItem*>();
        QVERIFY(label);
        QCOMPARE(label->property("color").value<QColor>(), on);
        // Guards against a theme in which both colours are equal: the comparisons above would pass
        // and the label could not be read.
        QVERIFY(on != fill);
        h.shoot(QStringLiteral("confirm-label-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Answered from C++, since the way of closing is not under test here; the waiting task
        // still has to finish.
        h.confirm.answer(false);
        QTRY_VERIFY(outcome->done);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // Goes through a short pull, a full pull, attempts during a run, both shortcuts and the
    // disabled state. The counts build on each other, so a step added in between shifts all those
    // after it.
    void pullingTheListRunsTheActionOncePerPull()
    {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // Shortcuts answer in the active window only (offscreen every shown
        // window is active; under a bare X server it must be asked for).
        h.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        // Declared after the harness and therefore destroyed before it. Each run has to be ended
        // with open() before the test returns, since it waits on this object.
        Gate gate;
        h.refresher.setAction([&gate] { return gate.run(); });
        auto* list = h.find("list");
        auto* indicator = h.find("refreshIndicator");
        QVERIFY(!indicator->isVisible());

        // A pull that stops short runs nothing.
        drag(&h.window, QPoint(240, 100), QPoint(240, 160));
        // A pause and not a retry, because the point is that nothing happens: the 60 pixel pull
        // must leave the count at 0.
        QTest::qWait(300);
        QCOMPARE(gate.runs, 0);

        // 400 pixels is well past the distance that starts the action.
        drag(&h.window, QPoint(240, 100), QPoint(240, 500));
        // The gate now holds the run open, so the refreshing state lasts until the test ends it.
        QTRY_COMPARE(gate.runs, 1);
        QVERIFY(h.refresher.isRefreshing());
        QVERIFY(indicator->isVisible());
        // While it runs, neither another pull nor the keys start it again.
        drag(&h.window, QPoint(240, 100), QPoint(240, 500));
        // Gives the list the focus so that F5 would count; the key has to be ignored because of
        // the run in progress and for no other reason.
        list->forceActiveFocus();
        QTest::keyClick(&h.window, Qt::Key_F5);
        QTest::qWait(300);
        QCOMPARE(gate.runs, 1);
        // Ends the first run. The two waits below make sure that the controller is idle before the
        // shortcuts are tried.
        gate.open();
        QTRY_VERIFY(!h.refresher.isRefreshing());
        QTRY_VERIFY(!indicator->isVisible());

        // F5 and Ctrl+R while the list has focus.
        QTest::keyClick(&h.window, Qt::Key_F5);
        // Compared at once: the key must start the action directly, with no wait for the event
        // loop.
        QCOMPARE(gate.runs, 2);
        gate.open();
        // Works only because open() has already ended the F5 run; a shortcut during a run is
        // ignored, as shown above.
        QTest::keyClick(&h.window, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(gate.runs, 3);
        gate.open();

        // Off: nothing runs it.
        h.refresher.setEnabled(false);
        QTest::keyClick(&h.window, Qt::Key_F5);
        drag(&h.window, QPoint(240, 100), QPoint(240, 500));
        QTest::qWait(300);
        // The same three starts as before: neither the key nor a full pull got through.
        QCOMPARE(gate.runs, 3);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // The harness records what the controls report and does not act on it, so any change of
    // selection seen here would be the control's own doing. The radio list alone gets a new value
    // from the test, to show that its mark follows.
    void chipsRadiosAndCardLeaveTheDecisionToTheirOwner()
    {
        Harness h;
        // "controls" makes the chips, the radio list and the first card visible together.
        h.root->setProperty("shown", QStringLiteral("controls"));
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        auto* aktif = h.find("chipAktif");
        auto* scope = h.find("chipScope");

        // A chip reports the tap and stays as its owner says.
        QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(aktif));
        // The page logged the click but left selected alone, so a true value would mean that the
        // chip had toggled itself.
        QVERIFY(!aktif->property("selected").toBool());
        scope->forceActiveFocus(Qt::TabFocusReason);
        // This chip has no click handler in the page, so Space adds nothing to the log.
        QTest::keyClick(&h.window, Qt::Key_Space);
        // Delete is the keyboard's way to ask for removal; the remove mark clicked next is the
        // mouse's way. Both must report the same event.
        QTest::keyClick(&h.window, Qt::Key_Delete);
        // Looked up under this chip and not in the whole page, because another chip is removable
        // too.
        QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(scope->findChild<QQuickItem*>(QStringLiteral("chipRemove"))));
        // Aktif from the tap, then one removal by key and one by mouse. The chip is still there
        // after the first request, since removing it is up to its owner.
        QCOMPARE(h.root->property("chipEvents").toStringList(), (QStringList{"Aktif", "hapus", "hapus"}));
        // Accessible.name is attached as well, hence the expression. It must be the label alone.
        QQmlExpression accessibleName(qmlContext(scope), scope, QStringLiteral("Accessible.name"));
        QCOMPARE(accessibleName.evaluate().toString(), QStringLiteral("Grup saya"));

        // The wrapping row takes a second line in a narrow window; the
        // scrolling row stays one line and scrolls.
        auto* wrapping = h.find("wrappingChips");
        auto* scrolling = h.find("scrollingChips");
        // Window and root are resized together, as the root does not follow the window.
        h.window.resize(300, 720);
        h.root->setSize(QSizeF(300, 720));
        // One line is 32 pixels high, so two lines take at least 64 and pass the limit of 60,
        // while a single line cannot.
        QTRY_VERIFY(wrapping->implicitHeight() > 60);
        QCOMPARE(scrolling->implicitHeight(), 32.0);
        // Content wider than the row is what leaves something to scroll.
        QVERIFY(scrolling->property("contentWidth").toDouble() > scrolling->width());
        // Back to the first size before the clicks below, which depend on the layout. The first
        // card and the radios move with the chips' height.
        h.root->setSize(QSizeF(480, 720));
        h.window.resize(480, 720);

        // A radio row reports its value; the mark follows the owner's value.
        auto* radios = h.find("radios");
        QList<QQuickItem*> rows;
        // The list's children can include items that are not rows, so the rows are told apart by
        // having a checked property.
        for (QQuickItem* child : radios->childItems()) {
            if (child->property("checked").isValid())
                rows << child;
        }
        QCOMPARE(rows.size(), 3);
        QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(rows[2]));
        QCOMPARE(h.root->property("radioChoices").toStringList(), QStringList{"besar"});
        // The tap reported "besar", but root.size is still "kecil", so the mark must stay on the
        // first row.
        QVERIFY(rows[0]->property("checked").toBool());
        QVERIFY(!rows[2]->property("checked").toBool());
        // Stands for the owner accepting a value: the mark moves to the second row through the
        // binding, without a click.
        h.root->setProperty("size", QStringLiteral("sedang"));
        QVERIFY(rows[1]->property("checked").toBool());
        QVERIFY(!rows[0]->property("checked").toBool());
        rows[0]->forceActiveFocus(Qt::TabFocusReason);
        // Arrow keys move the focus and choose nothing. Two steps down from the first row reach
        // the third, and only Return there adds the second "besar" to the log.
        QTest::keyClick(&h.window, Qt::Key_Down);
        QVERIFY(rows[1]->hasActiveFocus());
        QTest::keyClick(&h.window, Qt::Key_Down);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QCOMPARE(h.root->property("radioChoices").toStringList(), (QStringList{"besar", "besar"}));

        // The card folds and unfolds by tap and by Enter.
        auto* header = h.find("cardHeader");
        auto* content = h.find("cardContent");
        // The card starts unfolded because the page sets initiallyExpanded.
        QVERIFY(content->isVisible());
        QTest::mouseClick(&h.window, Qt::LeftButton, {}, h.centreOf(header));
        // The content may stay visible while the card folds, so this waits.
        QTRY_VERIFY(!content->isVisible());
        header->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QTRY_VERIFY(content->isVisible());
        // One report per change and in order: folded by the tap, unfolded by Enter.
        QCOMPARE(h.root->property("cardToggles").toList(), (QVariantList{false, true}));

        // Tab reaches every chip, radio row and the card's header.
        h.find("chipSemua")->forceActiveFocus(Qt::TabFocusReason);
        QSet<QQuickItem*> reached;
        // With 17 chips, three radio rows and one card header there are at least 21 stops, so 40
        // steps leave room for extra ones such as the remove marks.
        for (int i = 0; i < 40; ++i) {
            reached << h.window.activeFocusItem();
            QTest::keyClick(&h.window, Qt::Key_Tab);
        }
        // The three radio rows, two of the chips and the card header are the ones looked for.
        QList<QQuickItem*> expected = rows;
        expected << aktif << scope << header;
        // Radio rows may have no object name, so the message adds their text to tell which item
        // was missed.
        for (QQuickItem* item : expected)
            QVERIFY2(reached.contains(item), qPrintable(item->objectName() + item->property("text").toString()));
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // Six controls in two themes make 12 rows, and the row name, such as chips-dark, goes into the
    // file name.
    void pictureOfEachControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            for (const char* control : {"bottom-sheet", "confirm-dialog", "chips", "pull-to-refresh", "expandable-card", "radio-list"})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(control, dark ? "dark" : "light"))) << control << dark;
        }
    }

    // Makes pictures and checks just that no warnings came up; how the controls behave is left to
    // the other tests.
    void pictureOfEachControl()
    {
        QFETCH(QString, control);
        QFETCH(bool, dark);
        // Skipped before the harness is built, so a run without pictures costs nothing here.
        if (qEnvironmentVariableIsEmpty("TAVELIN_SHOT_DIR"))
            QSKIP("TAVELIN_SHOT_DIR is not set");
        Harness h;
        h.theme->setMode(dark ? 2 : 1);
        // Only the pull-to-refresh row needs translating; the other names go in as they are.
        // "bottom-sheet", "confirm-dialog" and "chips" match no special case in the page, so they
        // show the chips, with the sheet or the dialog on top where one is opened.
        h.root->setProperty("shown", control == "pull-to-refresh" ? QStringLiteral("refresh") : control);
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        Gate gate;
        h.refresher.setAction([&gate] { return gate.run(); });
        // Declared outside the branches so that the outcomes live until the picture has been
        // taken.
        std::shared_ptr<TaskOutcome<QVariant>> sheet;
        std::shared_ptr<TaskOutcome<bool>> confirm;
        if (control == "bottom-sheet") {
            sheet = startTask(h.sheets.present(QStringLiteral("filter")));
        } else if (control == "confirm-dialog") {
            confirm = startTask(h.confirm.ask({QStringLiteral("Keluar dari grup?"),
                                               QStringLiteral("Riwayat bacaan dan chat Anda tetap tersimpan."),
                                               QStringLiteral("Keluar"), ConfirmDialogHost::Tone::Error}));
        } else if (control == "pull-to-refresh") {
            // Started through the controller instead of a drag. The gate keeps the run unfinished,
            // so the indicator is still showing when the window is grabbed.
            h.refresher.refresh();
        }
        h.shoot(QStringLiteral("widget-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Ends the refresh before the gate is destroyed. In the other rows no run is waiting and
        // the signal reaches nobody.
        gate.open();
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }
};

// The moc file has to follow here, because Gate and the test class both use Q_OBJECT inside this
// source file.
QTEST_MAIN(BottomSheetControlsTest)
#include "tst_bottom_sheet_controls.moc"
