// The notification settings card against the fake server: reading times,
// applying replies key by key, one-key changes that show only the server's
// answer, time picking with its refusals, the reset after confirmation,
// 401 on load and on save, and a card gone while its request runs.
#include "console_capture.h"
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "core/widgets/time_picker_state.h"
#include "features/profile/presentation/widgets/notification_settings_card.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Apart from the table of time texts, the tests build a Card, which scripts the reply to the load,
// connects the state to the session fixture and plays the user in the time picker. After open()
// has waited for the load, a test registers the reply to a PUT or POST, calls a setter or starts a
// task, and compares the state, the bodies sent and the notices shown. Replies arrive through the
// event loop, so the checks wait for the loading, saving or done flag before they look at results.
const QString path = QStringLiteral("/api/v1/user/notification-settings");

// Builds a complete reply in which single keys can be replaced, also by a value of the wrong type.
// The base values differ on purpose-relevant points from what the card holds before loading, such
// as 05:30 against 06:00 and false against true for the system defaults, so a test can tell a
// loaded value from an untouched one.
QJsonObject settings(QJsonObject overrides = {})
{
    QJsonObject data{{"reading_notification_time", "05:30"},
                     {"chat_notification_enabled", true},
                     {"mention_notification_enabled", true},
                     {"quiet_enabled", true},
                     {"quiet_start", "22:00"},
                     {"quiet_end", "06:00"},
                     {"quiet_saturday", false},
                     {"quiet_sunday", true},
                     {"follows_system_defaults", false}};
    // QJsonObject::insert replaces the value of a key that is already there, so an override wins
    // over the base value.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        data.insert(it.key(), it.value());
    return QJsonObject{{"meta", QJsonObject{{"status", 200}}}, {"data", data}};
}

} // namespace

// Card is built anew inside each test that needs it, so replies, requests and notices do not carry
// over from one test or data row to the next.
class NotificationSettingsCardTest : public QObject
{
    Q_OBJECT

    struct Card
    {
        // Declared before the state: members are destroyed in reverse order, so the state goes
        // while the container and notice area it was given still exist.
        SessionFixture fixture;
        // Held by pointer so that a test can destroy the card's state alone and keep the server
        // and notices for checking.
        std::unique_ptr<NotificationSettingsCardState> state = std::make_unique<NotificationSettingsCardState>();
        // What the user picks in the next time picker (none: cancel).
        std::optional<QTime> nextPick;
        // One entry for each picker opened, as "help @time". It is written before the pick is
        // made, so it shows the time the picker started with.
        QStringList pickerHelp;

        // Only prepares the reply and the connections; the load waits for open() or
        // componentComplete(). The picker handler keeps a pointer to this object, so a Card must
        // stay where it was built.
        explicit Card(const QJsonValue& loaded = settings(), int status = 200)
        {
            fixture.server.onJson("GET", path, status, loaded);
            state->setContainer(&fixture.container());
            state->setNoticeArea(&fixture.platform.notices);
            // The state is sender and context at once, so the handler runs directly inside the
            // signal and the picker is already answered when the emission returns.
            QObject::connect(state.get(), &NotificationSettingsCardState::timePickerRequested, state.get(),
                             [this](TimePickerState* picker) {
                                 pickerHelp << picker->helpText() + " @" + picker->text();
                                 if (!nextPick) {
                                     picker->cancel();
                                     return;
                                 }
                                 picker->setHour(nextPick->hour());
                                 picker->setMinute(nextPick->minute());
                                 picker->accept();
                             });
        }
        // Not usable for a load answered with 401, because the card then never leaves its loading
        // state and the wait would time out.
        void open()
        {
            state->componentComplete();
            QTRY_VERIFY(!state->loading());
        }
        FakeApiServer& server() { return fixture.server; }
        QStringList notices() const { return fixture.platform.notices.texts(); }
        // Leaves out the GET of the load, so the list holds just what the user's actions sent. A
        // request without a JSON object as its body appears as an empty object.
        QList<QJsonObject> bodies() const
        {
            QList<QJsonObject> sent;
            for (const auto& request : fixture.server.requests()) {
                if (request.method != "GET")
                    sent << request.json().toObject();
            }
            return sent;
        }
    };

private slots:
    // Hour and minute fall back separately. With the fallback 09:15, "xx:45" keeps its minute and
    // gives 09:45, while "06:60" keeps its hour and gives 06:15. Without a colon there are no
    // parts to keep, so "0730" gives the whole fallback.
    void timesAreReadWithFallbacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QTime>("expected");
        const QTime fallback(9, 15);
        QTest::newRow("hour and minute") << "07:05" << false << QTime(7, 5);
        QTest::newRow("with seconds") << "07:30:00" << false << QTime(7, 30);
        QTest::newRow("no colon") << "0730" << false << fallback;
        QTest::newRow("missing") << "" << true << fallback;
        QTest::newRow("hour not a number") << "xx:45" << false << QTime(9, 45);
        QTest::newRow("minute not a number") << "08:" << false << QTime(8, 15);
        QTest::newRow("hour out of range") << "24:10" << false << QTime(9, 10);
        QTest::newRow("negative hour") << "-1:10" << false << QTime(9, 10);
        QTest::newRow("minute out of range") << "06:60" << false << QTime(6, 15);
        QTest::newRow("single digits") << "6:5" << false << QTime(6, 5);
    }
    void timesAreReadWithFallbacks()
    {
        QFETCH(QString, text);
        QFETCH(bool, missing);
        QFETCH(QTime, expected);
        // A missing value is passed as no text at all, which is a different case from an empty
        // string; the text column of that row is not used.
        const auto given = missing ? std::nullopt : std::optional<QString>(text);
        QCOMPARE(notification_settings::parseTime(given, QTime(9, 15)), expected);
        // The way back pads both parts to two digits, so a time read from "6:5" would be written
        // as "06:05".
        QCOMPARE(notification_settings::formatTime(QTime(9, 5)), QStringLiteral("09:05"));
    }

    void loadShowsTheServersValues()
    {
        Card card;
        // The card counts as loading from construction, before any request is made, and already
        // has a default time to show.
        QVERIFY(card.state->loading());
        QCOMPARE(card.state->readingTime(), QStringLiteral("06:00"));
        card.open();
        QCOMPARE(card.state->readingTime(), QStringLiteral("05:30"));
        QCOMPARE(card.state->quietStart(), QStringLiteral("22:00"));
        QCOMPARE(card.state->quietEnd(), QStringLiteral("06:00"));
        QVERIFY(card.state->quietSunday());
        QVERIFY(!card.state->followsSystemDefaults());
        const auto requests = card.server().requestsTo(path);
        // Completing the component must start one load and no more.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QVERIFY(card.notices().isEmpty());
    }

    void loadOfAWrongKindKeepsWhatCameBefore()
    {
        // The text "ya" stands where a boolean is expected. Reading time and chat are applied
        // before that key and quiet_start is not reached, so it keeps 09:00. The order is the
        // card's own: QJsonObject sorts its keys, which would put reading_notification_time last.
        Card card(settings(QJsonObject{{"quiet_enabled", "ya"}, {"chat_notification_enabled", false}}));
        card.open();
        // Applied in order up to the failing key, then loading ends.
        QCOMPARE(card.state->readingTime(), QStringLiteral("05:30"));
        QVERIFY(!card.state->chatEnabled());
        QCOMPARE(card.state->quietStart(), QStringLiteral("09:00"));
        QVERIFY(card.notices().isEmpty());
    }

    // An HTTP error and two successful replies without a usable data object must all end the same
    // way: loading stops, the defaults stay and no notice appears.
    void loadRefusedKeepsTheDefaultsSilently_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("500") << 500 << QJsonValue(QJsonObject{});
        QTest::newRow("200 without data") << 200 << QJsonValue(QJsonObject{{"meta", QJsonObject{}}});
        QTest::newRow("data is a list") << 200 << QJsonValue(QJsonObject{{"data", QJsonArray{}}});
    }
    void loadRefusedKeepsTheDefaultsSilently()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        Card card(body, status);
        card.open();
        QCOMPARE(card.state->readingTime(), QStringLiteral("06:00"));
        // The default is true where the usual reply says false, so this would fail if values had
        // been taken from somewhere else.
        QVERIFY(card.state->followsSystemDefaults());
        QVERIFY(card.notices().isEmpty());
    }

    void unauthorisedLoadEndsTheSessionAndStaysLoading()
    {
        Card card(QJsonObject{{"message", "Unauthenticated."}}, 401);
        // Called directly because open() waits for loading to end, which a 401 does not bring
        // about.
        card.state->componentComplete();
        QTRY_VERIFY(card.fixture.sessionCleared());
        // Waited for separately, since the move to the login page may come after the session has
        // been cleared.
        QTRY_COMPARE(card.fixture.platform.navigator.currentRoute().name, routes::login);
        QVERIFY(card.state->loading());
    }

    void aSwitchMovesOnlyWithTheReply()
    {
        Card card;
        card.open();
        // The server takes the request but holds its reply back, which gives the test a moment
        // between sending and answering to look at the card.
        card.server().on("PUT", path, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, settings(QJsonObject{{"chat_notification_enabled", false}})));
        });
        card.state->setChat(false);
        // A withheld reply proves that the request has arrived, so the checks below see the card
        // in the middle of saving.
        QTRY_COMPARE(card.server().withheldCount(), 1);
        QVERIFY(card.state->saving());
        // Still the old value: the switch must not run ahead of the server.
        QVERIFY(card.state->chatEnabled());
        card.server().releaseWithheld();
        QTRY_VERIFY(!card.state->saving());
        QVERIFY(!card.state->chatEnabled());
        QCOMPARE(card.bodies(), (QList<QJsonObject>{QJsonObject{{"chat_notification_enabled", false}}}));
        QCOMPARE(card.notices(), QStringList{"Pengaturan notifikasi disimpan."});
    }

    void eachControlSendsItsOneKey()
    {
        Card card;
        card.open();
        card.server().onJson("PUT", path, 200, settings());
        card.state->setMention(false);
        QTRY_COMPARE(card.bodies().size(), 1);
        // The body count rises when the request arrives, which is before the card has dealt with
        // the reply. Without this second wait the next setter would be called while a save is
        // still running.
        QTRY_VERIFY(!card.state->saving());
        card.state->setQuiet(false);
        QTRY_COMPARE(card.bodies().size(), 2);
        QTRY_VERIFY(!card.state->saving());
        card.state->setSaturday(true);
        QTRY_COMPARE(card.bodies().size(), 3);
        QTRY_VERIFY(!card.state->saving());
        card.state->setSunday(false);
        QTRY_COMPARE(card.bodies().size(), 4);
        // Whole bodies are compared, so a change that also sent the other settings would fail.
        QCOMPARE(card.bodies(), (QList<QJsonObject>{QJsonObject{{"mention_notification_enabled", false}},
                                                    QJsonObject{{"quiet_enabled", false}},
                                                    QJsonObject{{"quiet_saturday", true}},
                                                    QJsonObject{{"quiet_sunday", false}}}));
        // The server kept quiet hours on: the section stays.
        QTRY_VERIFY(!card.state->saving());
        QVERIFY(card.state->quietEnabled());
    }

    // A successful status is not enough: a reply without data, or with a value of the wrong type,
    // counts as a failed save. Unlike on load, where such replies pass silently, the user is told.
    void aRefusedChangeKeepsTheOldValue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("422") << 422 << QJsonValue(QJsonObject{{"meta", QJsonObject{{"message", "Tidak valid"}}}});
        QTest::newRow("200 without data") << 200 << QJsonValue(QJsonObject{{"meta", QJsonObject{{"status", 200}}}});
        QTest::newRow("a time that is not text")
            << 200 << QJsonValue(settings(QJsonObject{{"reading_notification_time", 730}}));
    }
    void aRefusedChangeKeepsTheOldValue()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        Card card;
        card.open();
        card.server().onJson("PUT", path, status, body);
        card.state->setQuiet(false);
        QTRY_VERIFY(!card.state->saving());
        QVERIFY(card.state->quietEnabled());
        // The notice is the card's own text in every row; the server's "Tidak valid" is not passed
        // on.
        QCOMPARE(card.notices(), QStringList{"Gagal menyimpan pengaturan notifikasi."});
        QCOMPARE(card.fixture.platform.notices.shown.front().duration, std::chrono::milliseconds(4000));
    }

    void unauthorisedSaveEndsTheSession()
    {
        Card card;
        card.open();
        card.server().onJson("PUT", path, 401, QJsonObject{{"message", "Unauthenticated."}});
        card.state->setChat(false);
        QTRY_VERIFY(card.fixture.sessionCleared());
        QTRY_COMPARE(card.fixture.platform.navigator.currentRoute().name, routes::login);
        // Ending the session replaces the usual failure notice. Only that text is ruled out, so
        // the test leaves open whether another notice is shown.
        QVERIFY(!card.notices().contains("Gagal menyimpan pengaturan notifikasi."));
    }

    // An invalid QTime means the picker is cancelled, and an empty "sent" means that no request
    // may go out.
    void pickingTimes_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("notice");
        QTest::newRow("reading, a new time") << "reading" << QTime(7, 45) << "reading_notification_time=07:45" << "";
        QTest::newRow("reading, the same time") << "reading" << QTime(5, 30) << "" << "";
        QTest::newRow("reading, cancelled") << "reading" << QTime() << "" << "";
        QTest::newRow("start, a new time") << "start" << QTime(21, 0) << "quiet_start=21:00" << "";
        // Picking the current value again ends without a request or a notice, unlike picking the
        // other end of the quiet hours, which is refused with a message.
        QTest::newRow("start, the current start") << "start" << QTime(22, 0) << "" << "";
        QTest::newRow("start, the current end") << "start" << QTime(6, 0) << ""
                                                << "Jam mulai dan selesai tidak boleh sama.";
        QTest::newRow("end, the current start") << "end" << QTime(22, 0) << ""
                                                << "Jam mulai dan selesai tidak boleh sama.";
        // With the start at 22:00 an end of 23:30 falls on the same day and is accepted just like
        // 06:00 on the next one; of these rows only equal times are refused.
        QTest::newRow("end, after the start across midnight") << "end" << QTime(23, 30) << "quiet_end=23:30" << "";
    }
    void pickingTimes()
    {
        QFETCH(QString, which);
        QFETCH(QTime, picked);
        QFETCH(QString, sent);
        QFETCH(QString, notice);
        Card card;
        card.open();
        // Registered for every row, so a request that should not have been sent is answered
        // normally and shows up in the comparison of bodies.
        card.server().onJson("PUT", path, 200, settings());
        card.nextPick = picked.isValid() ? std::optional(picked) : std::nullopt;
        auto picking = startTask(which == "reading" ? card.state->pickReadingTimeTask()
                                                    : card.state->pickQuietTask(which == "start"));
        // The task has to finish in every row, also after a cancelled or refused pick.
        QTRY_VERIFY(picking->done);
        const QString help = which == "reading" ? "Jam pengingat bacaan @05:30"
            : which == "start"                  ? "Masa tenang mulai @22:00"
                                                : "Masa tenang selesai @06:00";
        // Exactly one picker may open, titled for the chosen control and starting at its loaded
        // time.
        QCOMPARE(card.pickerHelp, QStringList{help});
        QStringList bodies;
        // Turns a body into "key=value" to match the table. All keys are joined, so a second key
        // would make the text differ.
        for (const QJsonObject& body : card.bodies())
            bodies << body.keys().join(",") + "=" + body.begin()->toString();
        QCOMPARE(bodies, sent.isEmpty() ? QStringList() : QStringList{sent});
        // A refusal shows its own text, a sent change shows the confirmation, and a cancelled or
        // unchanged pick shows nothing.
        QStringList expectedNotices;
        if (!notice.isEmpty())
            expectedNotices << notice;
        else if (!sent.isEmpty())
            expectedNotices << "Pengaturan notifikasi disimpan.";
        QCOMPARE(card.notices(), expectedNotices);
    }

    void resetOnlyAfterConfirmation()
    {
        Card card;
        card.open();
        // The reply says true where the loaded settings said false, so the later check proves that
        // the reset reply was applied.
        card.server().onJson("POST", path + "/reset", 200, settings(QJsonObject{{"follows_system_defaults", true}}));
        // The task stops at the open dialog, and answer() lets it go on; nothing may be sent until
        // then.
        auto declined = startTask(card.state->confirmResetTask());
        QVERIFY(card.state->confirm()->isOpen());
        QCOMPARE(card.state->confirm()->title(), QStringLiteral("Kembalikan ke default?"));
        QCOMPARE(card.state->confirm()->confirmLabel(), QStringLiteral("Reset"));
        card.state->confirm()->answer(false);
        QTRY_VERIFY(declined->done);
        QCOMPARE(card.server().countOf("POST", path + "/reset"), 0);

        // The same dialog is used again, so a declined round must leave it ready for the next.
        auto confirmed = startTask(card.state->confirmResetTask());
        card.state->confirm()->answer(true);
        QTRY_VERIFY(confirmed->done);
        QCOMPARE(card.server().countOf("POST", path + "/reset"), 1);
        QVERIFY(card.state->followsSystemDefaults());
        // The list covers both rounds, so this also shows that declining gave no notice.
        QCOMPARE(card.notices(), QStringList{"Pengaturan dikembalikan ke default sistem."});
    }

    void cardGoneWhileSavingShowsNothing()
    {
        Card card;
        card.open();
        card.server().on("PUT", path, [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, settings())); });
        // Starts after the load, so the captured lines come from the save and from the card's
        // removal.
        ConsoleCapture console;
        card.state->setChat(false);
        // The request must be on its way before the card is destroyed, or there would be no late
        // reply to test.
        QTRY_COMPARE(card.server().withheldCount(), 1);
        // Destroys only the state; the server and notice area live on, so a late notice would
        // still be seen.
        card.state.reset();
        card.server().releaseWithheld();
        // There is no result to wait for here, so a fixed pause gives the reply time to arrive,
        // and the flush then runs calls that are still queued.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(card.notices().isEmpty());
        // A callback that touched the destroyed state could show up only as a console warning, so
        // the output must be empty too.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

QTEST_MAIN(NotificationSettingsCardTest)
#include "tst_notification_settings_card.moc"
