// A ticket's page offscreen through its route against the fake server: the
// whole body reloads by pull-to-refresh, the chat tab included, and F5 or
// Ctrl+R reload it wherever the keyboard is on the page (the composer too);
// no QML warning on the way.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/widgets/pull_to_refresh_controller.h"
#include "main/app_root.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

// The page asks for ticket 7, so this path, the id in `chatTicket()` and the one in
// `FeedbackDetailArgs` belong together. Requests are counted under the same string that the answer
// is registered with.
const QString detailPath = QStringLiteral("/api/v1/feedbacks/7");

// Three messages give the tab button its text "Chat (3)", by which the test finds it; another
// number of messages needs another text there.
QJsonObject chatTicket()
{
    QJsonArray messages;
    // Authors alternate: messages 1 and 3 are the user's own, message 2 is the other side's.
    for (int index = 0; index < 3; ++index)
        messages.append(QJsonObject{{"is_me", index % 2 == 0},
                                    {"user", QJsonObject{{"name", "Sari"}}},
                                    {"content", QStringLiteral("Pesan %1").arg(index + 1)},
                                    {"created_at", "2026-03-10T05:00:00Z"}});
    // An open ticket with both chat flags set, since the test needs the chat tab as well as its
    // composer.
    return {{"id", 7},         {"title", "Tombol absen"}, {"description", "Tidak berfungsi"},
            {"is_closed", false}, {"messages", messages},  {"show_chat", true},
            {"can_chat", true}};
}

// The visible items below `root` that are of QML type `typeName`.
QList<QQuickItem*> shownOfType(QQuickItem* root, const QString& typeName)
{
    QList<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(typeName))
            found << child;
        found << shownOfType(child, typeName);
    }
    return found;
}

// Follows visual parents up from `inner`, not QObject owners. An item contains itself, and a null
// `inner` gives false.
bool contains(QQuickItem* outer, QQuickItem* inner)
{
    for (QQuickItem* item = inner; item; item = item->parentItem()) {
        if (item == outer)
            return true;
    }
    return false;
}

} // namespace

class FeedbackDetailViewTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before the first Controls type is loaded.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Each way of reloading is proved by one more GET counted at the server, and the next starts
    // only when the refresher is idle again, so that two reloads don't run into each other.
    void theChatTabReloadsByPullAndByKeys()
    {
        SessionFixture session;
        // Registered before the page opens, as showing it already fetches the ticket.
        session.server.onJson("GET", detailPath, 200, QJsonObject{{"data", chatTicket()}});
        AppRoot app(session.platform.services);
        ConsoleCapture console;
        MessageRecorder recorder;
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(900, 800)), qPrintable(shown.error));
        QObject* state = shown.showOnly(routes::to(FeedbackDetailArgs{7, false}));
        QVERIFY(state);
        // The button's text carries the message count, so the answer must be in before it is
        // looked up.
        QTRY_VERIFY(state->property("loaded").toBool());
        auto* refresher = state->property("refresher").value<PullToRefreshController*>();
        QVERIFY(refresher);
        QQuickItem* page = shown.stackView()->currentItem();

        // To the chat tab, as the user does: its tab button.
        QQuickItem* chatButton = qml_items::findByText(page, QStringLiteral("Chat (3)"));
        QVERIFY(chatButton);
        QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                          chatButton->mapToScene(QPointF(chatButton->width() / 2, chatButton->height() / 2)).toPoint());

        // On the chat tab: the list of messages sits under a refresher.
        QQuickItem* chatTab = nullptr;
        // QML types get a generated suffix on their class name, so only its beginning is compared.
        QTRY_VERIFY((chatTab = [page]() -> QQuickItem* {
            for (QQuickItem* item : page->findChildren<QQuickItem*>()) {
                if (QString::fromLatin1(item->metaObject()->className()).startsWith("FeedbackChatTab"))
                    return item;
            }
            return nullptr;
        }()));
        const QList<QQuickItem*> refreshers = page->findChildren<QQuickItem*>();
        int inChat = 0;
        for (QQuickItem* item : refreshers) {
            // The suffix's start is part of the match, which keeps out types whose longer names
            // merely begin with PullToRefresh.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith("PullToRefresh_QMLTYPE")
                && contains(chatTab, item) && item->property("flickable").value<QQuickItem*>())
                ++inChat;
        }
        QCOMPARE(inChat, 1);

        // A pull on the chat past the threshold reloads.
        const int beforePull = session.server.countOf("GET", detailPath);
        QQuickItem* list = nullptr;
        for (QQuickItem* item : chatTab->findChildren<QQuickItem*>()) {
            // `inherits` also accepts QML types derived from the list view, whatever their
            // generated name.
            if (item->inherits("QQuickListView"))
                list = item;
        }
        QVERIFY(list);
        QQuickItem* swipe = nullptr;
        for (QQuickItem* item : page->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickSwipeView"))
                swipe = item;
        }
        QVERIFY(swipe);
        // The index can change while the pages still slide, hence the further wait on movement and
        // position below.
        QTRY_COMPARE(swipe->property("currentIndex").toInt(), 1);
        auto* pages = swipe->property("contentItem").value<QQuickItem*>();
        // Until the swipe to it has ended: the list lies wholly in the window.
        QTRY_VERIFY(!pages->property("moving").toBool() && list->mapToScene(QPointF(0, 0)).x() >= 0
                    && list->mapToScene(QPointF(list->width(), 0)).x() <= 900);
        const QPoint start = list->mapToScene(QPointF(list->width() / 2, 20)).toPoint();
        QTest::mousePress(&shown.window, Qt::LeftButton, {}, start);
        // Twenty moves of 12 pixels, 240 in all, 16 ms apart: a gradual drag that the list can
        // take for a pull, released where the last move ended.
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(&shown.window, start + QPoint(0, step * 12), 16);
        QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, start + QPoint(0, 240), 16);
        QTRY_COMPARE(session.server.countOf("GET", detailPath), beforePull + 1);
        QTRY_VERIFY(!refresher->isRefreshing());

        // F5 with the keyboard in the composer, Ctrl+R with it nowhere.
        const int before = session.server.countOf("GET", detailPath);
        QQuickItem* composer = nullptr;
        for (QQuickItem* item : chatTab->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickTextArea"))
                composer = item;
        }
        QVERIFY(composer);
        composer->forceActiveFocus();
        QTRY_VERIFY(composer->hasActiveFocus());
        // Sent to the window, which hands it to the focused composer first, so this also shows
        // that the text area doesn't keep the key.
        QTest::keyClick(&shown.window, Qt::Key_F5);
        QTRY_COMPARE(session.server.countOf("GET", detailPath), before + 1);
        QTRY_VERIFY(!refresher->isRefreshing());
        composer->setFocus(false);
        QTest::keyClick(&shown.window, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(session.server.countOf("GET", detailPath), before + 2);
        QTRY_VERIFY(!refresher->isRefreshing());
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join(u'\n')));
    }
};

// The test class is declared in this source, so its moc output is included right after.
QTEST_MAIN(FeedbackDetailViewTest)
#include "tst_feedback_detail_view.moc"
