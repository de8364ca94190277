// The window's keyboard layer offscreen: the focus ring follows a control
// the keyboard reached and not one a pointer pressed; Enter presses a
// focused button and, with Space, activates a card; the menu key and
// Shift+F10 reach long-press actions; a control reached by Tab inside a
// scrolled view comes into sight; a closed popup gives the focus back to
// its opener; the ring's colour is readable in both themes.
#include "core/theme/app_theme_object.h"
#include "main/app_root.h"
#include "qml_window.h"
#include "test_platform.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {

// The test page: one of each kind of control, stacked in the order Tab visits them. Handlers
// append to `events`, so a test can read what was activated and how often. `plainCard` has no menu
// handler on purpose, the four cells share one group, and `deep` starts far below the visible part
// of its scroller.
const char* harness = R"qml(
import QtQuick
import QtQuick.Controls.Material
import Tavelin

Pane {
    id: root
    property var events: []
    function note(what) { events = events.concat([what]) }
    padding: 0

    Column {
        spacing: 8
        TextField { objectName: "field"; width: 200; placeholderText: "Nama" }
        Button { objectName: "first"; text: "Pertama"; onClicked: root.note("first") }
        Button {
            objectName: "held"; text: "Tahan"
            onClicked: root.note("held clicked")
            onPressAndHold: root.note("held menu")
        }
        Rectangle {
            objectName: "card"
            width: 200; height: 60; radius: 12
            color: "#eee"
            Accessible.role: Accessible.Button
            Accessible.name: "Kartu"
            KeyActivation.onActivated: root.note("card")
            KeyActivation.onMenuRequested: root.note("card menu")
        }
        Rectangle {
            objectName: "plainCard"
            width: 200; height: 40
            KeyActivation.onActivated: root.note("plain")
        }
        Grid {
            columns: 2
            spacing: 4
            Repeater {
                model: 4
                Rectangle {
                    required property int index
                    objectName: "cell" + index
                    width: 60; height: 30
                    Accessible.name: "Sel " + index
                    KeyActivation.group: "cells"
                    KeyActivation.onActivated: root.note("cell " + index)
                }
            }
        }
        Button { objectName: "opener"; text: "Buka"; onClicked: popup.open() }
        Flickable {
            objectName: "scroller"
            width: 200; height: 100
            contentHeight: 600
            clip: true
            Button { objectName: "deep"; y: 500; text: "Jauh" }
        }
    }

    Popup {
        id: popup
        objectName: "popup"
        modal: true
        focus: true
        Button { objectName: "inside"; text: "Tutup"; onClicked: popup.close() }
    }

    FocusRing {}
}
)qml";

// Each test builds its own, so focus, events and warnings start fresh. The members depend on each
// other in the order they are declared: the app takes the platform's services and the window takes
// the app, and they are destroyed in reverse.
struct Harness
{
    TestPlatform platform;
    AppRoot app{platform.services};
    QmlTextWindow shown{&app};
    // Null until load() succeeds. events() uses it unchecked, so a test has to verify load()
    // first.
    QQuickItem* root = nullptr;

    bool load()
    {
        // Waits for an active window, because an inactive one has no item with active focus and
        // the keyboard checks rest on that.
        root = shown.load(harness, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/KeyboardFocusTest.qml")), {}, QSize(500, 700),
                          QmlTextWindow::Wait::Active);
        return root != nullptr;
    }
    QQuickItem* item(const char* name) const
    {
        // Searches from the window's content item and not from `root`: an open popup is shown in
        // the window's overlay, outside the page, and `inside` must be found there too.
        return qml_items::findByName(shown.window.contentItem(), QString::fromLatin1(name));
    }
    QQuickItem* ring() const { return qml_items::findByName(shown.window.contentItem(), QStringLiteral("focusRing")); }
    QQuickItem* focused() const { return shown.window.activeFocusItem(); }
    QStringList events() const { return root->property("events").toStringList(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&shown.window, Qt::Key(key), modifiers);
    }
    // Tabs until `name` has the focus; false after a round without it.
    bool tabTo(const char* name)
    {
        // The page has eleven controls to reach, from `field` to `deep`, so 16 steps cover a full
        // round with some to spare. Focus is tested before each Tab, so a control that already has
        // it gets no key press.
        for (int i = 0; i < 16; ++i) {
            if (focused() == item(name))
                return true;
            key(Qt::Key_Tab);
        }
        // The loop ends on a key press, so the result of the last Tab is tested here.
        return focused() == item(name);
    }
    // Whether the ring is shown around `target` (its gap and stroke outside).
    bool ringAround(QQuickItem* target) const
    {
        // Hidden or missing counts as not around, so callers can use this without checking the
        // ring first.
        QQuickItem* shape = ring();
        if (!shape || !shape->isVisible() || !target)
            return false;
        // Both rectangles are taken to scene coordinates, since ring and target need not share a
        // parent.
        const QRectF ringPlace = shape->mapRectToScene(QRectF(0, 0, shape->width(), shape->height()));
        const QRectF targetPlace = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        // The ring must enclose the target and be at most 12 wider, 6 on each side. For the 200
        // wide card a ring 4 out on each side is 208 wide and passes, as 208 - 12 = 196; one of
        // 220 would fail. This keeps a ring around some larger parent from passing.
        return ringPlace.contains(targetPlace) && ringPlace.adjusted(6, 6, -6, -6).width() <= targetPlace.width();
    }
};

} // namespace

class KeyboardFocusTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void ringFollowsTheKeyboardNotThePointer()
    {
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        QVERIFY(h.ring());
        // No key has been pressed yet, so there must be no ring even if some control already has
        // the focus.
        QVERIFY(!h.ring()->isVisible());

        // Around a field's whole box, not only its text.
        QVERIFY(h.tabTo("field"));
        QVERIFY(h.ringAround(h.item("field")));
        QVERIFY(h.ring()->width() > h.item("field")->width());
        QVERIFY(h.tabTo("held"));
        QVERIFY(h.ringAround(h.item("held")));
        QVERIFY(h.tabTo("card"));
        QVERIFY(h.ringAround(h.item("card")));
        // The ring takes the card's rounding, widened by its gap and stroke.
        QCOMPARE(h.ring()->property("radius").toReal(), 12.0 + 4.0);

        // A pointer press hides it, though a control keeps the focus.
        QQuickItem* first = h.item("first");
        // mouseClick takes window coordinates, so a point 10 by 10 inside the button is mapped to
        // the scene first.
        QTest::mouseClick(&h.shown.window, Qt::LeftButton, {}, first->mapToScene(QPointF(10, 10)).toPoint());
        QVERIFY(!h.ring()->isVisible());
        // The next key brings it back where the focus is.
        h.key(Qt::Key_Tab);
        // Compared with whatever has the focus now, since the click may have moved it and the Tab
        // then starts from there.
        QVERIFY(h.ringAround(h.focused()));
        QVERIFY2(h.shown.warnings.isEmpty(), qPrintable(h.shown.warnings.join('\n')));
    }

    // Each row names a control, a key with its modifiers and the one event expected; an empty
    // event means that nothing may happen. Keys and modifiers travel as int and are cast back in
    // keysActivate.
    void keysActivate_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("event");
        QTest::newRow("Enter presses a button") << "first" << int(Qt::Key_Return) << 0 << "first";
        // The keypad's Enter is a key of its own and carries KeypadModifier, so a check for "no
        // modifiers" would wrongly turn it away.
        QTest::newRow("keypad Enter presses a button") << "first" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "first";
        QTest::newRow("Space presses a button") << "first" << int(Qt::Key_Space) << 0 << "first";
        QTest::newRow("menu key on a button") << "held" << int(Qt::Key_Menu) << 0 << "held menu";
        QTest::newRow("Shift+F10 on a button") << "held" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "held menu";
        QTest::newRow("Enter on a card") << "card" << int(Qt::Key_Return) << 0 << "card";
        QTest::newRow("Space on a card") << "card" << int(Qt::Key_Space) << 0 << "card";
        QTest::newRow("menu key on a card") << "card" << int(Qt::Key_Menu) << 0 << "card menu";
        QTest::newRow("Shift+F10 on a card") << "card" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "card menu";
        QTest::newRow("Enter on a card without a menu") << "plainCard" << int(Qt::Key_Return) << 0 << "plain";
        // With no menu handler the key must do nothing; in particular it must not fall back to
        // activating the card.
        QTest::newRow("the menu key on a card without a menu") << "plainCard" << int(Qt::Key_Menu) << 0 << "";
        // The counterpart of the keypad row: Ctrl is a modifier that does stop the activation.
        QTest::newRow("Ctrl+Enter is no activation") << "card" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
    }
    void keysActivate()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, event);
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        QVERIFY(h.tabTo(target.toLatin1().constData()));
        h.key(key, Qt::KeyboardModifiers(modifiers));
        // The whole list is compared, so the event must come exactly once and alone. The menu key
        // on `held`, for example, must not also record "held clicked".
        QCOMPARE(h.events(), event.isEmpty() ? QStringList() : QStringList{event});
        // Activating a control must leave the focus on it.
        QCOMPARE(h.focused(), h.item(target.toLatin1().constData()));
    }

    // The cells lie in two columns, cell0 and cell1 above cell2 and cell3. Down from cell1
    // therefore gives cell3, not the next cell in order.
    void arrowsMoveWithinAGroup_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right") << "cell0" << int(Qt::Key_Right) << "cell1";
        QTest::newRow("down") << "cell0" << int(Qt::Key_Down) << "cell2";
        QTest::newRow("down from the right column") << "cell1" << int(Qt::Key_Down) << "cell3";
        QTest::newRow("up") << "cell3" << int(Qt::Key_Up) << "cell1";
        QTest::newRow("left") << "cell3" << int(Qt::Key_Left) << "cell2";
        // The arrow does not wrap: going back one in order would land on cell1, in the row above.
        QTest::newRow("left at the edge stays") << "cell2" << int(Qt::Key_Left) << "cell2";
        QTest::newRow("down at the bottom stays") << "cell3" << int(Qt::Key_Down) << "cell3";
        // End and Home go to the last and first cell of the whole group, not of the row: from
        // cell0, End gives cell3 and not cell1.
        QTest::newRow("end") << "cell0" << int(Qt::Key_End) << "cell3";
        QTest::newRow("home") << "cell3" << int(Qt::Key_Home) << "cell0";
        // With only two rows a page reaches the last one, and the column must hold: cell0 goes to
        // cell2, where End would give cell3.
        QTest::newRow("page down keeps the column") << "cell0" << int(Qt::Key_PageDown) << "cell2";
        QTest::newRow("page up keeps the column") << "cell3" << int(Qt::Key_PageUp) << "cell1";
    }
    void arrowsMoveWithinAGroup()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        QVERIFY(h.tabTo(from.toLatin1().constData()));
        h.key(key);
        QCOMPARE(h.focused(), h.item(to.toLatin1().constData()));
        // A focus moved by an arrow counts as reached by the keyboard, the same as one moved by
        // Tab.
        QVERIFY(h.ringAround(h.focused()));
        h.key(Qt::Key_Space);
        // Shows that the cell the arrow reached also takes Space. The event is built from the last
        // character of the name, so "cell2" gives "cell 2"; this holds while the index has one
        // digit.
        QCOMPARE(h.events(), QStringList{QStringLiteral("cell ") + to.back()});
    }

    void tabScrollsAControlIntoSight()
    {
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        QQuickItem* scroller = h.item("scroller");
        // Guards the start: at 0 the view shows 0 to 100 of its content, and the button at 500 is
        // out of sight.
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
        QVERIFY(h.tabTo("deep"));
        // The scroller's own coordinates stay fixed while its content moves, so this is the place
        // within the visible part. A button 40 high at 500 is fully in sight when contentY lies
        // between 440 and 500.
        const QRectF place = h.item("deep")->mapRectToItem(scroller, QRectF(0, 0, h.item("deep")->width(), h.item("deep")->height()));
        QVERIFY2(place.top() >= 0 && place.bottom() <= scroller->height(), qPrintable(QString::number(place.top())));
        // The ring must stand where the button is after the scroll, not where it was when it got
        // the focus.
        QVERIFY(h.ringAround(h.item("deep")));
    }

    void aClosedPopupGivesTheFocusBack()
    {
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        QVERIFY(h.tabTo("opener"));
        h.key(Qt::Key_Return);
        // A Popup is a QObject but not an item, so it is looked up among the object children
        // rather than with item().
        QObject* popup = h.root->findChild<QObject*>(QStringLiteral("popup"));
        // `opened` turns true only when the opening transition has ended, so the Tab below goes to
        // a popup that is ready.
        QTRY_VERIFY(popup->property("opened").toBool());
        h.key(Qt::Key_Tab);
        // The popup is modal and holds one button, so Tab must land there and not on the page
        // behind.
        QCOMPARE(h.focused(), h.item("inside"));
        QVERIFY(h.ringAround(h.item("inside")));

        h.key(Qt::Key_Escape);
        // Waits for `visible`, which stays true through the closing transition. The focus is then
        // waited for on its own, as it need not return in the same moment.
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_COMPARE(h.focused(), h.item("opener"));
        // The popup was closed by a key, so the ring must come back together with the focus.
        QVERIFY(h.ringAround(h.item("opener")));
    }

    void ringIsReadableInBothThemes()
    {
        Harness h;
        QVERIFY2(h.load(), qPrintable(h.shown.warnings.join('\n')));
        for (const int mode : {1, 2}) {
            // The colours are read after each switch, since both the ring and the surface may
            // change with the mode.
            h.shown.theme->setMode(mode);
            const QColor ring = h.shown.theme->focusRing();
            QCOMPARE(ring, h.shown.theme->primary());
            // The WCAG contrast ratio: lighter luminance plus 0.05 over darker plus 0.05. Sorting
            // with max and min makes the order of the two colours irrelevant. It runs from 1 for
            // equal colours to 21 for black on white; against a white surface, a ring passes 3.0
            // with a luminance up to 0.30, as 1.05 / 0.35 = 3.
            const qreal contrast = [](QColor a, QColor b) {
                auto luminance = [](QColor c) {
                    // Undoes the sRGB encoding, so that the weighted sum works on linear light: a
                    // channel of 0.5 becomes about 0.214. Very dark values use the straight part
                    // of the curve.
                    auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
                };
                const qreal x = luminance(a), y = luminance(b);
                return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
            }(ring, h.shown.theme->surface());
            // Non-text contrast of at least 3:1 against the surface.
            QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
        }
        QCOMPARE(h.shown.theme->focusRingWidth(), 2);
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "tst_keyboard_focus.moc"
