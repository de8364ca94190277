// The profile page offscreen through its route: one column on a compact and
// a 900 window, two at 1300 (the body beside the sidebar is over 1000);
// the save row follows the fields; the deletion dialog's two steps by
// keyboard; no QML warning on the way.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "main/app_root.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

QQuickItem* visibleChild(QQuickItem* root, const QString& name)
{
    for (auto* item : root->findChildren<QQuickItem*>(name)) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

void typeText(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace

class ProfileLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void columnsByBodyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("compact 400") << 400 << 1;
        QTest::newRow("900") << 900 << 1;
        QTest::newRow("1300") << 1300 << 2;
    }
    void columnsByBodyWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);

        SessionFixture session;
        AppRoot app(session.platform.services);
        ConsoleCapture console;
        MessageRecorder recorder;

        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(width, 900)), qPrintable(shown.error));
        QQuickWindow& window = shown.window;
        QQuickItem* rootItem = shown.rootItem;

        app.navigator()->replaceAll(routes::to(ProfileArgs{}));
        PageStackView* view = shown.stackView();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        QTRY_VERIFY(visibleChild(rootItem, QStringLiteral("profileGrid")));
        QQuickItem* grid = visibleChild(rootItem, QStringLiteral("profileGrid"));
        QCOMPARE(grid->property("columns").toInt(), columns);

        // Two columns 5 to 6, the devices on the right with the settings;
        // the width capped (content 760, wide 1080) with 24 of padding.
        QQuickItem* left = visibleChild(rootItem, QStringLiteral("profileLeftColumn"));
        QQuickItem* right = visibleChild(rootItem, QStringLiteral("profileRightColumn"));
        QQuickItem* devices = visibleChild(rootItem, QStringLiteral("deviceCard"));
        QVERIFY(left && right && devices);
        QCOMPARE(right->isAncestorOf(devices), columns == 2);
        QCOMPARE(left->isAncestorOf(devices), columns == 1);
        if (columns == 2) {
            QVERIFY(grid->width() <= 1080);
            QVERIFY(qAbs(left->width() * 6 - right->width() * 5) < 6);
            QCOMPARE(right->x() - left->width(), 24.0);
        } else {
            QVERIFY(grid->width() <= 760);
            QCOMPARE(right->y() > left->y(), true);
        }
        QQuickItem* scroller = visibleChild(rootItem, QStringLiteral("profileScroll"));
        QVERIFY(scroller);
        const QPointF gridInPage = grid->mapToItem(scroller, QPointF(0, 0));
        QCOMPARE(gridInPage.y(), 24.0);
        QVERIFY(gridInPage.x() >= 24.0);
        if (width < 600)
            QCOMPARE(gridInPage.x(), 24.0);

        // The save row shows while a field differs from the loaded value.
        QQuickItem* saveRow = rootItem->findChild<QQuickItem*>(QStringLiteral("saveRow"));
        QVERIFY(saveRow);
        QVERIFY(!saveRow->isVisible());
        QQuickItem* nameField = visibleChild(rootItem, QStringLiteral("nameField"));
        QVERIFY(nameField);
        nameField->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_End);
        typeText(&window, " S");
        QTRY_VERIFY(saveRow->isVisible());
        QTest::keyClick(&window, Qt::Key_Backspace);
        QTest::keyClick(&window, Qt::Key_Backspace);
        QTRY_VERIFY(!saveRow->isVisible());

        // A tap on the body, beside the cards, takes the focus from the field.
        QVERIFY(nameField->hasActiveFocus());
        QTest::mouseClick(&window, Qt::LeftButton, {}, scroller->mapToScene(QPointF(10, 200)).toPoint());
        QTRY_VERIFY(!nameField->hasActiveFocus());

        // The deletion dialog: the word, Enter, the password step, Escape.
        QQuickItem* deleteButton = visibleChild(rootItem, QStringLiteral("deleteAccountButton"));
        QVERIFY(deleteButton);
        QMetaObject::invokeMethod(deleteButton, "clicked");
        QTRY_VERIFY(visibleChild(rootItem, QStringLiteral("wordField")));
        QQuickItem* word = visibleChild(rootItem, QStringLiteral("wordField"));
        QTRY_VERIFY(word->hasActiveFocus());
        typeText(&window, "hapus");
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY(visibleChild(rootItem, QStringLiteral("passwordField")));
        QTRY_VERIFY(visibleChild(rootItem, QStringLiteral("passwordField"))->hasActiveFocus());
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!visibleChild(rootItem, QStringLiteral("passwordField")));
        QVERIFY(session.server.requestsTo(QStringLiteral("/api/v1/user/account")).isEmpty());

        // The fields' icons take the theme's icon colour, in the dark theme too.
        for (const bool dark : {false, true}) {
            shown.setDark(dark);
            for (const char* name : {"personIcon", "phoneIcon"}) {
                QQuickItem* icon = visibleChild(rootItem, QString::fromLatin1(name));
                QVERIFY(icon);
                QTRY_COMPARE(icon->property("color").value<QColor>(), shown.theme->onSurfaceVariant());
            }
            qml_items::saveShot(window, QStringLiteral("profile-%1-%2").arg(width).arg(dark ? "dark" : "light"));
        }

        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.joined()));
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(ProfileLayoutTest)
#include "tst_profile_layout.moc"
