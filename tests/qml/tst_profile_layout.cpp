// The profile page offscreen through its route: one column on a compact and
// a 900 window, two at 1300 (the body beside the sidebar is over 1000);
// the save row follows the fields; the deletion dialog's two steps by
// keyboard; no QML warning on the way.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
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

        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.joined()));
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(ProfileLayoutTest)
#include "tst_profile_layout.moc"
