// Deep links through the test link source and the settable clock: what each
// form of link does, 800 ms after it arrives, with and without a session.
#include "main/app_root.h"
#include "main/deep_link_router.h"
#include "main/join_code_parser.h"
#include "main/pending_join_code.h"
#include "core/navigation/app_routes.h"
#include "test_platform.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// The form without the hyphen is the one expected in routes and in the waiting code, however the
// link spelled it.
const QString kCode = QStringLiteral("ABCD2345");

// Accepts exactly one code, written with or without its hyphen.
std::optional<QString> fixedParser(const QString& text)
{
    // Looks for the code anywhere in the text, so it does not matter whether the caller passes a
    // whole link or part of one. The match is case-sensitive, so lower-case codes are left to the
    // tests with the real parser.
    if (text.contains(QStringLiteral("ABCD-2345")) || text.contains(kCode))
        return kCode;
    return std::nullopt;
}

struct Harness
{
    explicit Harness(std::optional<QString> token = std::nullopt, bool withNavigator = true, bool withNotices = true,
                     bool fixedCodes = true)
        : storedToken(std::move(token))
    {
        // The splash is put in place before the root exists, so a test that pushes one page ends
        // at depth 2.
        navigator.startWith(Route(routes::splash));
        MyAppHooks hooks;
        // The hooks capture this object's address, so a harness has to stay where it was built.
        // The token is looked up at the time of each call, and the count shows whether a link
        // asked for the session at all.
        hooks.readToken = [this]() -> QCoro::Task<std::optional<QString>> {
            ++tokenReads;
            co_return storedToken;
        };
        hooks.lifecycleHeartbeat = [this] { ++heartbeats; };
        // Returning null plays the moment when no navigator is available, while the recording one
        // remains there to show that nothing reached it.
        hooks.rootNavigator = [this, withNavigator]() -> Navigator* { return withNavigator ? &navigator : nullptr; };
        hooks.rootNotices = [this, withNotices]() -> NoticeArea* { return withNotices ? &notices : nullptr; };
        root = std::make_unique<AppRoot>(platform.services, AppRoot::StartValues{}, std::move(hooks));
        // The override is installed before start, so the first link already meets the fixed
        // parser. With fixedCodes false the app's own parser stays in place.
        if (fixedCodes)
            root->container().override(join_code_parser::joinCodeParserProvider,
                                       std::make_shared<JoinCodeParser>(fixedParser));
    }

    // Kept apart from the constructor so that a test can set the initial link first.
    void start() { root->state().initState(); }
    void deliver(const QString& link) { platform.deepLinks->deliver(link); }
    // The first flush lets a link that was just delivered set its timer before the clock moves;
    // otherwise the delay would begin after the advance. The second runs what the expired timer
    // has queued.
    void advance(std::chrono::milliseconds by)
    {
        flushQueuedCalls();
        platform.clock->advance(by);
        flushQueuedCalls();
    }
    const std::optional<QString>& pendingCode()
    {
        return root->container().read(pending_join_code::pendingJoinCodeProvider).code();
    }

    TestPlatform platform;
    std::optional<QString> storedToken;
    RecordingNavigator navigator;
    RecordingNoticeArea notices;
    int tokenReads = 0;
    int heartbeats = 0;
    std::unique_ptr<AppRoot> root;
};
} // namespace

class DeepLinksTest : public QObject
{
    Q_OBJECT
private slots:
    void linksAreClassifiedStrictly_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        using K = deep_links::Action::Kind;
        QTest::newRow("join with code") << "tvl://join/ABCD-2345" << int(K::Join) << kCode;
        QTest::newRow("join, code in query") << "tvl://join?code=ABCD2345" << int(K::Join) << kCode;
        // The scheme is compared without regard to case, while the host and the code still have to
        // be right.
        QTest::newRow("join, scheme upper case") << "TVL://join/ABCD-2345" << int(K::Join) << kCode;
        QTest::newRow("join without valid code") << "tvl://join/ZZZZ-9999" << int(K::None) << "";
        QTest::newRow("join, bare") << "tvl://join" << int(K::None) << "";
        QTest::newRow("register with phone") << "tvl://register?phone=08123456789" << int(K::Register) << "08123456789";
        // A plus in the query stays a plus and is not read as a space, as form decoding would do.
        // The encoded %2B in the next row gives the same number, so both spellings work.
        QTest::newRow("register keeps a plus") << "tvl://register?phone=+628123" << int(K::Register) << "+628123";
        QTest::newRow("register, encoded plus") << "tvl://register?phone=%2B628123" << int(K::Register) << "+628123";
        QTest::newRow("register, empty phone") << "tvl://register?phone=" << int(K::None) << "";
        QTest::newRow("register, no phone") << "tvl://register?name=ana" << int(K::None) << "";
        QTest::newRow("register, no query") << "tvl://register" << int(K::None) << "";
        // A valid code is not enough by itself: the host must be join, and in the row after this
        // the scheme must be the app's own.
        QTest::newRow("other host with a code") << "tvl://open/ABCD-2345" << int(K::None) << "";
        QTest::newRow("other scheme") << "https://join/ABCD-2345" << int(K::None) << "";
        QTest::newRow("not a link") << "ABCD-2345" << int(K::None) << "";
        QTest::newRow("empty") << "" << int(K::None) << "";
    }
    void linksAreClassifiedStrictly()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QFETCH(QString, value);
        const auto action = deep_links::classify(link, fixedParser);
        QCOMPARE(int(action.kind), kind);
        QCOMPARE(action.value, value);
    }

    // Started by a join link while signed in: 800 ms later the join-code page
    // opens over the splash, which is still showing.
    void startLinkWithSessionOpensTheJoinPageOverTheSplash()
    {
        Harness h(QStringLiteral("token-1"));
        // Set before start, because this link is the one that launched the app and is not
        // delivered to a running one.
        h.platform.deepLinks->initial = QStringLiteral("tvl://join/ABCD-2345");
        h.start();
        // The two steps of 799 ms and 1 ms pin the delay to exactly 800 ms: nothing may open
        // earlier, and nothing later is needed.
        h.advance(799ms);
        QVERIFY(h.navigator.operations.isEmpty());
        h.advance(1ms);
        QCOMPARE(h.navigator.kinds(), QStringList{QStringLiteral("push")});
        const auto& push = h.navigator.operations.first();
        QCOMPARE(push.route, Route(routes::joinCodeDetail, {{QStringLiteral("code"), kCode}}));
        QCOMPARE(push.transition, Transition::Standard);
        QCOMPARE(h.navigator.depth(), 2);
        QVERIFY(h.notices.shown.empty());
        // With a session the code goes straight into the route, so none may be left waiting to
        // open the same page again later.
        QVERIFY(!h.pendingCode());
    }

    void joinLinkWithoutSessionKeepsTheCodeAndAsksToSignIn_data()
    {
        QTest::addColumn<bool>("emptyToken");
        QTest::newRow("no token") << false;
        QTest::newRow("empty token") << true;
    }
    void joinLinkWithoutSessionKeepsTheCodeAndAsksToSignIn()
    {
        QFETCH(bool, emptyToken);
        // A stored but empty token counts as signed out, just like a missing one, so both rows
        // expect the same notice and the same waiting code.
        Harness h(emptyToken ? std::optional<QString>(QString()) : std::nullopt);
        h.start();
        h.deliver(QStringLiteral("tvl://join/ABCD-2345"));
        h.advance(800ms);
        QVERIFY(h.navigator.operations.isEmpty());
        QCOMPARE(h.notices.texts(), QStringList{QStringLiteral("Silakan masuk atau daftar dulu untuk bergabung ke grup.")});
        const Notice& notice = h.notices.shown.front();
        // Neither colour is set, so the notice appears in the area's default look.
        QVERIFY(!notice.backgroundColor && !notice.textColor);
        QCOMPARE(notice.duration, 4000ms);
        QCOMPARE(h.pendingCode(), std::optional<QString>(kCode));
    }

    // The app's own join-code parser, no override: a real link end to end.
    void aRealJoinLinkOpensItsCanonicalCode()
    {
        const QString code = QStringLiteral("ABCD1234");
        Harness signedIn(QStringLiteral("token-1"), true, true, /*fixedCodes=*/false);
        signedIn.start();
        // Lower case with a hyphen goes in, and the upper-case form without it must come out, both
        // in the route and in the waiting code below.
        signedIn.deliver(QStringLiteral("tvl://join/abcd-1234"));
        signedIn.advance(799ms);
        QVERIFY(signedIn.navigator.operations.isEmpty());
        signedIn.advance(1ms);
        QCOMPARE(signedIn.navigator.kinds(), QStringList{QStringLiteral("push")});
        QCOMPARE(signedIn.navigator.operations.first().route,
                 Route(routes::joinCodeDetail, {{QStringLiteral("code"), code}}));

        Harness signedOut(std::nullopt, true, true, false);
        signedOut.start();
        signedOut.deliver(QStringLiteral("tvl://join/abcd-1234"));
        signedOut.advance(800ms);
        QVERIFY(signedOut.navigator.operations.isEmpty());
        QCOMPARE(signedOut.pendingCode(), std::optional<QString>(code));
        QCOMPARE(signedOut.notices.texts(),
                 QStringList{QStringLiteral("Silakan masuk atau daftar dulu untuk bergabung ke grup.")});

        Harness tooLong(QStringLiteral("token-1"), true, true, false);
        tooLong.start();
        // Ten characters are not cut down to a valid code: the link is dropped as a whole. Five
        // seconds is far beyond the 800 ms delay, so a late reaction would be seen as well.
        tooLong.deliver(QStringLiteral("tvl://join/ABCDE12345"));
        tooLong.advance(5s);
        QVERIFY(tooLong.navigator.operations.isEmpty());
        QVERIFY(tooLong.notices.shown.empty());
        QVERIFY(!tooLong.pendingCode());
    }

    void registerLinkOpensRegistrationSignedInOrNot_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void registerLinkOpensRegistrationSignedInOrNot()
    {
        QFETCH(bool, signedIn);
        Harness h(signedIn ? std::optional<QString>(QStringLiteral("t")) : std::nullopt);
        h.start();
        h.deliver(QStringLiteral("tvl://register?phone=08123456789"));
        h.advance(800ms);
        QCOMPARE(h.navigator.operations.size(), 1);
        QCOMPARE(h.navigator.operations.first().route,
                 Route(routes::registerScreen, {{QStringLiteral("phone"), QStringLiteral("08123456789")}}));
        // Registration does not depend on the session, so the token must not even be read, in
        // either row.
        QCOMPARE(h.tokenReads, 0);
        QVERIFY(h.notices.shown.empty());
    }

    void linksThatAskForNothingDoNothing_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("register without phone") << "tvl://register";
        QTest::newRow("register with empty phone") << "tvl://register?phone=";
        QTest::newRow("join without valid code") << "tvl://join/XXXX";
        QTest::newRow("other host") << "tvl://settings";
        QTest::newRow("other scheme") << "mailto:join@example.org";
    }
    void linksThatAskForNothingDoNothing()
    {
        QFETCH(QString, link);
        Harness h;
        h.start();
        h.deliver(link);
        h.advance(5s);
        QVERIFY(h.navigator.operations.isEmpty());
        QVERIFY(h.notices.shown.empty());
        QVERIFY(!h.pendingCode());
        // The link is judged before the session is looked up: one that asks for nothing costs no
        // token read.
        QCOMPARE(h.tokenReads, 0);
    }

    void twoLinksGiveTwoPagesAndALaterCodeReplacesTheWaitingOne()
    {
        Harness signedIn(QStringLiteral("t"));
        signedIn.start();
        signedIn.deliver(QStringLiteral("tvl://register?phone=0811"));
        // Each link keeps its own delay. The first arrives at 0 and is due at 800 ms, the second
        // arrives at 400 and is due at 1200, where the clock ends. A timer shared by both would
        // lose the first page.
        signedIn.advance(400ms);
        signedIn.deliver(QStringLiteral("tvl://register?phone=0822"));
        signedIn.advance(800ms);
        QCOMPARE(signedIn.navigator.kinds(), (QStringList{"push", "push"}));
        QCOMPARE(signedIn.navigator.depth(), 3);

        Harness signedOut;
        signedOut.start();
        // An older code is put in place first, so the check below shows that the newer link
        // replaces it instead of being turned away.
        signedOut.root->container().read(pending_join_code::pendingJoinCodeProvider).setCode(QStringLiteral("OLDCODE1"));
        signedOut.deliver(QStringLiteral("tvl://join/ABCD2345"));
        signedOut.advance(800ms);
        QCOMPARE(signedOut.pendingCode(), std::optional<QString>(kCode));
    }

    void withoutRootNavigatorOrNoticeAreaOnlyTheCodeIsKept()
    {
        // Signed in but without a navigator: both links come due with nowhere to go, and the test
        // also shows that this passes without a crash.
        Harness h(QStringLiteral("t"), /*withNavigator=*/false, /*withNotices=*/false);
        h.start();
        h.deliver(QStringLiteral("tvl://join/ABCD2345"));
        h.deliver(QStringLiteral("tvl://register?phone=0811"));
        h.advance(800ms);
        QVERIFY(h.navigator.operations.isEmpty());  // nothing pushed anywhere

        // Here the notice area is the missing part. The code must be kept all the same, so storing
        // it cannot depend on the notice being shown.
        Harness out(std::nullopt, true, false);
        out.start();
        out.deliver(QStringLiteral("tvl://join/ABCD2345"));
        out.advance(800ms);
        QCOMPARE(out.pendingCode(), std::optional<QString>(kCode));
        QVERIFY(out.notices.shown.empty());
    }

    void resumingStartsAHeartbeatAndClosingStopsListening()
    {
        Harness h(QStringLiteral("t"));
        h.start();
        h.platform.lifecycle->resume();
        h.platform.lifecycle->resume();
        // Two resumes in a row give two calls, so the root must not hold any back.
        QCOMPARE(h.heartbeats, 2);  // the heartbeat's own throttle decides

        h.root->state().dispose();
        h.platform.lifecycle->resume();
        // After dispose the link and lifecycle sources still send, but nobody may react: the
        // heartbeat count stays at 2 and no page opens.
        h.deliver(QStringLiteral("tvl://register?phone=0811"));
        h.advance(1s);
        QCOMPARE(h.heartbeats, 2);
        QVERIFY(h.navigator.operations.isEmpty());
    }

    void theRootViewStartsOnTheSplash()
    {
        TestPlatform platform;
        // No hooks are passed, so this root uses its own navigator and session lookup rather than
        // the harness's recording ones.
        AppRoot root(platform.services);
        root.state().initState();
        QCOMPARE(root.navigator()->currentRoute(), Route(routes::splash));
        QCOMPARE(root.navigator()->depth(), 1);
        QCOMPARE(root.title(), QStringLiteral("Tavelin"));
        // Signed out, a join link opens nothing: its code waits for the home page.
        platform.deepLinks->deliver(QStringLiteral("tvl://join/ABCD-2345"));
        // The same order as in Harness::advance: the delivered link must set its timer before the
        // clock moves.
        flushQueuedCalls();
        platform.clock->advance(1s);
        flushQueuedCalls();
        QCOMPARE(root.navigator()->depth(), 1);
        QCOMPARE(root.container().read(pending_join_code::pendingJoinCodeProvider).code(),
                 std::optional<QString>(QStringLiteral("ABCD2345")));
    }

    void pendingCodeOpensOnceAndIsClearedFirst()
    {
        RecordingNavigator navigator;
        navigator.startWith(Route(routes::dashboard));
        PendingJoinCode pending;
        pending.openIfAny(navigator);
        QVERIFY(navigator.operations.isEmpty());

        pending.setCode(kCode);
        // The check runs at the moment of the push, when the code must already be cleared.
        // Clearing it afterwards would let a call made during the push open the same page twice.
        QObject::connect(&navigator, &StackNavigator::pushed, &navigator, [&pending] { QVERIFY(!pending.code()); });
        pending.openIfAny(navigator);
        // The second call finds no code and does nothing, so one code leads to exactly one page.
        pending.openIfAny(navigator);
        QCOMPARE(navigator.operations.size(), 1);
        QCOMPARE(navigator.operations.first().route, Route(routes::joinCodeDetail, {{QStringLiteral("code"), kCode}}));
        QCOMPARE(navigator.operations.first().transition, Transition::Standard);
    }
};

QTEST_MAIN(DeepLinksTest)
#include "tst_deep_links.moc"
