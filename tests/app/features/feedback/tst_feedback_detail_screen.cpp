// A ticket's page against the fake server: what the chat offers by
// "show_chat" and "can_chat", sending text and pictures (and what a failed
// or slow send keeps), closing and reopening, and who hears of a change.
#include "features/feedback/presentation/screens/feedback_detail_screen.h"

#include "core/navigation/app_routes.h"
#include "multipart_reader.h"
#include "session_fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The id 7 in both paths must match the "id" in ticket() and the id that open() hands to the
// screen state. The close and reopen paths are made by appending to this one.
const QString detailPath = QStringLiteral("/api/v1/feedbacks/7");
const QString messagesPath = QStringLiteral("/api/v1/feedbacks/7/messages");

// The author's name follows "is_admin" and not "is_me": an admin's message is from Budi, any other
// from Sari. Every message has the same time, so only its place in the list tells its age.
QJsonObject message(const QString& content, bool mine = false, bool admin = false)
{
    return {{"is_me", mine}, {"is_admin", admin}, {"user", QJsonObject{{"name", admin ? "Budi" : "Sari"}}},
            {"content", content}, {"image_url", QJsonValue::Null}, {"created_at", "2026-03-10T05:00:00Z"}};
}

// The three flags are passed on as given and never derived from each other, so a test can serve
// combinations such as can_chat without show_chat.
QJsonObject ticket(bool showChat, bool canChat, bool closed, int messages = 0)
{
    QJsonArray list;
    // Messages run oldest first and alternate sides: three of them are "Pesan 1" (mine, Sari),
    // "Pesan 2" (Budi as admin) and "Pesan 3" (mine, Sari).
    for (int index = 0; index < messages; ++index)
        list.append(message(QStringLiteral("Pesan %1").arg(index + 1), index % 2 == 0, index % 2 == 1));
    return {{"id", 7},
            {"title", "Tombol absen"},
            {"description", "Tidak berfungsi"},
            {"is_closed", closed},
            {"created_at", "2026-03-10T05:00:00Z"},
            {"user", QJsonObject{{"name", "Sari"}}},
            {"images", QJsonArray{QJsonObject{{"url", "http://127.0.0.1:1/a.png"}}}},
            {"messages", list},
            {"show_chat", showChat},
            {"can_chat", canChat}};
}

// Successful answers carry their payload under "data". Refusals are set up with onJson() instead,
// because their text sits under "meta" or at the top level.
FakeResponse dataReply(const QJsonValue& data)
{
    return FakeResponse::json(200, QJsonObject{{"data", data}});
}

// One fake server, one signed-in user and at most one open page. A test calls serve() first and
// open() second, since the page asks for its ticket as soon as it exists.
struct Harness
{
    explicit Harness(const QString& role = QStringLiteral("member"))
    {
        // The user is stored before any page is opened, because the role decides whether the close
        // toggle and the sender's name are shown.
        runTask(f.store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, role));
        f.platform.imagePicker->folder = dir.filePath(QStringLiteral("picked"));
    }
    // The state is built from the fixture's container, navigator and notices, so it is destroyed
    // while these still exist.
    ~Harness() { state.reset(); }

    // The record is copied into the handler. A later call for the same path takes over from the
    // earlier one, which is how tests change what the next load returns.
    void serve(const QJsonObject& record)
    {
        f.server.on("GET", detailPath, [record](const RecordedRequest&) { return dataReply(record); });
    }
    // Constructing the state starts the first load without a call to load(), so tests go straight
    // on to wait for loaded().
    void open(bool twoPane = false)
    {
        state = std::make_unique<FeedbackDetailScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                            7, twoPane);
    }
    // Counts requests for the ticket itself: 1 after opening, 2 once a successful send has caused
    // a reload.
    int loads() const { return f.server.countOf("GET", detailPath); }
    // A picture the "user" picks.
    void pickPicture()
    {
        // The picture is wider than the 1280 pixels the page asks for, so a test can see that it
        // was scaled down.
        QImage image(2000, 1000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString source = dir.filePath(QStringLiteral("source.png"));
        QVERIFY(image.save(source));
        // The answer has to be queued before pick() runs, as the fake picker has no user to wait
        // for.
        f.platform.imagePicker->answers << QStringList{source};
        runTask(state->pick());
    }

    // Declared first and so destroyed last: the source picture and the picked copies stay on disk
    // for as long as the fixture and the page live.
    QTemporaryDir dir;
    SessionFixture f;
    // Null until open() is called.
    std::unique_ptr<FeedbackDetailScreenState> state;
};

} // namespace

class FeedbackDetailScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // The notice is expected in every row, even where the chat is open, and only a closed ticket
    // changes its wording. The tab counts messages whether or not the chat is shown.
    void theChatByShowChatAndCanChat_data()
    {
        QTest::addColumn<bool>("showChat");
        QTest::addColumn<bool>("canChat");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("chatTab");
        // canChat() still has to report true here: the state passes both flags on separately, and
        // the missing chat comes from showChat() alone.
        QTest::newRow("no chat: can_chat plays no part") << false << true << false << 0 << "Menunggu tanggapan admin." << "Chat (0)";
        QTest::newRow("chat open") << true << true << false << 3 << "Menunggu tanggapan admin." << "Chat (3)";
        QTest::newRow("waiting for an administrator") << true << false << false << 1 << "Menunggu tanggapan admin." << "Chat (1)";
        QTest::newRow("closed") << true << false << true << 2
                                << "Kritik & saran ini sudah ditutup. Chat tidak bisa diisi lagi." << "Chat (2)";
    }
    void theChatByShowChatAndCanChat()
    {
        QFETCH(bool, showChat);
        QFETCH(bool, canChat);
        QFETCH(bool, closed);
        QFETCH(int, messages);
        QFETCH(QString, notice);
        QFETCH(QString, chatTab);
        Harness h;
        h.serve(ticket(showChat, canChat, closed, messages));
        h.open();
        // The load is asynchronous, so this waits for it; the plain comparisons below would
        // otherwise see an empty page.
        QTRY_VERIFY(h.state->loaded());
        QCOMPARE(h.state->showChat(), showChat);
        QCOMPARE(h.state->canChat(), canChat);
        QCOMPARE(h.state->isClosed(), closed);
        QCOMPARE(h.state->composerNotice(), notice);
        QCOMPARE(h.state->chatTabLabel(), chatTab);
        QCOMPARE(h.state->messages()->count(), messages);
        QCOMPARE(h.state->images(), QStringList{"http://127.0.0.1:1/a.png"});
        // The row without messages has nothing at index 0 to read.
        if (messages > 0) {
            // Newest first for the bottom-up list.
            const auto newest = h.state->messages()->get(0).value<FeedbackMessageRow>();
            // With three messages, index 0 holds "Pesan 3" and index 2 holds "Pesan 1".
            QCOMPARE(newest.content, QStringLiteral("Pesan %1").arg(messages));
            const auto oldest = h.state->messages()->get(messages - 1).value<FeedbackMessageRow>();
            QVERIFY(oldest.isMe);
            QCOMPARE(oldest.authorLine, QStringLiteral("Sari"));
        }
        // The second oldest message is the first one by an admin: "Pesan 2", at index 1 of three
        // or index 0 of two. Its author line gains the "(Admin)" suffix that Sari's lacks.
        if (messages > 1)
            QCOMPARE(h.state->messages()->get(messages - 2).value<FeedbackMessageRow>().authorLine, QStringLiteral("Budi (Admin)"));
    }

    void membersNeverSeeTheToggleNorTheSender_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("member") << "member" << false;
        QTest::newRow("admin") << "admin" << true;
    }
    void membersNeverSeeTheToggleNorTheSender()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        Harness h(role);
        h.serve(ticket(true, true, false));
        h.open();
        QTRY_VERIFY(h.state->loaded());
        QCOMPARE(h.state->showToggle(), admin);
        // The label follows the ticket's state and not the role, so a member's page has it too
        // although the toggle is hidden.
        QCOMPARE(h.state->toggleLabel(), QStringLiteral("Tutup"));
        // Comparing with the role covers both directions: an admin's line must start with the
        // sender, and a member's must not.
        QCOMPARE(h.state->metaLine().startsWith(QStringLiteral("Sari \u2022 ")), admin);
        // 05:00 UTC on 10 March falls in March 2026 in every time zone, so the check holds
        // whatever zone the machine is set to.
        QVERIFY(h.state->metaLine().endsWith(QStringLiteral("2026")) || h.state->metaLine().contains(QStringLiteral("Mar 2026")));
    }

    void aBlankSendDoesNothing()
    {
        Harness h;
        h.serve(ticket(true, true, false));
        h.open();
        QTRY_VERIFY(h.state->loaded());
        // Not empty, but nothing is left after trimming and no picture is attached, so there is
        // nothing to send.
        h.state->setMessageText(QStringLiteral("  \n "));
        runTask(h.state->sendMessage());
        QCOMPARE(h.f.server.countOf("POST", messagesPath), 0);
        QVERIFY(!h.state->sending());
    }

    // A picture alone goes without a "content" part; afterwards the
    // thumbnail is gone and the ticket is loaded again.
    void aPictureAloneIsSent()
    {
        Harness h;
        h.serve(ticket(true, true, false));
        // The reply holds just an id. The chat is therefore refreshed by loading the ticket again
        // and not from this answer.
        h.f.server.on("POST", messagesPath, [](const RecordedRequest&) { return dataReply(QJsonObject{{"id", 1}}); });
        h.open();
        QTRY_VERIFY(h.state->loaded());
        h.pickPicture();
        QVERIFY(h.state->hasAttachment());
        // The limits are handed to the picker with the request, so the scaling happens when the
        // picture is picked and not when it is sent.
        const ImagePickOptions asked = h.f.platform.imagePicker->requests.last();
        QVERIFY(!asked.multiple);
        QCOMPARE(asked.maxWidth, std::optional<int>(1280));
        QCOMPARE(asked.quality, 75);
        QCOMPARE(QImage(h.state->attachmentPath()).width(), 1280);

        runTask(h.state->sendMessage());
        const RecordedRequest sent = h.f.server.requestsTo(messagesPath).last();
        const auto parts = multipart_reader::read(sent.header("content-type"), sent.body);
        QVERIFY(parts);
        QCOMPARE(parts->size(), 1);
        QCOMPARE(parts->first().name, QStringLiteral("image"));
        // The source was a PNG, so these first bytes show that the picked copy was encoded anew.
        QVERIFY(parts->first().data.startsWith("\xFF\xD8"));  // JPEG
        QVERIFY(!h.state->hasAttachment());
        QCOMPARE(h.loads(), 2);
        QVERIFY(!h.state->sending());
    }

    void aFailedSendKeepsTextAndPicture()
    {
        Harness h;
        h.serve(ticket(true, true, false));
        // This refusal carries its text under "meta", and the notice must show that text
        // unchanged.
        h.f.server.onJson("POST", messagesPath, 422, QJsonObject{{"meta", QJsonObject{{"message", "Gambar terlalu besar."}}}});
        h.open();
        QTRY_VERIFY(h.state->loaded());
        h.pickPicture();
        // The outer spaces tell the two texts apart: the field keeps them, while the request
        // carries the trimmed "Lihat ini".
        h.state->setMessageText(QStringLiteral("  Lihat ini  "));
        runTask(h.state->sendMessage());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Gambar terlalu besar."});
        QVERIFY(!h.f.platform.notices.shown.front().backgroundColor);  // the default notice colours
        QCOMPARE(h.state->messageText(), QStringLiteral("  Lihat ini  "));
        QVERIFY(h.state->hasAttachment());
        QVERIFY(!h.state->sending());
        // Only the load from opening: a refused send does not fetch the ticket again.
        QCOMPARE(h.loads(), 1);
        // The server records refused requests too. The header is needed along with the body
        // because it holds the boundary that separates the parts.
        const auto parts = multipart_reader::read(h.f.server.requestsTo(messagesPath).last().header("content-type"),
                                                  h.f.server.requestsTo(messagesPath).last().body);
        QCOMPARE(multipart_reader::find(*parts, "content")->data, QByteArray("Lihat ini"));  // trimmed
    }

    // The field stays editable while a message goes out: what was typed
    // meanwhile is kept; an unchanged field is emptied.
    void onlyAnUnchangedFieldIsEmptied_data()
    {
        QTest::addColumn<QString>("typedMeanwhile");
        QTest::addColumn<QString>("after");
        // An empty first column means that the field is left alone during the send, not that it is
        // cleared.
        QTest::newRow("unchanged") << "" << "";
        // The new text begins with the sent "Halo admin", so the page must compare the whole field
        // and not just its start.
        QTest::newRow("typed on") << "Halo admin, satu lagi" << "Halo admin, satu lagi";
        QTest::newRow("emptied and retyped") << "Baru" << "Baru";
    }
    void onlyAnUnchangedFieldIsEmptied()
    {
        QFETCH(QString, typedMeanwhile);
        QFETCH(QString, after);
        Harness h;
        h.serve(ticket(true, true, false));
        // Holding the reply back gives the test a stretch of time in which the message is out but
        // not yet confirmed.
        h.f.server.on("POST", messagesPath,
                      [](const RecordedRequest&) { return FakeResponse::withheld(dataReply(QJsonObject{{"id", 1}})); });
        h.open();
        QTRY_VERIFY(h.state->loaded());
        h.state->setMessageText(QStringLiteral("Halo admin"));
        // send() returns at once. Running sendMessage() to its end would never finish here, since
        // the reply is released further down.
        h.state->send();
        // Once the server holds the request, its text is fixed, so what is typed after this cannot
        // slip into it.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        QVERIFY(h.state->sending());
        // The state itself has to ignore this call, which the single POST counted at the end
        // confirms.
        h.state->send();  // the button is disabled meanwhile
        if (!typedMeanwhile.isEmpty())
            h.state->setMessageText(typedMeanwhile);
        h.f.server.releaseWithheld();
        QTRY_VERIFY(!h.state->sending());
        QCOMPARE(h.state->messageText(), after);
        QCOMPARE(h.f.server.countOf("POST", messagesPath), 1);
    }

    void closingShowsTheReturnedRecordBeforeTheReload()
    {
        Harness h(QStringLiteral("admin"));
        h.serve(ticket(true, true, false));
        h.open();
        QTRY_VERIFY(h.state->loaded());
        QCOMPARE(h.state->toggleLabel(), QStringLiteral("Tutup"));
        QJsonObject closedRecord = ticket(true, false, true);
        h.f.server.on("POST", detailPath + "/close", [closedRecord](const RecordedRequest&) { return dataReply(closedRecord); });
        // Set only after the first load, so the reload is the one GET that is held back.
        h.f.server.on("GET", detailPath,
                      [closedRecord](const RecordedRequest&) { return FakeResponse::withheld(dataReply(closedRecord)); });
        h.state->toggleClosed();
        QVERIFY(h.state->toggling());
        // The close request is answered at once, so the one withheld reply belongs to the reload.
        // What the page shows from here on can only come from the record that the close request
        // returned.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);  // the reload waits
        QVERIFY(h.state->isClosed());
        QCOMPARE(h.state->toggleLabel(), QStringLiteral("Buka"));
        QCOMPARE(h.state->toggleIcon(), QStringLiteral("lock_open"));
        QVERIFY(!h.state->canChat());
        // The toggle stays busy through both the close request and the reload, so it cannot be
        // used again in between.
        QVERIFY(h.state->toggling());
        QCOMPARE(h.f.server.releaseWithheld(), 1);
        QTRY_VERIFY(!h.state->toggling());
        QVERIFY(h.state->isClosed());
    }

    // Only the page beside the list tells it of a change.
    void changesAreReportedOnlyInTwoPanes_data()
    {
        QTest::addColumn<bool>("twoPane");
        QTest::newRow("two panes") << true;
        QTest::newRow("one pane") << false;
    }
    void changesAreReportedOnlyInTwoPanes()
    {
        QFETCH(bool, twoPane);
        Harness h(QStringLiteral("admin"));
        h.serve(ticket(true, true, false));
        h.f.server.on("POST", messagesPath, [](const RecordedRequest&) { return dataReply(QJsonObject{{"id", 1}}); });
        h.f.server.on("POST", detailPath + "/close", [](const RecordedRequest&) { return dataReply(ticket(true, false, true)); });
        // This refusal has its "message" at the top level and not under "meta"; the notice must
        // find the text in either place.
        h.f.server.onJson("POST", detailPath + "/reopen", 403, QJsonObject{{"message", "Dilarang."}});
        h.open(twoPane);
        QTRY_VERIFY(h.state->loaded());
        // Attached after the first load, so only what follows is counted.
        QSignalSpy changed(h.state.get(), &FeedbackDetailScreenState::changed);
        h.state->setMessageText(QStringLiteral("Sudah diperbaiki."));
        runTask(h.state->sendMessage());
        QCOMPARE(changed.size(), twoPane ? 1 : 0);
        // setClosed() takes no argument and goes by the ticket shown: an open one is closed, a
        // closed one reopened.
        runTask(h.state->setClosed());
        QCOMPARE(changed.size(), twoPane ? 2 : 0);
        // A refused reopen is a notice and no change.
        h.serve(ticket(true, false, true));
        // Until now each load returned the open ticket. Loading the closed one makes the next
        // setClosed() go to the reopen path.
        runTask(h.state->load());
        runTask(h.state->setClosed());
        QCOMPARE(changed.size(), twoPane ? 2 : 0);
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Dilarang."});
        QVERIFY(!h.state->toggling());
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("nothing shown yet") << false;
        QTest::newRow("a ticket shown") << true;
    }
    void loadFailures()
    {
        QFETCH(bool, shownFirst);
        Harness h;
        if (shownFirst) {
            h.serve(ticket(true, true, false, 2));
            h.open();
            QTRY_VERIFY(h.state->loaded());
        }
        // Takes over from the handler set by serve(), so in the second row the first load succeeds
        // and the next one fails.
        h.f.server.onJson("GET", detailPath, 404, QJsonObject{{"meta", QJsonObject{{"message", "Tidak ditemukan."}}}});
        if (shownFirst)
            runTask(h.state->load());
        else
            h.open();
        QTRY_COMPARE(h.state->error(), QStringLiteral("Tidak ditemukan."));
        // A failed reload sets the error but leaves the ticket and its two messages in place;
        // without an earlier ticket the page stays unloaded and empty.
        QCOMPARE(h.state->loaded(), shownFirst);
        QCOMPARE(h.state->messages()->count(), shownFirst ? 2 : 0);
        // A load failure is reported through error() alone, unlike a failed send, which raises a
        // notice.
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void aPageClosedDuringASendShowsNothing_data()
    {
        QTest::addColumn<int>("status");
        // Each outcome would normally leave its own trace: an accepted send empties the field and
        // reloads, a refused one raises a notice.
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 422;
    }
    void aPageClosedDuringASendShowsNothing()
    {
        QFETCH(int, status);
        Harness h;
        h.serve(ticket(true, true, false));
        h.f.server.on("POST", messagesPath, [status](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(status, QJsonObject{{"data", QJsonObject{}}, {"message", "x"}}));
        });
        h.open();
        QTRY_VERIFY(h.state->loaded());
        h.state->setMessageText(QStringLiteral("Halo"));
        h.state->send();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        // Disposed but not destroyed, so the state can still be inspected after the late reply.
        h.state->dispose();
        h.f.server.releaseWithheld();
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives the
        // reply time to arrive and do its work.
        QTest::qWait(200);
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
        QCOMPARE(h.loads(), 1);
        QCOMPARE(h.state->messageText(), QStringLiteral("Halo"));
    }

    void picturesOpenTheViewer()
    {
        Harness h;
        // Both chat flags are off, since viewing a picture does not depend on the chat.
        h.serve(ticket(false, false, false));
        h.open();
        QTRY_VERIFY(h.state->loaded());
        h.state->openImage(QStringLiteral("http://127.0.0.1:1/a.png"));
        QTRY_COMPARE(h.f.platform.navigator.operations.size(), 1);
        QCOMPARE(h.f.platform.navigator.operations.first().route,
                 routes::to(FeedbackImageArgs{QStringLiteral("http://127.0.0.1:1/a.png")}));
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below.
QTEST_MAIN(FeedbackDetailScreenTest)
#include "tst_feedback_detail_screen.moc"
