// The invitation page: how an accept or reject reply is read, the requests
// with their token and reason, and the notices that stay on the page below.
#include "features/group/data/invitation_reply.h"
#include "features/group/presentation/join/invitation_detail_blank_screen.h"

#include "features/group/data/group_colors.h"
#include "core/navigation/themed_notices.h"
#include "core/network/http_reply.h"
#include "session_fixture.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The invitation id is "9/1". Its slash is sent as %2F so that it stays inside one path segment
// instead of splitting the path.
const QString acceptPath = QStringLiteral("/api/v1/invitations/9%2F1/accept");
const QString rejectPath = QStringLiteral("/api/v1/invitations/9%2F1/reject");

// The description is the one part that varies: an empty text and no value at all are different
// inputs, and both are used below.
InvitationDetailBlankArgs sample(std::optional<QString> description = QStringLiteral("Baca pagi"))
{
    return {QStringLiteral("9/1"), QStringLiteral("5"), QStringLiteral("Budi"), QStringLiteral("Grup Pagi"),
            std::move(description)};
}

// One opened invitation page with its result still awaited. Each test acts on `state` and reads
// the effects from the fixture's notices, navigator and server, and from `opened`.
struct Harness
{
    Harness()
    {
        // The page as its opener pushes it, awaiting its result.
        opened = startTask(f.platform.navigator.push(routes::to(sample())));
        // Drops the opening push, so the tests see only the navigation the page itself causes.
        f.platform.navigator.operations.clear();
        // The navigator only records the route; the state under test is made here with the same
        // arguments.
        state = std::make_unique<InvitationDetailBlankScreenState>(f.container(), f.platform.navigator,
                                                                   f.platform.notices, sample());
    }
    ~Harness() { state.reset(); }

    void answerAccept(int status, const QByteArray& body)
    {
        // Status and body are captured by value, because the handler runs after this function has
        // returned.
        f.server.on("POST", acceptPath, [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
    }

    // Declared first and so destroyed last: the state uses its container, navigator and notices.
    SessionFixture f;
    std::shared_ptr<TaskOutcome<QVariant>> opened;
    std::unique_ptr<InvitationDetailBlankScreenState> state;
};

} // namespace

class InvitationDetailTest : public QObject
{
    Q_OBJECT
private slots:
    void aReplyIsSuccessRefusalOrUnreadable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int success = int(invitation_reply::Outcome::Kind::Success);
        const int refused = int(invitation_reply::Outcome::Kind::Refused);
        const int unreadable = int(invitation_reply::Outcome::Kind::Unreadable);
        const QString fixed = QStringLiteral("Gagal.");
        const QString broken = invitation_reply::unreadableReply;
        // A 200 settles it by itself. This body would be unreadable under any other status in the
        // table, yet it is not looked at.
        QTest::newRow("200, any body") << 200 << QByteArray("[1]") << success << "";
        QTest::newRow("201 with a message") << 201 << QByteArray("{\"meta\":{\"message\":\"Sudah.\"}}") << refused << "Sudah.";
        // Only meta.message is used; a message at the top level is ignored and the caller's fixed
        // text stands in.
        QTest::newRow("422 without meta") << 422 << QByteArray("{\"message\":\"x\"}") << refused << fixed;
        QTest::newRow("meta null") << 403 << QByteArray("{\"meta\":null}") << refused << fixed;
        QTest::newRow("message null") << 403 << QByteArray("{\"meta\":{\"message\":null}}") << refused << fixed;
        // Nothing to read, be it an empty body, a JSON null, or a null meta or message, is still a
        // refusal with the fixed text.
        QTest::newRow("empty body") << 404 << QByteArray() << refused << fixed;
        QTest::newRow("JSON null") << 404 << QByteArray("null") << refused << fixed;
        // A value of the wrong type, in contrast to an absent one, makes the reply unreadable, and
        // the fixed text is not used.
        QTest::newRow("a text") << 400 << QByteArray("\"nope\"") << unreadable << broken;
        QTest::newRow("a list") << 400 << QByteArray("[]") << unreadable << broken;
        QTest::newRow("not JSON") << 400 << QByteArray("<html>") << unreadable << broken;
        QTest::newRow("meta a list") << 400 << QByteArray("{\"meta\":[]}") << unreadable << broken;
        QTest::newRow("message a number") << 400 << QByteArray("{\"meta\":{\"message\":5}}") << unreadable << broken;
    }
    void aReplyIsSuccessRefusalOrUnreadable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // The second argument is the text for a refusal that brings no message of its own.
        const auto outcome = invitation_reply::judge(HttpReply::received(status, {}, body), QStringLiteral("Gagal."));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
    }

    // "Terima" through the page: the token, the outcome's notice, and the
    // page closing with true only on a 200.
    void acceptingShowsTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("200") << 200 << QByteArray("{}") << "Berhasil bergabung dengan grup!" << true;
        QTest::newRow("201 is a failure") << 201 << QByteArray("{\"meta\":{\"message\":\"Menunggu.\"}}") << "Menunggu." << false;
        // A 401 on this request is reported like any refusal and leaves the session alone, unlike
        // the 401 that ends the session on the group page.
        QTest::newRow("401 is a refusal too") << 401 << QByteArray("{}") << "Gagal menerima undangan." << false;
        QTest::newRow("meta not an object") << 422 << QByteArray("{\"meta\":\"x\"}")
                                            << "Terjadi kesalahan jaringan: format balasan server tidak dikenali" << false;
    }
    void acceptingShowsTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, closes);
        Harness h;
        h.answerAccept(status, body);
        h.state->acceptInvitation();
        // Loading is set within the call, before any reply can arrive, which makes the wait below
        // meaningful.
        QVERIFY(h.state->isLoading());
        QTRY_VERIFY(!h.state->isLoading());
        QFETCH(QString, notice);
        QCOMPARE(h.f.platform.notices.texts(), QStringList{notice});
        QCOMPARE(h.f.server.requests().last().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        const ThemeData theme = themed_notices::currentTheme(h.f.container());
        // The colour follows the outcome: the theme's success colour when the page closes, its
        // error colour for a refusal and an unreadable reply alike.
        QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor,
                 closes ? app_theme::successColor(theme) : theme.scheme.error);
        if (closes) {
            QCOMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("pop")});
            // The pop has to complete the opener's wait with true, so that the page below learns
            // of the acceptance.
            QTRY_VERIFY(h.opened->done);
            QCOMPARE(*h.opened->value, QVariant(true));
        } else {
            QVERIFY(h.f.platform.navigator.operations.isEmpty());
        }
        QVERIFY(!h.f.sessionCleared());
    }

    void aServerFailureIsANetworkError()
    {
        Harness h;
        // The body {} would give the fixed refusal text under a 4xx status. With 503 the status
        // decides, and the notice is the one for network errors.
        h.answerAccept(503, "{}");
        h.state->acceptInvitation();
        QTRY_VERIFY(!h.state->isLoading());
        QCOMPARE(h.f.platform.notices.texts().size(), 1);
        QVERIFY(h.f.platform.notices.texts().first().startsWith(QStringLiteral("Terjadi kesalahan jaringan: ")));
        // Some detail must follow the prefix; what it says is left open.
        QVERIFY(h.f.platform.notices.texts().first().size() > QStringLiteral("Terjadi kesalahan jaringan: ").size());
    }

    // Without a stored token the request still goes, and the refusal shows.
    void withoutATokenTheRefusalShows()
    {
        Harness h;
        // Run to its end before accepting, so that the request is really made without a token.
        runTask(h.f.store().clearToken());
        h.answerAccept(401, "{\"meta\":{\"message\":\"Unauthenticated.\"}}");
        h.state->acceptInvitation();
        QTRY_VERIFY(!h.state->isLoading());
        QCOMPARE(h.f.server.countOf("POST", acceptPath), 1);
        QCOMPARE(h.f.platform.notices.texts(), QStringList{QStringLiteral("Unauthenticated.")});
    }

    // The reason: blank ones are refused in the open dialog; a padded one is
    // sent trimmed; the dialog reopens empty.
    void rejectingNeedsAReason()
    {
        Harness h;
        h.f.server.onJson("POST", rejectPath, 200, QJsonObject{});
        h.state->showRejectionDialog();
        QVERIFY(h.state->rejectionDialogOpen());
        // Spaces and a line break: the text is not empty, so it is the trimmed reason that has to
        // be tested.
        h.state->setReason(QStringLiteral("   \n "));
        h.state->submitRejection();
        QCOMPARE(h.f.platform.notices.texts(), QStringList{QStringLiteral("Harap masukkan alasan penolakan.")});
        QVERIFY(h.state->rejectionDialogOpen());

        // Cancelling discards the draft; the reopened dialog must not offer it again.
        h.state->setReason(QStringLiteral("Draf"));
        h.state->cancelRejection();
        QVERIFY(!h.state->rejectionDialogOpen());
        h.state->showRejectionDialog();
        QVERIFY(h.state->reason().isEmpty());

        h.state->setReason(QStringLiteral("  Sudah ikut grup lain  "));
        h.state->submitRejection();
        // The dialog closes as soon as the reason is accepted, before the server has answered.
        QVERIFY(!h.state->rejectionDialogOpen());
        QTRY_COMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("pop")});
        // One request in all, which shows that the blank attempt and the cancelled draft sent
        // nothing.
        QCOMPARE(h.f.server.countOf("POST", rejectPath), 1);
        QCOMPARE(h.f.server.requests().last().json().toObject(),
                 (QJsonObject{{QStringLiteral("reason"), QStringLiteral("Sudah ikut grup lain")}}));
        // The last notice is compared because the one about the blank reason is still first in the
        // list.
        QCOMPARE(h.f.platform.notices.texts().last(), QStringLiteral("Undangan berhasil ditolak."));
        QCOMPARE(*h.f.platform.notices.shown.back().backgroundColor,
                 group_colors::warningColor(themed_notices::currentTheme(h.f.container())));
        QTRY_VERIFY(h.opened->done);
        QCOMPARE(*h.opened->value, QVariant(true));
    }

    void aRefusedRejectionShowsItsFixedText()
    {
        Harness h;
        // The reply has no meta, so the text shown is the page's own for a failed rejection, and
        // the page stays open.
        h.f.server.onJson("POST", rejectPath, 404, QJsonObject{});
        h.state->showRejectionDialog();
        h.state->setReason(QStringLiteral("Tidak bisa"));
        h.state->submitRejection();
        QTRY_VERIFY(!h.f.platform.notices.shown.empty());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{QStringLiteral("Gagal menolak undangan.")});
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
    }

    // "Lihat Grup": the group's settings above this page, view only, with
    // their own bar; the page below stays open.
    void viewingTheGroupShowsItsSettingsReadOnly()
    {
        Harness h;
        h.state->viewGroup();
        // The expected route is built from the same argument type, so the comparison covers the
        // group id and both flags at once.
        GroupSettingsArgs settings;
        settings.groupId = QStringLiteral("5");
        settings.readOnly = true;
        settings.showAppBar = true;
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("push")});
        QCOMPARE(h.f.platform.navigator.operations.last().route, routes::to(settings));
        // The invitation's result is still awaited, so looking at the group does not count as an
        // answer to it.
        QVERIFY(!h.opened->done);
    }

    void anEmptyDescriptionShowsNoBox()
    {
        // Uses the bare fixture, since three states with different descriptions share it and none
        // needs an opener.
        SessionFixture f;
        InvitationDetailBlankScreenState empty(f.container(), f.platform.navigator, f.platform.notices, sample(QString()));
        InvitationDetailBlankScreenState missing(f.container(), f.platform.navigator, f.platform.notices, sample(std::nullopt));
        InvitationDetailBlankScreenState given(f.container(), f.platform.navigator, f.platform.notices, sample());
        QVERIFY(!empty.showDescription());
        QVERIFY(!missing.showDescription());
        QVERIFY(given.showDescription());
    }

    // Closed while a request runs: neither a notice nor a result.
    void aClosedPageShowsNothing()
    {
        Harness h;
        h.f.server.on("POST", acceptPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        h.state->acceptInvitation();
        // Ensures the request is under way before the page is closed; closing earlier would test
        // something else.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state->dispose();
        h.f.server.releaseWithheld();
        // A real wait for the released 200 to arrive. On an open page it would have shown a notice
        // and popped the page.
        QTest::qWait(200);
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
    }
};

QTEST_MAIN(InvitationDetailTest)
#include "tst_invitation_detail.moc"
