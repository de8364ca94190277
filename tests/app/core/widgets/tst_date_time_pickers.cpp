// The date picker (range, clamping, Indonesian names, keyboard), the date
// field that opens it, and the 24-hour time picker: their states and their
// dialogs offscreen, with their awaited results (chosen, cancelled,
// dismissed). Screenshots in both themes when TAVELIN_SHOT_DIR names a folder.
#include "core/theme/app_theme_object.h"
#include "core/widgets/date_field_state.h"
#include "core/widgets/date_picker_state.h"
#include "core/widgets/time_picker_state.h"
#include "qml_window.h"
#include "task_runner.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using qml_items::accessibleName;

namespace {

// The scene shared by the window tests: two date fields and both dialogs, each found by its
// objectName, so a renamed object here breaks the lookups below. The Material colours are bound to
// Theme and not fixed, which lets the light and dark rows run on the same QML.
const char* harnessQml = R"(
import QtQuick
import QtQuick.Controls.Material
import Tavelin

Pane {
    width: 460
    height: 620
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Theme.bodyFont

    Column {
        spacing: 12
        DateField {
            objectName: "dateField"
            width: 320
        }
        DateField {
            objectName: "filledField"
            width: 320
        }
    }
    DatePickerDialog { objectName: "dateDialog" }
    TimePickerDialog { objectName: "timeDialog" }
}
)";

// Each window test builds its own, so dialog state and collected warnings do not carry over from
// one row to the next.
struct PickerWindow
{
    // If the QML does not load, root stays null and construction still finishes, so a test has to
    // check root before it calls named() or open().
    PickerWindow()
    {
        // Must come before setData, because the harness's import lines are resolved when the
        // component is compiled.
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before the component is created, so that warnings from the first evaluation of
        // its bindings are collected too. Tests compare the list with empty at their end.
        QObject::connect(view.engine(), &QQmlEngine::warnings, &view, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list)
                warnings << warning.toString();
        });
        QQmlComponent component(view.engine());
        // The QML comes from the string above; the URL only gives it a name for messages and a
        // base for relative paths.
        component.setData(harnessQml, QUrl(QStringLiteral("qrc:/harness/Pickers.qml")));
        root = qobject_cast<QQuickItem*>(component.create());
        // Printed here because the test's own check of root would only say that it is null, not
        // why.
        if (!root)
            qWarning() << component.errorString();
        // The root item already exists, so the view gets neither a URL nor a component to load and
        // simply shows the item.
        view.setContent(QUrl(), nullptr, root);
        view.show();
    }

    // Searches the whole object tree under the root and gives null for an unknown name. When
    // several objects share a name, search below the right parent instead.
    QObject* named(const char* name) const { return root->findChild<QObject*>(QString::fromLatin1(name)); }
    // The object that QML sees as Theme in this engine, so setMode() acts on what the harness's
    // bindings read.
    AppThemeObject* theme() { return view.engine()->singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme")); }

    // Opens a dialog on the given state and waits until it stands.
    bool open(const char* dialogName, QObject* picker)
    {
        QObject* dialog = named(dialogName);
        // Set before open(), so that the dialog already has its state when it appears.
        dialog->setProperty("picker", QVariant::fromValue(picker));
        QMetaObject::invokeMethod(dialog, "open");
        // A popup's opened turns true only after its enter transition, later than visible. Keys
        // and clicks sent after this wait therefore reach a dialog that has stopped moving. On a
        // timeout the result is false, which the callers check.
        return QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); });
    }

    void shoot(const QString& name)
    {
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty()) {
            // Lets animations and colour changes settle before the grab; without the variable the
            // tests do not pay for this second.
            QTest::qWait(1000);
            view.grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
    }

    QQuickView view;
    QQuickItem* root = nullptr;
    QStringList warnings;
};

// Walks the visual tree, parents before their children and without the top item itself. Items made
// by repeaters and views may have no QObject parent under the root, so findChild could miss them.
QList<QQuickItem*> descendants(QQuickItem* top)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : top->childItems())
        found << child << descendants(child);
    return found;
}

// The calendar cell of a day (month 0 for January) shown in the window.
QQuickItem* cellOf(QQuickView& view, int year, int month, int day)
{
    // Starts at the window's content item and not at the harness root, because an open popup is
    // placed in an overlay beside that root.
    for (QQuickItem* item : descendants(view.contentItem())) {
        // A missing property reads as 0 through toInt(), which would pass for January, hence the
        // isValid() test on month. The visibility test skips a cell for the same day in a part of
        // the calendar that is hidden.
        if (item->isVisible() && item->property("day").toInt() == day && item->property("month").isValid()
            && item->property("month").toInt() == month && item->property("year").toInt() == year)
            return item;
    }
    // Null means that the day is not on display; callers check this before they click.
    return nullptr;
}

void click(QQuickView& view, QQuickItem* item)
{
    // The event goes to the window, so the item's centre is turned into scene coordinates first.
    // It is delivered as a user's click would be: a disabled item does not react.
    QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

// The rules are tested first on the state objects alone, without a window, and then again through
// the dialogs with real mouse and key events.
class DateTimePickersTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before any Qt Quick Controls are loaded, so this runs ahead of
    // the first PickerWindow.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // The initial day is held inside [first, last]; a missing one becomes
    // the first day; the month shown is the highlighted day's.
    void initialDayIsClampedIntoTheRange_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QString>("title");
        QTest::newRow("inside") << QDate(2020, 1, 1) << QDate(2100, 1, 1) << QDate(2026, 1, 5) << QDate(2026, 1, 5) << "Januari 2026";
        QTest::newRow("before the first") << QDate(2020, 1, 1) << QDate(2100, 1, 1) << QDate(2019, 6, 1) << QDate(2020, 1, 1) << "Januari 2020";
        QTest::newRow("after the last") << QDate(2024, 1, 1) << QDate(2100, 1, 1) << QDate(2101, 3, 3) << QDate(2100, 1, 1) << "Januari 2100";
        // An invalid QDate is how a caller says that there is no initial day.
        QTest::newRow("none") << QDate(2026, 2, 1) << QDate(2026, 3, 8) << QDate() << QDate(2026, 2, 1) << "Februari 2026";
        QTest::newRow("on the last") << QDate(2026, 2, 1) << QDate(2026, 3, 8) << QDate(2026, 3, 8) << QDate(2026, 3, 8) << "Maret 2026";
        // With last before first, the first day wins: 9 March lies between the two, yet 10 March
        // is expected.
        QTest::newRow("range upside down") << QDate(2026, 3, 10) << QDate(2026, 3, 8) << QDate(2026, 3, 9) << QDate(2026, 3, 10) << "Maret 2026";
    }
    void initialDayIsClampedIntoTheRange()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, initial);
        QFETCH(QDate, selected);
        QFETCH(QString, title);
        DatePickerState picker(first, last, initial);
        QCOMPARE(picker.selectedDate(), selected);
        QCOMPARE(picker.monthTitle(), title);
        QCOMPARE(picker.shownYear(), selected.year());
        // QDate counts months from 1 and the picker from 0, so March is 3 in the one and 2 in the
        // other.
        QCOMPARE(picker.shownMonth(), selected.month() - 1);
        // The starting day must itself be selectable, also for the upside-down range, where only
        // the first day is left to stand on.
        QVERIFY(picker.isSelectable(selected.year(), selected.month() - 1, selected.day()));
    }

    // Only days of the range can be highlighted, by a click or by the arrow
    // keys' moves, and the months outside the range are not shown.
    void onlyDaysOfTheRangeCanBeChosen()
    {
        DatePickerState picker(QDate(2026, 2, 1), QDate(2026, 3, 8), QDate(2026, 3, 5));
        // Months count from 0 here. 31 January is the day before the range, 1 February and 8 March
        // are its two ends and both belong to it, and 9 March is the day after.
        QVERIFY(!picker.isSelectable(2026, 0, 31));
        QVERIFY(picker.isSelectable(2026, 1, 1));
        QVERIFY(picker.isSelectable(2026, 2, 8));
        QVERIFY(!picker.isSelectable(2026, 2, 9));
        QVERIFY(!picker.isSelectable(2026, 1, 30));  // 30 February

        // A select() outside the range is ignored and leaves 5 March, while moveBy() below goes as
        // far as it can.
        picker.select(2026, 2, 9);
        QCOMPARE(picker.selectedDate(), QDate(2026, 3, 5));
        // 5 March plus 7 would be 12 March, so the move is held at the last day, 8 March.
        picker.moveBy(7);
        QCOMPARE(picker.selectedDate(), QDate(2026, 3, 8));
        picker.moveBy(-6);
        QCOMPARE(picker.selectedDate(), QDate(2026, 3, 2));
        QCOMPARE(picker.shownMonth(), 2);
        // 2 March less 2 days is 28 February, as 2026 is no leap year; the month shown follows the
        // highlighted day.
        picker.moveBy(-2);
        QCOMPARE(picker.selectedDate(), QDate(2026, 2, 28));
        QCOMPARE(picker.shownMonth(), 1);
        // 28 February less 40 days would be 19 January, so the move stops at the first day.
        picker.moveBy(-40);
        QCOMPARE(picker.selectedDate(), QDate(2026, 2, 1));

        // February holds the first day of the range, so there is no earlier month, and
        // showMonth(-1) must leave the title alone. The argument is an offset in months, not a
        // month number.
        QVERIFY(!picker.canShowPrevious());
        picker.showMonth(-1);
        QCOMPARE(picker.monthTitle(), QStringLiteral("Februari 2026"));
        picker.showMonth(1);
        QCOMPARE(picker.monthTitle(), QStringLiteral("Maret 2026"));
        QVERIFY(!picker.canShowNext());
        picker.showMonth(1);
        QCOMPARE(picker.monthTitle(), QStringLiteral("Maret 2026"));
        QCOMPARE(picker.selectedDate(), QDate(2026, 2, 1));  // showing a month leaves the day
    }

    void daysReadInIndonesian_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("monday") << QDate(2026, 1, 5) << "Senin, 5 Januari 2026";
        QTest::newRow("saturday") << QDate(2024, 8, 10) << "Sabtu, 10 Agustus 2024";
        QTest::newRow("sunday") << QDate(2025, 12, 28) << "Minggu, 28 Desember 2025";
        // An invalid date gives an empty text, not a placeholder.
        QTest::newRow("none") << QDate() << "";
    }
    void daysReadInIndonesian()
    {
        QFETCH(QDate, day);
        QFETCH(QString, text);
        // Called without a picker. The same wording is expected later in the dialog's heading, in
        // the names of its cells and in the date field.
        QCOMPARE(DatePickerState::longForm(day), text);
    }

    // The awaited result: the highlighted day when confirmed, none when
    // cancelled or when the picker goes away unanswered; only the first
    // ending counts.
    void dateResultIsTheChosenDayOrNone_data()
    {
        // The ending is a list of steps separated by spaces, run in order; every step but
        // "destroy" is the name of a method of the picker.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("confirmed") << "accept" << QDate(2026, 1, 6);
        QTest::newRow("cancelled") << "cancel" << QDate();
        QTest::newRow("dismissed") << "destroy" << QDate();
        QTest::newRow("confirmed, then cancelled") << "accept cancel" << QDate(2026, 1, 6);
    }
    void dateResultIsTheChosenDayOrNone()
    {
        QFETCH(QString, ending);
        QFETCH(QDate, expected);
        // On the heap, so that the "destroy" row can delete it while its result is still awaited.
        auto* picker = new DatePickerState(QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2026, 1, 5));
        // Moves from 5 to 6 January, so a picker that merely returned its initial day would fail
        // the confirmed rows.
        picker->moveBy(1);
        auto waiting = picker->result();
        for (const QString& step : ending.split(u' ')) {
            // The other steps are looked up by name at run time, so accept and cancel must stay
            // slots or invokable methods under these names.
            if (step == u"destroy")
                delete picker;
            else
                QMetaObject::invokeMethod(picker, step.toLatin1().constData());
        }
        // Run only after the ending, in one row after the picker is gone, so the answer has to
        // outlive the picker.
        const std::optional<QDate> result = runTask(std::move(waiting));
        QCOMPARE(result.value_or(QDate()), expected);
        // value_or() above turns "no result" into an invalid date. This second check tells an
        // empty optional from one that holds an invalid date.
        QCOMPARE(result.has_value(), expected.isValid());
        if (ending != u"destroy")
            delete picker;
    }

    // The dialog: day names Monday first, a click on a day of the range
    // highlights it while others do nothing, arrows move, Enter confirms
    // and Escape cancels; every day carries its long form as its name.
    void dateDialogByMouseAndKeyboard_data()
    {
        // The row names also serve as the file names of the screenshots.
        QTest::addColumn<bool>("dark");
        QTest::newRow("date-picker-light") << false;
        QTest::newRow("date-picker-dark") << true;
    }
    void dateDialogByMouseAndKeyboard()
    {
        QFETCH(bool, dark);
        // Made before the window, so that the dialog never sees them go.
        DatePickerState picker(QDate(2026, 2, 1), QDate(2026, 3, 8), QDate(2026, 2, 20));
        // A picker keeps its first ending, so the Escape part needs a state that Enter has not
        // ended already.
        DatePickerState second(QDate(2026, 2, 1), QDate(2026, 3, 8), QDate(2026, 2, 20));
        PickerWindow w;
        QVERIFY(w.root);
        w.theme()->setMode(dark ? 2 : 1);
        // Before the window is exposed, input events and grabs may come to nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));

        QVERIFY(w.open("dateDialog", &picker));
        QCOMPARE(w.named("monthTitle")->property("text").toString(), QStringLiteral("Februari 2026"));
        QCOMPARE(w.named("selectedText")->property("text").toString(), QStringLiteral("Jumat, 20 Februari 2026"));
        w.shoot(QString::fromLatin1(QTest::currentDataTag()));

        QStringList dayNames;
        for (QQuickItem* item : descendants(w.view.contentItem())) {
            // The day-name items are recognised by having a shortName. They are kept in tree
            // order, so the comparison checks their sequence as well as their texts.
            if (item->property("shortName").isValid())
                dayNames << item->property("shortName").toString();
        }
        QCOMPARE(dayNames, (QStringList{"Min", "Sen", "Sel", "Rab", "Kam", "Jum", "Sab"}));

        QQuickItem* tenth = cellOf(w.view, 2026, 1, 10);
        QVERIFY(tenth);
        QCOMPARE(accessibleName(tenth), QStringLiteral("Selasa, 10 Februari 2026"));
        click(w.view, tenth);
        QCOMPARE(picker.selectedDate(), QDate(2026, 2, 10));
        // February is the first month of the range, so the button back is disabled, in step with
        // canShowPrevious().
        QVERIFY(!w.named("previousMonth")->property("enabled").toBool());

        // Right moves one day and Down one week: 10 February becomes 11, then 18.
        QTest::keyClick(&w.view, Qt::Key_Right);
        QTest::keyClick(&w.view, Qt::Key_Down);
        QCOMPARE(picker.selectedDate(), QDate(2026, 2, 18));
        // Two more weeks from 18 February pass the month's end on the 28th and reach 4 March, and
        // the title must follow.
        QTest::keyClick(&w.view, Qt::Key_Down);
        QTest::keyClick(&w.view, Qt::Key_Down);
        QCOMPARE(picker.selectedDate(), QDate(2026, 3, 4));
        QCOMPARE(w.named("monthTitle")->property("text").toString(), QStringLiteral("Maret 2026"));
        // 9 March is one day past the range: its cell is drawn but disabled, and the click must
        // leave 4 March highlighted.
        QQuickItem* ninth = cellOf(w.view, 2026, 2, 9);
        QVERIFY(ninth);
        QVERIFY(!ninth->isEnabled());
        click(w.view, ninth);
        QCOMPARE(picker.selectedDate(), QDate(2026, 3, 4));

        auto waiting = picker.result();
        QTest::keyClick(&w.view, Qt::Key_Return);
        QCOMPARE(runTask(std::move(waiting)), std::optional<QDate>(QDate(2026, 3, 4)));
        // Closing may run an exit transition, so the dialog's disappearance is waited for.
        QTRY_VERIFY(!w.named("dateDialog")->property("visible").toBool());

        // The same dialog object is used again with another state, which also tests that it lets
        // go of the first one.
        QVERIFY(w.open("dateDialog", &second));
        auto cancelled = second.result();
        QTest::keyClick(&w.view, Qt::Key_Escape);
        QCOMPARE(runTask(std::move(cancelled)), std::optional<QDate>());
        // Any QML warning since the window was made fails the test, for example a binding that
        // reads a picker which is no longer set.
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
        w.theme()->setMode(0);
    }

    // The field shows its label while empty and the long form once a day is
    // picked; a cancelled picker changes nothing; the clear button empties it.
    void dateFieldOpensThePickerAndKeepsTheDay_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("date-field-light") << false;
        QTest::newRow("date-field-dark") << true;
    }
    void dateFieldOpensThePickerAndKeepsTheDay()
    {
        QFETCH(bool, dark);
        PickerWindow w;
        QVERIFY(w.root);
        w.theme()->setMode(dark ? 2 : 1);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        auto* control = qobject_cast<QQuickItem*>(w.named("dateField"));
        // The QML control hands out its C++ state through this property. The test drives the state
        // and reads the result from the control's items.
        auto* field = qvariant_cast<DateFieldState*>(control->property("field"));
        QVERIFY(field);
        field->setLabel(QStringLiteral("Dari"));
        // The range has to contain today, because the empty field is expected below to open on the
        // current date.
        field->setFirstDate(QDate(2024, 1, 1));
        field->setLastDate(QDate(2100, 1, 1));
        // No check reads this second field; it puts a filled field next to the other in the
        // screenshot, and its warnings count too.
        auto* filled = qvariant_cast<DateFieldState*>(w.named("filledField")->property("field"));
        filled->setLabel(QStringLiteral("Sampai"));
        filled->setDate(QDate(2026, 1, 5));
        QSignalSpy picked(field, &DateFieldState::picked);
        QSignalSpy cleared(field, &DateFieldState::cleared);

        auto* text = control->findChild<QObject*>(QStringLiteral("dateText"));
        QCOMPARE(text->property("text").toString(), QStringLiteral("Dari"));
        QVERIFY(!control->findChild<QQuickItem*>(QStringLiteral("clearButton"))->isVisible());
        QCOMPARE(accessibleName(control), QStringLiteral("Dari"));

        click(w.view, control);
        QTRY_VERIFY(field->picker());
        // An empty field offers today as the starting day.
        QCOMPARE(field->picker()->selectedDate(), QDate::currentDate());
        // The picker state can exist before its dialog is ready for keys, so this gives the dialog
        // time to open before Escape is sent.
        QTest::qWait(300);
        QTest::keyClick(&w.view, Qt::Key_Escape);
        QTRY_VERIFY(!field->picker());
        QVERIFY(!field->hasDate());

        // The second opening goes by keyboard alone: focus on the field, then Enter.
        control->forceActiveFocus();
        QTest::keyClick(&w.view, Qt::Key_Return);
        QTRY_VERIFY(field->picker());
        // Months count from 0, so 11 is December.
        field->picker()->select(2025, 11, 28);
        QTest::qWait(300);
        QTest::keyClick(&w.view, Qt::Key_Return);
        // Exactly one signal: the cancelled picker before this must not have sent any.
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked.first().first().toDate(), QDate(2025, 12, 28));
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("Minggu, 28 Desember 2025"));
        auto* clear = control->findChild<QQuickItem*>(QStringLiteral("clearButton"));
        QVERIFY(clear->isVisible());
        QCOMPARE(accessibleName(clear), QStringLiteral("Hapus tanggal"));
        // The name joins label and date, so that a screen reader tells which of two fields holds
        // the day.
        QCOMPARE(accessibleName(control), QStringLiteral("Dari: Minggu, 28 Desember 2025"));
        w.shoot(QString::fromLatin1(QTest::currentDataTag()));

        click(w.view, clear);
        // Compared without waiting: signal and emptied field must be there as soon as the click
        // returns.
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!field->hasDate());
        QCOMPARE(text->property("text").toString(), QStringLiteral("Dari"));
        // Opened again, the picker starts on the field's day.
        field->setDate(QDate(2030, 7, 1));
        // The next line reads the picker at once, so open() has to create it before returning.
        field->open();
        QCOMPARE(field->picker()->selectedDate(), QDate(2030, 7, 1));
        field->picker()->cancel();
        QTRY_VERIFY(!field->picker());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
        w.theme()->setMode(0);
    }

    // Hours and minutes wrap around; the result is a 24-hour time, or none.
    void timePickerGivesA24HourTimeOrNone_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("afternoon") << 17 << 5 << true << "17:05" << QTime(17, 5);
        QTest::newRow("midnight") << 0 << 0 << true << "00:00" << QTime(0, 0);
        QTest::newRow("hour wraps forward") << 24 << 59 << true << "00:59" << QTime(0, 59);
        // Each part wraps on its own: -1 becomes 23 and 60 becomes 0 without a carry into the
        // hour, which would have given 00:00.
        QTest::newRow("hour wraps back") << -1 << 60 << true << "23:00" << QTime(23, 0);
        QTest::newRow("cancelled") << 9 << 30 << false << "09:30" << QTime();
    }
    void timePickerGivesA24HourTimeOrNone()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, confirm);
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        // No row expects 07:30, so setters without effect could not pass.
        TimePickerState picker(QTime(7, 30), QStringLiteral("Jam pengingat bacaan"));
        picker.setHour(hour);
        picker.setMinute(minute);
        QCOMPARE(picker.text(), text);
        auto waiting = picker.result();
        confirm ? picker.accept() : picker.cancel();
        picker.setHour(3);  // ended: no more changes
        // Awaited after the late setHour(3), so the afternoon row must still give 17:05 and not
        // 03:05.
        const std::optional<QTime> result = runTask(std::move(waiting));
        // Midnight is a valid QTime and a default QTime is not, so 00:00 is not mistaken for "no
        // result".
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(*result, expected);
    }

    // The dialog shows the caller's help text and "Batal"/"Simpan"; arrow
    // keys turn the focused wheel, Tab moves to the minutes, Enter saves and
    // Escape cancels.
    void timeDialogByKeyboard_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("time-picker-light") << false;
        QTest::newRow("time-picker-dark") << true;
    }
    void timeDialogByKeyboard()
    {
        QFETCH(bool, dark);
        TimePickerState picker(QTime(7, 30), QStringLiteral("Masa tenang mulai"));
        TimePickerState second(QTime(6, 0), QStringLiteral("Jam pengingat bacaan"));
        PickerWindow w;
        QVERIFY(w.root);
        w.theme()->setMode(dark ? 2 : 1);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));

        QVERIFY(w.open("timeDialog", &picker));
        QCOMPARE(w.named("helpText")->property("text").toString(), QStringLiteral("Masa tenang mulai"));
        QCOMPARE(w.named("cancelButton")->property("text").toString(), QStringLiteral("Batal"));
        // Searched below the time dialog, so that a button of the same name in the date dialog
        // cannot be found instead.
        QCOMPARE(w.named("timeDialog")->findChild<QObject*>(QStringLiteral("confirmButton"))->property("text").toString(),
                 QStringLiteral("Simpan"));
        // The wheel's rows start at hour 0, so index and hour are the same number.
        QCOMPARE(w.named("hourTumbler")->property("currentIndex").toInt(), 7);
        w.shoot(QString::fromLatin1(QTest::currentDataTag()));

        // Ten steps down turn 7 into 17; after Tab, one step up turns minute 30 into 29.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&w.view, Qt::Key_Down);
        QTest::keyClick(&w.view, Qt::Key_Tab);
        QTest::keyClick(&w.view, Qt::Key_Up);
        QCOMPARE(picker.text(), QStringLiteral("17:29"));
        // The state has the new time at once, but the wheel may still be turning towards it, so
        // only the wheel is waited for.
        QTRY_COMPARE(w.named("hourTumbler")->property("currentIndex").toInt(), 17);
        auto waiting = picker.result();
        QTest::keyClick(&w.view, Qt::Key_Return);
        QCOMPARE(runTask(std::move(waiting)), std::optional<QTime>(QTime(17, 29)));
        QTRY_VERIFY(!w.named("timeDialog")->property("visible").toBool());

        QVERIFY(w.open("timeDialog", &second));
        auto cancelled = second.result();
        QTest::keyClick(&w.view, Qt::Key_Escape);
        QCOMPARE(runTask(std::move(cancelled)), std::optional<QTime>());
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
        w.theme()->setMode(0);
    }
};

QTEST_MAIN(DateTimePickersTest)
#include "tst_date_time_pickers.moc"
