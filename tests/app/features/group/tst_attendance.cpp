// Confirming a reading: the announcement for the group's chat, and the whole
// flow of "Beritahu Grup" (dialogs, sheet, requests, closing values) against
// the fake server.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/group/presentation/screens/attendance_flow.h"
#include "features/group/presentation/screens/khatam_screen.h"
#include "features/group/presentation/screens/reading_detail_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString chatPath = u"/api/v1/groups/7/histories/chat"_s;
const QString markReadPath = u"/api/v1/groups/7/histories/mark-read"_s;
const QString attendancePath = u"/api/v1/readings/attendances"_s;

// The label takes its day from the last digit of the id, so 22 gives "Hari ke-2" and 23 gives
// "Hari ke-3". Expected texts below rely on this.
QVariantMap pendingEntry(qint64 id, const QString& menu, bool opened, const QString& icon = u"🌱"_s,
                         const QString& type = u"daily"_s)
{
    return {{"type", type}, {"id", id},          {"label", u"Hari ke-%1"_s.arg(id % 10)},
            {"menu_text", menu}, {"has_opened", opened}, {"icon", icon}};
}

// A record for day 4 whose single part repeats the top-level values. The default menu text has
// spaces around it, so each expected line also shows that it is trimmed. Without pending readings
// the pending_before key is left out altogether.
QVariantMap dayRecord(const QVariantList& pending = {}, const QString& menu = u" Yohanes 3:1-6 "_s)
{
    QVariantMap part{{"id", 31}, {"day", 4}, {"menu_text", menu}};
    QVariantMap data = part;
    data.insert(u"parts"_s, QVariantList{part});
    if (!pending.isEmpty())
        data.insert(u"pending_before"_s, pending);
    return data;
}

QVariantMap introductionRecord(const QString& title)
{
    return {{"id", 5}, {"is_kata_pengantar", true}, {"title", title}};
}

// The line for the current reading as it should appear in the chat: the icon, the trimmed menu
// text and the day label. The icon and the label come from the page's arguments, not from the
// record.
const QString dayLine = u"🌿 Yohanes 3:1-6 (Hari ke-4)"_s;

// The closing paragraph for a completed menu. The count and the last reading are the parts that
// vary; the group's name does not appear in it.
QString khatamLine(int count, const QString& last)
{
    return u"🎉 SELAMAT! Telah menyelesaikan "_s + last + u", bacaan TERAKHIR dari menu TVL. Ini adalah khatam ke-"_s
        + QString::number(count) + u" di Tavelin. Puji Tuhan! 🙏"_s;
}

// The fixture with a reading page on it. The constructor gives each request of the flow a
// successful answer, and a test registers the same method and path again to replace one. The state
// is a member and the fixture a base, so the state is destroyed first.
struct Harness : SessionFixture
{
    std::unique_ptr<ReadingDetailScreenState> state;
    std::shared_ptr<TaskOutcome<QVariant>> closing;

    Harness()
    {
        server.onJson("POST", u"/api/v1/readings/opens"_s, 201, QJsonObject{});
        server.onJson("GET", u"/api/v1/scriptures/types"_s, 200, QJsonObject{{"data", QJsonArray{}}});
        server.onJson("POST", attendancePath, 201, QJsonObject{{"data", QJsonObject{{"id", 1}}}});
        // The id 9001 matters: the flow must hand it on to mark-read as last_history_id.
        server.onJson("POST", chatPath, 201, QJsonObject{{"data", QJsonObject{{"id", 9001}}}});
        server.onJson("POST", markReadPath, 200, QJsonObject{});
    }

    // The page stands on the navigator, so that its closing value is seen.
    ReadingDetailScreenState& open(const QVariantMap& record, bool isLate = false)
    {
        // The push yields a task that ends when the page is popped. Its outcome is kept, so done
        // stays false while the page stands, and value then holds what the page closed with.
        closing = startTask(platform.navigator.push(Route(routes::readingDetail)));
        const ReadingItem::Ptr item = ReadingItem::create(record);
        ReadingDetailArgs args{item, u" : Minggu, 4 Januari 2026"_s, u"Hari ke-4"_s, u"7"_s, isLate, u"🌿"_s, false};
        state = std::make_unique<ReadingDetailScreenState>(container(), platform.navigator, platform.notices, args);
        state->initState();
        // The opening report ends before the member acts, so that none of
        // its traffic is under way during the flow.
        if (!QTest::qWaitFor([&item] { return item->isOpened(); }, 5000))
            qWarning("the opening was not reported");
        return *state;
    }

    int count(const QString& path) const { return int(server.requestsTo(path).size()); }
    // Gives the text of one chat post, by default the latest. At least one must have been sent,
    // since at() needs a valid index.
    QString chatContent(int index = -1) const
    {
        const auto chats = server.requestsTo(chatPath);
        return chats.at(index < 0 ? chats.size() - 1 : index).json().toObject().value("content").toString();
    }
    // Without a notice this is an empty string, so a row that expects none can be compared in the
    // same way as the others.
    QString lastNotice() const
    {
        return platform.notices.shown.empty() ? QString() : platform.notices.shown.back().text;
    }
};

} // namespace

class AttendanceTest : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
    void flow_data();
    void flow();
    void retryAfterAFailedChatPostOnlyAnnounces();
    void completionPageComesBeforeThePageCloses();
    void requestsFinishAfterThePageClosed();
    void readFirstDialogNamesTheFirstPendingReading();
    void attendanceTabFollowsTheState();
};

// Rows for the text alone, without a server. A confirmedInSheet row lists the pending readings
// before the current one, and a valid completion adds its paragraph after a blank line.
void AttendanceTest::announcement_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<bool>("isLate");
    QTest::addColumn<bool>("confirmedInSheet");
    QTest::addColumn<QVariant>("completion");
    QTest::addColumn<QString>("expected");

    // The second entry has a blank menu text, so its label stands in for it and the line reads
    // "Hari ke-3 (Hari ke-3)".
    const QVariantList two{pendingEntry(22, u" Mazmur 2:1-6 "_s, true), pendingEntry(23, u"  "_s, true, u"🌾"_s)};
    // Being late makes no difference to an introduction: it is announced with SELESAI, where a
    // late day gets TERTINGGAL.
    QTest::newRow("introduction with its title, also late")
        << introductionRecord(u"  Pengantar Injil "_s) << true << false << QVariant()
        << u"SELESAI 🌿 Kata Pengantar: Pengantar Injil"_s;
    QTest::newRow("introduction with a blank title")
        << introductionRecord(u"   "_s) << false << false << QVariant() << u"SELESAI 🌿 Kata Pengantar"_s;
    QTest::newRow("day on time") << dayRecord() << false << false << QVariant() << u"SELESAI "_s + dayLine;
    QTest::newRow("day late") << dayRecord() << true << false << QVariant() << u"TERTINGGAL "_s + dayLine;
    QTest::newRow("day with a blank menu text")
        << dayRecord({}, u"  "_s) << false << false << QVariant() << u"SELESAI 🌿 Kata Pengantar (Hari ke-4)"_s;
    QTest::newRow("one pending confirmed on time")
        << dayRecord({two.first()}) << false << true << QVariant()
        << u"TERTINGGAL\n🌱 Mazmur 2:1-6 (Hari ke-2)\nSELESAI\n"_s + dayLine;
    QTest::newRow("two pending confirmed on time")
        << dayRecord(two) << false << true << QVariant()
        << u"TERTINGGAL\n🌱 Mazmur 2:1-6 (Hari ke-2)\n🌾 Hari ke-3 (Hari ke-3)\nSELESAI\n"_s + dayLine;
    // When the current reading is late too, the SELESAI heading is left out and its line joins the
    // others under TERTINGGAL.
    QTest::newRow("two pending confirmed, the current one late as well")
        << dayRecord(two) << true << true << QVariant()
        << u"TERTINGGAL\n🌱 Mazmur 2:1-6 (Hari ke-2)\n🌾 Hari ke-3 (Hari ke-3)\n"_s + dayLine;
    // The entry does carry a label, "Hari ke-5", but the line of an introduction leaves it out.
    QTest::newRow("a pending introduction has no label")
        << dayRecord({pendingEntry(5, u"Pengantar"_s, true, u"🕊️"_s, u"kata_pengantar"_s)}) << false << true
        << QVariant() << u"TERTINGGAL\n🕊️ Pengantar\nSELESAI\n"_s + dayLine;
    QTest::newRow("completion with its last reading and count")
        << dayRecord() << false << false
        << QVariant(QVariantMap{{"khatam_count", 2}, {"last_menu_text", "Wahyu 22:1-21"}, {"group_name", "Grup Pagi"}})
        << u"SELESAI "_s + dayLine + u"\n\n"_s + khatamLine(2, u"Wahyu 22:1-21"_s);
    // An empty completion still counts as one. The count falls back to 1 and the name of the last
    // reading to "bacaan terakhir".
    QTest::newRow("completion without text or count")
        << dayRecord() << false << false << QVariant(QVariantMap{})
        << u"SELESAI "_s + dayLine + u"\n\n"_s + khatamLine(1, u"bacaan terakhir"_s);
    // The count is cut down to a whole number, not rounded: 3.7 gives 3. An empty text is treated
    // like a missing one.
    QTest::newRow("completion with a fractional count and an empty text")
        << dayRecord(two) << true << true << QVariant(QVariantMap{{"khatam_count", 3.7}, {"last_menu_text", ""}})
        << u"TERTINGGAL\n🌱 Mazmur 2:1-6 (Hari ke-2)\n🌾 Hari ke-3 (Hari ke-3)\n"_s + dayLine + u"\n\n"_s
            + khatamLine(3, u"bacaan terakhir"_s);
}

void AttendanceTest::announcement()
{
    QFETCH(QVariantMap, record);
    QFETCH(bool, isLate);
    QFETCH(bool, confirmedInSheet);
    QFETCH(QVariant, completion);
    QFETCH(QString, expected);

    const ReadingItem::Ptr item = ReadingItem::create(record);
    QString text = attendance_flow::singleAnnouncement(*item, u"Hari ke-4"_s, u"🌿"_s, isLate);
    // The sheet's text replaces the single one. The current reading is turned into the same type
    // as the pending ones, so that all lines are built alike.
    if (confirmedInSheet) {
        const PendingReadingItem current = attendance_flow::currentItem(*item, u"Hari ke-4"_s, u"🌿"_s);
        text = attendance_flow::confirmedAnnouncement(attendance_flow::pendingOf(*item), current, isLate);
    }
    QJsonObject reply{{"data", QJsonObject{}}};
    // The key is added only for a valid variant. An empty map is valid and gives an empty object,
    // which is how the row without text or count differs from having no completion.
    if (completion.isValid())
        reply.insert("completion", QJsonObject::fromVariantMap(completion.toMap()));
    const std::optional<attendance_flow::Completion> record_ = attendance_flow::completionOf(reply);
    QCOMPARE(record_.has_value(), completion.isValid());
    if (record_)
        text = attendance_flow::withCompletion(text, *record_);
    QCOMPARE(text, expected);
}

// Each row names what the member does, how the server answers, and then what must have been sent
// and shown. The number of pending readings picks the path: none asks in a dialog, one or two open
// the sheet, and three lead to the dialog about reading the first one.
void AttendanceTest::flow_data()
{
    QTest::addColumn<QVariantList>("pending");
    QTest::addColumn<QString>("script");        // what the member does
    QTest::addColumn<int>("attendanceStatus");
    QTest::addColumn<QJsonObject>("attendanceReply");
    QTest::addColumn<int>("markReadStatus");
    QTest::addColumn<QByteArray>("body");       // the attendance request; "" when none is sent
    QTest::addColumn<int>("chats");
    QTest::addColumn<int>("markReads");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QVariant>("closing");      // invalid: the page stays

    // Request bodies are compared byte for byte, so the order of the keys counts, and so does the
    // group id being text while the reading id is a number.
    const QByteArray plainBody = "{\"group_id\":\"7\",\"menu_daily_reading_id\":31}";
    const QVariantMap opened2 = pendingEntry(22, u"Mazmur 2:1-6"_s, true);
    const QVariantMap opened3 = pendingEntry(23, u"Mazmur 3:1-6"_s, true);
    const QVariantMap unopened3 = pendingEntry(23, u"Mazmur 3:1-6"_s, false);
    // There is no completion in this reply, so a success ends with the page closing on its timer
    // and not with the completion page.
    const QJsonObject ok{{"data", QJsonObject{{"id", 1}}}};
    const QString done = u"Berhasil memberitahu grup!"_s;
    const QString failed = u"Gagal memberitahu grup. Silakan coba lagi."_s;
    const QString refused = u"Absen tidak dapat diproses."_s;

    QTest::newRow("no pending: confirmed in the dialog")
        << QVariantList{} << u"yes"_s << 201 << ok << 200 << plainBody << 1 << 1 << done << ReadingDetailResult::attended();
    QTest::newRow("no pending: the dialog is cancelled")
        << QVariantList{} << u"no"_s << 201 << ok << 200 << QByteArray() << 0 << 0 << QString() << QVariant();
    QTest::newRow("three pending: nothing is sent, the first one is opened")
        << QVariantList{opened2, opened3, pendingEntry(24, u"Mazmur 4:1-6"_s, true)} << u"readFirst"_s << 201 << ok
        << 200 << QByteArray() << 0 << 0 << QString() << ReadingDetailResult::openReading(u"daily"_s, 22);
    // The confirmed ids name the two pending readings only. The current one, 31, is ticked in the
    // sheet as well but travels in its own field.
    QTest::newRow("two pending opened and confirmed")
        << QVariantList{opened2, opened3} << u"tickAll"_s << 201 << ok << 200
        << QByteArray("{\"group_id\":\"7\",\"menu_daily_reading_id\":31,\"confirmed_reading_ids\":[{\"type\":\"daily\",\"id\":22},{\"type\":\"daily\",\"id\":23}]}")
        << 1 << 1 << done << ReadingDetailResult::attended();
    QTest::newRow("two pending, the sheet dismissed")
        << QVariantList{opened2, opened3} << u"dismiss"_s << 201 << ok << 200 << QByteArray() << 0 << 0 << QString()
        << QVariant();
    QTest::newRow("one pending not opened: Buka Menu opens it")
        << QVariantList{unopened3} << u"openFirst"_s << 201 << ok << 200 << QByteArray() << 0 << 0 << QString()
        << ReadingDetailResult::openReading(u"daily"_s, 23);
    // For 422 and 403 the member sees the server's message if it is text, and a fixed refusal
    // otherwise. A 500 shows the general failure even when it brings a message.
    QTest::newRow("422 with the server's message")
        << QVariantList{} << u"yes"_s << 422 << QJsonObject{{"message", "Sudah absen hari ini."}} << 200 << plainBody
        << 0 << 0 << u"Sudah absen hari ini."_s << QVariant();
    QTest::newRow("422 without a message") << QVariantList{} << u"yes"_s << 422 << QJsonObject{{"errors", QJsonObject{}}}
                                          << 200 << plainBody << 0 << 0 << refused << QVariant();
    QTest::newRow("403 without a message")
        << QVariantList{} << u"yes"_s << 403 << QJsonObject{} << 200 << plainBody << 0 << 0 << refused << QVariant();
    QTest::newRow("403 with a message that is not text")
        << QVariantList{} << u"yes"_s << 403 << QJsonObject{{"message", 5}} << 200 << plainBody << 0 << 0 << refused
        << QVariant();
    QTest::newRow("500: nothing reaches the chat")
        << QVariantList{} << u"yes"_s << 500 << QJsonObject{{"message", "Server error"}} << 200 << plainBody << 0 << 0
        << failed << QVariant();
    // One mark-read is expected because the request is made and then fails. By then the
    // announcement is in the chat, so the member still gets the thank-you.
    QTest::newRow("mark-read fails: still announced")
        << QVariantList{} << u"yes"_s << 201 << ok << 500 << plainBody << 1 << 1 << done
        << ReadingDetailResult::attended();
    // A type that is not text makes the entry unreadable. The flow then stops with the failure
    // notice before the sheet opens, and the script "none" matches no step below.
    QTest::newRow("a malformed pending entry fails before any request")
        << QVariantList{QVariantMap{{"type", 3}}} << u"none"_s << 201 << ok << 200 << QByteArray() << 0 << 0 << failed
        << QVariant();
    QTest::newRow("no token") << QVariantList{} << u"yes, signed out"_s << 201 << ok << 200 << QByteArray() << 0 << 0
                              << failed << QVariant();
}

// Plays one row in three stages: the member's steps, the wait until the flow has settled, and the
// comparison of requests, notice and closing value.
void AttendanceTest::flow()
{
    QFETCH(QVariantList, pending);
    QFETCH(QString, script);
    QFETCH(int, attendanceStatus);
    QFETCH(QJsonObject, attendanceReply);
    QFETCH(int, markReadStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, chats);
    QFETCH(int, markReads);
    QFETCH(QString, notice);
    QFETCH(QVariant, closing);

    Harness harness;
    harness.server.onJson("POST", attendancePath, attendanceStatus, attendanceReply);
    harness.server.onJson("POST", markReadPath, markReadStatus, QJsonObject{});
    auto& state = harness.open(dayRecord(pending));
    // The token is cleared after the page has opened, because reporting the opening is part of
    // open(). What fails is then the flow itself.
    if (script.endsWith(u"signed out"_s))
        runTask(harness.store().clearToken());

    state.notifyGroup();
    if (script.startsWith(u"yes"_s) || script == u"no"_s) {
        // The dialog must be open as soon as notifyGroup returns, so there is no waiting here. The
        // sheet and the read-first dialog appear later and are waited for.
        QVERIFY(state.confirmDialog()->isOpen());
        QCOMPARE(state.confirmDialog()->title(), u"Konfirmasi"_s);
        QCOMPARE(state.confirmDialog()->confirmLabel(), u"Ya, Beritahu Grup"_s);
        state.confirmDialog()->answer(script != u"no"_s);
    } else {
        QVERIFY(!state.confirmDialog()->isOpen());
    }
    if (script == u"tickAll"_s || script == u"dismiss"_s || script == u"openFirst"_s) {
        QTRY_VERIFY(state.susulanSheet()->host()->isOpen());
        // An open sheet already counts as submitting. The read-first dialog does not: there the
        // flow has ended and only the move to another reading remains.
        QVERIFY(state.isSubmitting());
        auto* sheet = state.susulanSheet();
        // The sheet lists the pending readings first and the current one last, so two pending give
        // three boxes.
        QCOMPARE(sheet->items().size(), pending.size() + 1);
        QCOMPARE(sheet->items().last().label(), u"Hari ke-4"_s);
        if (script == u"tickAll"_s) {
            for (int i = 0; i < sheet->items().size(); ++i) {
                // Checked before each tick: with three boxes, allChecked must still be false after
                // none, one and two ticks.
                QVERIFY(!sheet->allChecked());
                sheet->setChecked(i, true);
            }
            sheet->confirm();
        } else if (script == u"dismiss"_s) {
            sheet->host()->dismiss();
        } else {
            sheet->openMenu(0);
        }
    }
    if (script == u"readFirst"_s) {
        QTRY_VERIFY(state.readFirstOpen());
        QVERIFY(!state.isSubmitting());
        state.readFirstClosed();
    }

    // A row that expects no notice and no mark-read passes the first two waits at once. The wait
    // on isSubmitting then holds the test until the flow has ended, so the counts after it are
    // final.
    QTRY_COMPARE(harness.lastNotice(), notice);
    QTRY_COMPARE(harness.count(markReadPath), markReads);
    QTRY_VERIFY(!state.isSubmitting());
    QCOMPARE(harness.count(attendancePath), body.isEmpty() ? 0 : 1);
    if (!body.isEmpty()) {
        const RecordedRequest request = harness.server.requestsTo(attendancePath).first();
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
    }
    QCOMPARE(harness.count(chatPath), chats);
    QCOMPARE(harness.count(markReadPath), markReads);
    // The id comes from the reply to the chat post, which shows that the chat is posted before
    // mark-read.
    if (markReads > 0) {
        QCOMPARE(harness.server.requestsTo(markReadPath).first().json().toObject().value("last_history_id").toInt(),
                 9001);
        QCOMPARE(harness.server.requestsTo(chatPath).first().header("authorization"),
                 "Bearer " + SessionFixture::token.toUtf8());
    }
    // Compared once more after the flow has ended, so a later notice cannot have replaced the
    // expected one.
    QCOMPARE(harness.lastNotice(), notice);
    QCOMPARE(state.isAttended(), closing == ReadingDetailResult::attended());

    if (closing == ReadingDetailResult::attended()) {
        // The page closes 900 ms after the thank-you.
        harness.platform.clock->advance(899ms);
        QVERIFY(!harness.closing->done);
        harness.platform.clock->advance(1ms);
    }
    // For a row that keeps the page this compares false with false and passes at once.
    QTRY_COMPARE(harness.closing->done, closing.isValid());
    if (closing.isValid())
        QCOMPARE(*harness.closing->value, closing);
}

// The attendance is accepted but the chat post fails, so the member has to press again. The second
// run must not record the attendance twice.
void AttendanceTest::retryAfterAFailedChatPostOnlyAnnounces()
{
    Harness harness;
    // The completion comes only with this first reply. The retry makes no attendance request, so
    // the state has to keep the completion for the second announcement.
    harness.server.onJson("POST", attendancePath, 201,
                          QJsonObject{{"completion", QJsonObject{{"khatam_count", 2}, {"group_name", "Grup Pagi"}}}});
    harness.server.onJson("POST", chatPath, 500, QJsonObject{});
    auto& state = harness.open(dayRecord({pendingEntry(22, u"Mazmur 2:1-6"_s, true)}));
    state.notifyGroup();
    QTRY_VERIFY(state.susulanSheet()->host()->isOpen());
    // With one pending reading the sheet has two boxes: 0 is the pending one and 1 the current
    // one.
    state.susulanSheet()->setChecked(0, true);
    state.susulanSheet()->setChecked(1, true);
    state.susulanSheet()->confirm();
    QTRY_COMPARE(harness.lastNotice(), u"Gagal memberitahu grup. Silakan coba lagi."_s);
    // The page counts as attended only once the group has been told, not when the attendance is
    // accepted.
    QVERIFY(!state.isAttended());
    QVERIFY(!state.isSubmitting());
    // The fake server records a post even if it answers 500, so the failed text can be compared
    // with the one sent again.
    const QString announced = harness.chatContent();
    QCOMPARE(announced, u"TERTINGGAL\n🌱 Mazmur 2:1-6 (Hari ke-2)\nSELESAI\n"_s + dayLine + u"\n\n"_s
                            + khatamLine(2, u"bacaan terakhir"_s));

    // The attendance is on the server: the retry asks nothing and posts the
    // same announcement only.
    harness.server.onJson("POST", chatPath, 201, QJsonObject{{"data", QJsonObject{{"id", 77}}}});
    state.notifyGroup();
    QVERIFY(!state.confirmDialog()->isOpen());
    QVERIFY(!state.susulanSheet()->host()->isOpen());
    QTRY_VERIFY(state.isAttended());
    QCOMPARE(harness.count(attendancePath), 1);
    QCOMPARE(harness.count(chatPath), 2);
    QCOMPARE(harness.chatContent(), announced);
    QCOMPARE(harness.server.requestsTo(markReadPath).last().json().toObject().value("last_history_id").toInt(), 77);
    // ...and goes on as after a first success: the completion page.
    QTRY_COMPARE(harness.platform.navigator.currentRoute().name, routes::khatam);
}

// A completion changes how the page ends: the completion page goes on top, and the reading page
// closes with its attended value when that page is popped.
void AttendanceTest::completionPageComesBeforeThePageCloses()
{
    Harness harness;
    harness.server.onJson("POST", attendancePath, 201,
                          QJsonObject{{"completion", QJsonObject{{"khatam_count", 2.0},
                                                                 {"last_menu_text", "Wahyu 22:1-21"},
                                                                 {"group_name", "Grup Pagi"}}}});
    auto& state = harness.open(dayRecord());
    state.notifyGroup();
    state.confirmDialog()->answer(true);
    QTRY_COMPARE(harness.platform.navigator.currentRoute().name, routes::khatam);
    QCOMPARE(harness.chatContent(), u"SELESAI "_s + dayLine + u"\n\n"_s + khatamLine(2, u"Wahyu 22:1-21"_s));
    const KhatamArgs args = KhatamArgs::fromArguments(harness.platform.navigator.currentRoute().arguments);
    QCOMPARE(args, (KhatamArgs{u"Grup Pagi"_s, u"Wahyu 22:1-21"_s, 2}));
    QVERIFY(state.isAttended());
    QCOMPARE(harness.lastNotice(), u"Berhasil memberitahu grup!"_s);

    // No timer closes the page while the completion page is up.
    harness.platform.clock->advance(5s);
    // Five seconds is well past the 900 ms after which the page closes when there is no
    // completion.
    QVERIFY(!harness.closing->done);
    harness.platform.navigator.pop();
    QTRY_VERIFY(harness.closing->done);
    QCOMPARE(*harness.closing->value, ReadingDetailResult::attended());
}

void AttendanceTest::requestsFinishAfterThePageClosed()
{
    Harness harness;
    // Holding back the attendance answer keeps the flow between its first and second request while
    // the page is destroyed.
    harness.server.on("POST", attendancePath, [](const RecordedRequest&) {
        return FakeResponse::withheld(FakeResponse::json(201, QJsonObject{}));
    });
    auto& state = harness.open(dayRecord());
    state.notifyGroup();
    state.confirmDialog()->answer(true);
    // Waits until the request is at the server, so that the page closes during the attendance and
    // not before it.
    QTRY_COMPARE(harness.count(attendancePath), 1);
    const int noticesBefore = int(harness.platform.notices.shown.size());
    harness.state.reset(); // the page closes while the attendance is on its way
    QCOMPARE(harness.server.releaseWithheld(), 1);
    // The chat post and mark-read must still follow without the page. Mark-read is the last of
    // them, so waiting for it covers both.
    QTRY_COMPARE(harness.count(markReadPath), 1);
    QCOMPARE(harness.count(chatPath), 1);
    QCOMPARE(harness.chatContent(), u"SELESAI "_s + dayLine);
    QTest::qWait(50);
    QCOMPARE(int(harness.platform.notices.shown.size()), noticesBefore);
    // This goes past the 900 ms delay: with the page gone, no timer may pop the navigator.
    harness.platform.clock->advance(1s);
    QVERIFY(!harness.closing->done);
}

void AttendanceTest::readFirstDialogNamesTheFirstPendingReading()
{
    Harness harness;
    // Three entries are needed to reach this dialog, since two would open the sheet.
    auto& state = harness.open(dayRecord({pendingEntry(22, u"  "_s, true, u"🌱"_s),
                                          pendingEntry(23, u"Mazmur 3:1-6"_s, true),
                                          pendingEntry(24, u"Mazmur 4:1-6"_s, true)}));
    state.notifyGroup();
    QTRY_VERIFY(state.readFirstOpen());
    QCOMPARE(state.readFirstIcon(), u"🌱"_s);
    QCOMPARE(state.readFirstName(), u"Hari ke-2 (Hari ke-2)"_s); // blank menu text: the label
    // An introduction is named by its trimmed menu text alone, without the label in brackets that
    // a day gets.
    QCOMPARE(attendance_flow::readFirstName(PendingReadingItem(u"kata_pengantar"_s, 5, u"Pengantar"_s,
                                                               u" Pembuka "_s, true, u"🕊️"_s)),
             u"Pembuka"_s);
    state.readFirstClosed();
    QTRY_VERIFY(harness.closing->done);
    QCOMPARE(*harness.closing->value, ReadingDetailResult::openReading(u"daily"_s, 22));
}

// Two facts give four views: whether the reading is attended, and whether the member has left the
// group. Each state is made directly, without open(), because no closing value is looked at here.
void AttendanceTest::attendanceTabFollowsTheState()
{
    using View = ReadingDetailScreenState::AttendanceView;
    Harness harness;
    QVariantMap attended = dayRecord();
    // Variants hand out copies, so the changed part has to be put back into the record below.
    QVariantMap part = attended.value("parts").toList().first().toMap();
    const QDateTime at(QDate(2026, 1, 4), QTime(6, 5));
    // The time is made in local time and sent as UTC, and the expected text shows it in local time
    // again. The test therefore does not depend on the machine's time zone.
    part.insert("attended_at", at.toUTC().toString(Qt::ISODate));
    attended.insert("parts", QVariantList{part});

    const auto make = [&harness](const QVariantMap& record, bool left) {
        ReadingDetailArgs args{ReadingItem::create(record), {}, u"Hari ke-4"_s, u"7"_s, false, u"🌿"_s, left};
        return std::make_unique<ReadingDetailScreenState>(harness.container(), harness.platform.navigator,
                                                          harness.platform.notices, args);
    };
    auto ask = make(dayRecord(), false);
    ask->initState();
    QCOMPARE(ask->attendanceView(), View::Ask);
    QCOMPARE(ask->attendanceHeading(), u"Sudah Selesai Membaca?"_s);

    auto thanked = make(attended, false);
    thanked->initState();
    QCOMPARE(thanked->attendanceView(), View::Thanked);
    QCOMPARE(thanked->attendanceText(), u"Grup Anda telah diberitahu bahwa Anda telah menyelesaikan bacaan ini pada "_s
                                            + QLocale().toString(at, u"dd MMM yyyy, HH:mm"_s) + u'.');

    auto leftAttended = make(attended, true);
    leftAttended->initState();
    QCOMPARE(leftAttended->attendanceView(), View::LeftAttended);
    QCOMPARE(leftAttended->attendanceText(), u"Anda telah menyelesaikan bacaan ini pada "_s
                                                 + QLocale().toString(at, u"dd MMM yyyy, HH:mm"_s)
                                                 + u", sebelum keluar dari grup."_s);

    auto left = make(dayRecord(), true);
    left->initState();
    QCOMPARE(left->attendanceView(), View::Left);
    QCOMPARE(left->attendanceHeading(), u"Anda Sudah Keluar dari Grup"_s);
    // Leaving the group blocks the flow in the state itself, so a direct call must not open the
    // dialog.
    left->notifyGroup(); // no button: nothing happens
    QVERIFY(!left->confirmDialog()->isOpen());
}

QTEST_MAIN(AttendanceTest)
#include "tst_attendance.moc"
