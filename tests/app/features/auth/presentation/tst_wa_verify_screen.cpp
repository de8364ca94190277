// The WhatsApp verification page against the fake server, with the fake
// clock, lifecycle and link opener: its three views, the polling and its
// single request in flight, the end states, the offline line, the long-wait
// hint, the link rule, and a page closed while its check runs.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/wa_verify_screen.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;
using View = WaVerifyScreenState::View;

namespace {

// Runs WaVerifyScreenState against a status endpoint that answers from a script, one entry per
// request. A Page starts the server, places the verification route over login, creates the state
// and calls initState; a resumed page begins its first check there. Tests then apply named steps
// such as a clock tick, a return to the app or the release of a held reply, and settle after each
// step before going on. The outcome is judged by the view, the number of status requests, the
// opened links, the notices and the navigator's operations.
const QString phone = QStringLiteral("6281234567890");
const QString statusPath = QStringLiteral("/api/v1/auth/wa-verify/status");

// Builds a pending request. An empty link leaves waUrl unset, which stands for a request that came
// without a link.
WaVerifyInfo request(const QString& link, WaVerifyPurpose purpose = WaVerifyPurpose::Register)
{
    WaVerifyInfo info;
    info.status = QStringLiteral("pending");
    info.purpose = purpose;
    info.systemNumber = QStringLiteral("6281100001111");
    // The asterisks are WhatsApp's marks for bold text; messagePreview is expected to drop them.
    info.messageText = QStringLiteral("*TVL* verifikasi *A1B2*");
    if (!link.isEmpty())
        info.waUrl = link;
    return info;
}

} // namespace

class WaVerifyScreenTest : public QObject
{
    Q_OBJECT

    // The page over the login page, against a status endpoint that answers
    // from a script: "pending", "verified", ... as the status, "fail" with a
    // server error, "hold:<status>" withheld until released. After the
    // script it answers "pending".
    struct Page
    {
        // The state is declared last and so destroyed first, before the platform and the server
        // that its check may still be using.
        FakeApiServer server;
        TestPlatform platform;
        // Read from the front, one entry for a request, so the order of the list is the order of
        // the answers.
        QStringList replies;
        // The clock's time when the page is built; "at:" steps count their seconds from here.
        QDateTime start;
        PageId page = 0;
        std::unique_ptr<WaVerifyScreenState> state;

        // The script is stored before initState, since a resumed page sends its first request from
        // there. The constructor returns with that first check finished or held by the server.
        Page(bool resumed, const WaVerifyInfo& info, QStringList script = {}) : replies(std::move(script))
        {
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            // The handler captures this page, so a Page must stay at its address while the server
            // can call it.
            server.on("GET", statusPath, [this](const RecordedRequest&) {
                QString reply = replies.isEmpty() ? QStringLiteral("pending") : replies.takeFirst();
                if (reply == QLatin1String("fail"))
                    return FakeResponse::json(500, QJsonObject{});
                // "hold:" has five characters, so "hold:verified" becomes the status "verified",
                // which the server keeps back until releaseWithheld.
                const bool hold = reply.startsWith(QLatin1String("hold:"));
                const FakeResponse answer = FakeResponse::json(
                    200, QJsonObject{{"data", QJsonObject{{"status", hold ? reply.mid(5) : reply}}}});
                return hold ? FakeResponse::withheld(answer) : answer;
            });
            start = platform.clock->now();
            // The login page lies beneath, giving the verification page something to go back to.
            // These starting pages are not recorded as operations: rows without navigation expect
            // an empty list.
            platform.navigator.startWith(Route(routes::login));
            page = platform.navigator.startWith(routes::to(WaVerifyArgs{phone, info, resumed}));
            state = std::make_unique<WaVerifyScreenState>(*platform.container, platform.navigator, platform.notices,
                                                          phone, info, resumed);
            state->setPageId(page);
            // The page id is set before the state starts, so a navigation caused by the first
            // check already belongs to this page.
            state->initState();
            settle();
        }

        // Waits until no check is running, or the one running waits for a
        // withheld reply.
        void settle()
        {
            // A held check would keep checking() true until its release, so a withheld reply
            // counts as settled too. A failed QVERIFY here marks the test as failed but returns
            // just from settle, not from the calling test.
            QVERIFY(QTest::qWaitFor([this] { return !state->checking() || server.withheldCount() > 0; }, 5000));
            // Runs what the finished check has queued, so that views, notices and navigation are
            // up to date for the caller.
            flushQueuedCalls();
        }

        // Translates one word of a row into an action on the page, the clock, the lifecycle or the
        // server.
        void step(const QString& step)
        {
            if (step == QLatin1String("send"))
                state->sendWhatsApp();
            else if (step == QLatin1String("tick"))
                platform.clock->advance(3s);
            else if (step == QLatin1String("resume"))
                platform.lifecycle->resume();
            else if (step == QLatin1String("release"))
                server.releaseWithheld();
            else if (step == QLatin1String("end"))
                state->endAction();
            else if (step.startsWith(QLatin1String("at:")))
                platform.clock->setNow(start.addSecs(step.mid(3).toInt()));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            // Settling after each step keeps the request count exact; otherwise a following tick
            // could meet a check still running and send nothing.
            settle();
        }

        int statusRequests() const { return server.countOf("GET", statusPath); }
    };

private slots:
    // The numbers count the whole run, including the check that a resumed page makes at its start.
    // Polling, offline and hint describe the state after the last step.
    void page_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("launcherOpens");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("statusRequests");
        QTest::addColumn<int>("linksOpened");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("polling");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("hint");

        const QString web = QStringLiteral("https://wa.me/6281100001111?text=TVL%20verifikasi");
        const QStringList none;
        const QString verified = QStringLiteral("Nomor terverifikasi \u2713");
        const QString cannotOpen = QStringLiteral("WhatsApp tidak bisa dibuka. Pastikan WhatsApp terpasang di HP ini.");

        QTest::newRow("resumed: waiting, one request at once")
            << true << web << true << QStringList{"hold:pending"} << none << View::Waiting << 1 << 0 << none << ""
            << Route() << true << false << false;
        // The first check is still held, so both ticks pass without a second request and the count
        // stays at 1.
        QTest::newRow("ticks during a check send nothing more")
            << true << web << true << QStringList{"hold:pending"} << QStringList{"tick", "tick"} << View::Waiting << 1
            << 0 << none << "" << Route() << true << false << false;
        // The first tick finds the check running and sends nothing, the release ends that check,
        // and the second tick sends the next one: 2 in all.
        QTest::newRow("the check after a withheld one goes at the next tick")
            << true << web << true << QStringList{"hold:pending"} << QStringList{"tick", "release", "tick"}
            << View::Waiting << 2 << 0 << none << "" << Route() << true << false << false;
        // One request at the start and one for each of the two ticks make 3.
        QTest::newRow("pending keeps polling every 3 seconds")
            << true << web << true << none << QStringList{"tick", "tick"} << View::Waiting << 3 << 0 << none << ""
            << Route() << true << false << false;
        // The tick after the end sends nothing, so the count stays at 1.
        QTest::newRow("none ends as expired, polling stopped")
            << true << web << true << QStringList{"none"} << QStringList{"tick"} << View::Ended << 1 << 0 << none << ""
            << Route() << false << false << false;
        QTest::newRow("expired: Ulangi goes back")
            << true << web << true << QStringList{"expired"} << QStringList{"tick", "end"} << View::Ended << 1 << 0
            << none << "pop" << Route() << false << false << false;
        // Registration replaces this page instead of lying on top of it, and it receives the phone
        // number.
        QTest::newRow("not registered: Daftar opens the registration in its place")
            << true << web << true << QStringList{"not_registered"} << QStringList{"tick", "end"} << View::Ended << 1
            << 0 << none << "replace" << routes::to(RegisterArgs{phone}) << false << false << false;
        // A server error is not an end state: the view stays on waiting and polling continues.
        QTest::newRow("a failed check shows the offline line and polls on")
            << true << web << true << QStringList{"fail"} << none << View::Waiting << 1 << 0 << none << "" << Route()
            << true << true << false;
        QTest::newRow("the next successful check clears the offline line")
            << true << web << true << QStringList{"fail", "pending"} << QStringList{"tick"} << View::Waiting << 2 << 0
            << none << "" << Route() << true << false << false;
        // The limit itself does not count as a long wait; this row and the next pin it between 120
        // s and 121 s. The resume makes the second check, as the clock jump sends none.
        QTest::newRow("no long-wait hint at exactly 120 s")
            << true << web << true << none << QStringList{"at:120", "resume"} << View::Waiting << 2 << 0 << none << ""
            << Route() << true << false << false;
        QTest::newRow("the long-wait hint at 121 s")
            << true << web << true << none << QStringList{"at:121", "resume"} << View::Waiting << 2 << 0 << none << ""
            << Route() << true << false << true;
        // The wait is measured from the start and not from the resend at 100 s, since 21 s would
        // not show the hint. The resend opens the link but sends no check of its own, so the count
        // is the first check plus the resume.
        QTest::newRow("Kirim ulang while polling: WhatsApp again, no restart, same clock")
            << true << web << true << none << QStringList{"at:100", "send", "at:121", "resume"} << View::Waiting << 2
            << 1 << none << "" << Route() << true << false << true;
        // A page that is not resumed sends no request until WhatsApp has been opened; the held
        // reply shows that the first check follows at once, without a tick.
        QTest::newRow("instructions: sending opens WhatsApp, then waits and checks at once")
            << false << web << true << QStringList{"hold:pending"} << QStringList{"send"} << View::Waiting << 1 << 1
            << none << "" << Route() << true << false << false;
        QTest::newRow("a WhatsApp link opens too")
            << false << "whatsapp://send?phone=6281100001111" << true << none << QStringList{"send"} << View::Waiting
            << 1 << 1 << none << "" << Route() << true << false << false;
        // The link reaches the opener, so one is counted, but the refusal keeps the page on the
        // instructions with no polling.
        QTest::newRow("the opener refuses: notice, instructions stay")
            << false << web << false << none << QStringList{"send"} << View::Instructions << 0 << 1
            << QStringList{cannotOpen} << "" << Route() << false << false << false;
        // The opener would accept it, yet nothing is passed on: the scheme is refused before the
        // opener is asked. The user sees the same notice as for a failed opening.
        QTest::newRow("a file link counts as not openable")
            << false << "file:///etc/passwd" << true << none << QStringList{"send"} << View::Instructions << 0 << 0
            << QStringList{cannotOpen} << "" << Route() << false << false << false;
        QTest::newRow("a link of another handler counts as not openable")
            << false << "tel:+6281100001111" << true << none << QStringList{"send"} << View::Instructions << 0 << 0
            << QStringList{cannotOpen} << "" << Route() << false << false << false;
        // Unlike a refused link, a missing one gives no notice.
        QTest::newRow("without a link the button does nothing")
            << false << "" << true << none << QStringList{"send"} << View::Instructions << 0 << 0 << none << ""
            << Route() << false << false << false;
        QTest::newRow("back in the app on the instructions: no check")
            << false << web << true << none << QStringList{"resume"} << View::Instructions << 0 << 0 << none << ""
            << Route() << false << false << false;
        // The return to the app checks without waiting for the next tick: one request at the start
        // and one for the resume.
        QTest::newRow("back in the app while waiting: a check at once")
            << true << web << true << none << QStringList{"resume"} << View::Waiting << 2 << 0 << none << ""
            << Route() << true << false << false;
        QTest::newRow("back in the app after the end: no check")
            << true << web << true << QStringList{"expired"} << QStringList{"resume"} << View::Ended << 1 << 0 << none
            << "" << Route() << false << false << false;
        // The start reads "pending", the first tick "verified", and the second tick sends nothing
        // because polling has stopped. The view stays on waiting, since the password page takes
        // the place of this one.
        QTest::newRow("verified: notice, then the password page in its place")
            << true << web << true << QStringList{"pending", "verified"} << QStringList{"tick", "tick"}
            << View::Waiting << 2 << 0 << QStringList{verified} << "replace"
            << routes::to(CreatePasswordArgs{phone, WaVerifyPurpose::Register}) << false << false << false;
    }

    void page()
    {
        QFETCH(bool, resumed);
        QFETCH(QString, link);
        QFETCH(bool, launcherOpens);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, steps);
        QFETCH(View, view);
        QFETCH(int, statusRequests);
        QFETCH(int, linksOpened);
        QFETCH(QStringList, notices);
        QFETCH(QString, operation);
        QFETCH(Route, route);
        QFETCH(bool, polling);
        QFETCH(bool, offline);
        QFETCH(bool, hint);

        ConsoleCapture console;
        TestPlatform* platform = nullptr;
        std::unique_ptr<Page> page;
        {
            // The opener's answer is set before the page exists.
            page = std::make_unique<Page>(resumed, request(link), replies);
            platform = &page->platform;
            platform->urlLauncher->openResult = launcherOpens;
        }
        for (const QString& step : steps)
            page->step(step);

        QCOMPARE(page->state->view(), view);
        QCOMPARE(page->statusRequests(), statusRequests);
        QCOMPARE(platform->urlLauncher->opened.size(), linksOpened);
        // Compared in the fully encoded form, because the default text form of QUrl shows %20 as a
        // space and would not match the link. The guard keeps first() away from an empty list.
        if (linksOpened > 0)
            QCOMPARE(platform->urlLauncher->opened.first().toString(QUrl::FullyEncoded), link);
        QCOMPARE(platform->notices.texts(), notices);
        const auto& ops = platform->navigator.operations;
        // An empty operation means that the page stays where it is; otherwise exactly one
        // operation is expected, with its route and arguments.
        if (operation.isEmpty()) {
            QVERIFY(ops.isEmpty());
        } else {
            QCOMPARE(ops.size(), 1);
            QCOMPARE(ops.first().kind, operation);
            QCOMPARE(ops.first().route, route);
        }
        QCOMPARE(page->state->polling(), polling);
        QCOMPARE(page->state->offline(), offline);
        QCOMPARE(page->state->longWaitHintShown(), hint);
        // Some rows end with a reply still held, so it is released before the page and its server
        // go away.
        page->server.releaseWithheld();
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    // A resumed page gets its status from the check in the constructor, so the end view can be
    // read without a step.
    void endViewsSayWhatEnded_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        // The text shows the user's number as it was entered, beginning with 62, not in the
        // grouped form used for the system number.
        QTest::newRow("not registered")
            << "not_registered" << "person_off" << "Nomor ini belum terdaftar"
            << "Nomor 6281234567890 belum terdaftar di Tavelin. Silakan daftar terlebih dahulu." << "Daftar";
        QTest::newRow("expired") << "expired" << "timer_off" << "Permintaan kedaluwarsa" << "Silakan ulangi dari awal."
                                 << "Ulangi";
        // The same icon, texts and button as for "expired"; the user cannot tell the two apart.
        QTest::newRow("none reads as expired")
            << "none" << "timer_off" << "Permintaan kedaluwarsa" << "Silakan ulangi dari awal." << "Ulangi";
    }

    void endViewsSayWhatEnded()
    {
        QFETCH(QString, status);
        QFETCH(QString, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, button);
        Page page(true, request(QString()), {status});
        QCOMPARE(page.state->view(), View::Ended);
        QCOMPARE(page.state->endIcon(), icon);
        QCOMPARE(page.state->endTitle(), title);
        QCOMPARE(page.state->endText(), text);
        QCOMPARE(page.state->endButtonLabel(), button);
    }

    void textsFollowTheRequest_data()
    {
        QTest::addColumn<WaVerifyPurpose>("purpose");
        QTest::addColumn<QString>("sendFrom");
        QTest::newRow("new account") << WaVerifyPurpose::Register
                                     << "Kirim dari WhatsApp nomor 6281234567890 yang Anda daftarkan.";
        QTest::newRow("password reset") << WaVerifyPurpose::ResetPassword
                                        << "Kirim dari WhatsApp nomor 6281234567890 yang Anda gunakan untuk akun ini.";
    }

    // The page starts on the instructions, where no check runs, so the texts come from the request
    // alone.
    void textsFollowTheRequest()
    {
        QFETCH(WaVerifyPurpose, purpose);
        QFETCH(QString, sendFrom);
        Page page(false, request(QString(), purpose));
        QCOMPARE(page.state->sendFromText(), sendFrom);
        // "*TVL* verifikasi *A1B2*" without its asterisks.
        QCOMPARE(page.state->messagePreview(), QStringLiteral("TVL verifikasi A1B2"));
        // The system number 6281100001111 is shown in local form: 62 gives way to 0, and the
        // twelve digits are grouped 4-4-4.
        QCOMPARE(page.state->waitingText(),
                 QStringLiteral("Halaman ini akan lanjut otomatis setelah pesan diterima oleh nomor TVL 0811-0000-1111."));
    }

    // The shown form replaces a leading 62 by 0 and then groups from nine digits up. For
    // 628123456789 that gives 08123456789, eleven digits, split into 0812, 3456 and the remaining
    // 789.
    void systemNumberAsShown_data()
    {
        QTest::addColumn<std::optional<QString>>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("62 and 10 digits: grouped 4-4-3") << std::optional<QString>("628123456789") << "0812-3456-789";
        QTest::newRow("62 and 11 digits: grouped 4-4-4") << std::optional<QString>("6281234567890") << "0812-3456-7890";
        QTest::newRow("62 and 6 digits: no dashes") << std::optional<QString>("62812345") << "0812345";
        // 62 gives way to 0, leaving 081234567. With nine digits the last group holds a single
        // one; the row below has eight and stays undivided.
        QTest::newRow("62 and 8 digits: 9 digits, the shortest grouped")
            << std::optional<QString>("6281234567") << "0812-3456-7";
        QTest::newRow("62 and 7 digits: 8 digits, no dashes") << std::optional<QString>("628123456") << "08123456";
        // The leading 62 is still replaced, but the letters keep the rest from being grouped.
        QTest::newRow("62 and letters: no dashes") << std::optional<QString>("62812abc9012") << "0812abc9012";
        // Without a leading 62 the text is returned unchanged, although it is long enough to be
        // grouped.
        QTest::newRow("a local number stays") << std::optional<QString>("0812345678901") << "0812345678901";
        QTest::newRow("absent") << std::optional<QString>() << "";
    }

    void systemNumberAsShown()
    {
        QFETCH(std::optional<QString>, number);
        QFETCH(QString, shown);
        QCOMPARE(wa_verify_screen::displaySystemNumber(number), shown);
    }

    // Covers a closed page whose state still exists and one whose state is already destroyed when
    // the reply arrives.
    void pageClosedWhileCheckingShowsNothing_data()
    {
        QTest::addColumn<bool>("stateDestroyed");
        QTest::addColumn<QString>("status");
        QTest::newRow("closed, verified arrives") << false << "verified";
        QTest::newRow("closed, expired arrives") << false << "expired";
        QTest::newRow("closed and gone, verified arrives") << true << "verified";
    }

    void pageClosedWhileCheckingShowsNothing()
    {
        QFETCH(bool, stateDestroyed);
        QFETCH(QString, status);
        ConsoleCapture console;
        Page page(true, request(QString()), {QStringLiteral("hold:") + status});
        // Makes sure that the check is really under way; otherwise closing the page would not meet
        // it.
        QCOMPARE(page.server.withheldCount(), 1);

        page.platform.navigator.pop();  // the back arrow
        // Removes the pop just made, so that a later entry could come just from the state.
        page.platform.navigator.operations.clear();
        // The pop alone unmounts the state and stops its polling; the test does not call dispose
        // itself.
        QVERIFY(!page.state->mounted());
        QVERIFY(!page.state->polling());
        // Destroys the state while its request is still open, so the late reply must not touch it.
        if (stateDestroyed)
            page.state.reset();
        page.server.releaseWithheld();
        // The reply crosses a real socket, so real time has to pass before its absence of effect
        // can be judged.
        QTest::qWait(100);
        flushQueuedCalls();
        // Three polling periods and then a return to the app, both of which would send a check
        // from a waiting page. The count stays at the one request made before the close.
        page.platform.clock->advance(9s);
        page.platform.lifecycle->resume();
        QCOMPARE(page.statusRequests(), 1);
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY(page.platform.notices.shown.empty());
        // Readable just while the state exists. Even the "expired" reply leaves the view on
        // waiting, because a closed page ignores the answer.
        if (!stateDestroyed)
            QCOMPARE(page.state->view(), View::Waiting);
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

// As Q_OBJECT is used in this .cpp file, the moc output is included right after the class.
QTEST_MAIN(WaVerifyScreenTest)
#include "tst_wa_verify_screen.moc"
