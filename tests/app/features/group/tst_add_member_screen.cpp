// Adding a member by WhatsApp number: the check, the invitation made for a
// number without an account, inviting in the app or sharing the link, and
// what an edit or a closed page does.
#include "features/group/presentation/settings/add_member_screen.h"

#include "core/navigation/themed_notices.h"
#include "session_fixture.h"

#include <QJsonDocument>
#include <QTest>

namespace {

const QString checkPath = QStringLiteral("/api/v1/users/check");
const QString invitePath = QStringLiteral("/api/v1/groups/7/invite");

// One screen state for group 7 on top of a signed-in fixture. The state is built from the
// fixture's container, navigator and notices, so the fixture is declared first and the state is
// destroyed before it.
struct Harness
{
    Harness()
    {
        f.platform.navigator.push(routes::to(AddMemberArgs{QStringLiteral("7")}));
        // The push of the page itself is dropped from the record, so a later count of operations
        // holds only what the screen did.
        f.platform.navigator.operations.clear();
        state = std::make_unique<AddMemberScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                       QStringLiteral("7"));
    }
    ~Harness() { state.reset(); }

    // The status and body are captured by value because the handler runs later, when the request
    // arrives and the arguments are gone. The body is passed as raw text, so a row can give any
    // reply byte for byte.
    void answer(const QByteArray& method, const QString& path, int status, const QByteArray& body)
    {
        f.server.on(method, path, [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
    }
    // Runs one whole check. For a number without an account the wait also covers the invitation
    // that follows, so callers can count requests and read the link as soon as this returns.
    void check(const QString& phone)
    {
        state->setPhone(phone);
        state->checkPhoneNumber();
        QTRY_VERIFY(!state->isChecking());
    }
    QColor errorColour() { return themed_notices::currentTheme(f.container()).scheme.error; }

    SessionFixture f;
    std::unique_ptr<AddMemberScreenState> state;
};

} // namespace

class AddMemberScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs the answer to the check with the answer to the invitation, then gives what
    // the page shows. The invites column tells whether the check went on to post an invitation: 0
    // for a registered number or a failed check, 1 for an unregistered number.
    void aCheckShowsTheResult_data()
    {
        QTest::addColumn<QByteArray>("checkBody");
        QTest::addColumn<int>("inviteStatus");
        QTest::addColumn<QByteArray>("inviteBody");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("invites");
        QTest::addColumn<QString>("notice");
        QTest::newRow("registered") << QByteArray("{\"data\":{\"is_registered\":true,\"name\":\"Rina\"}}") << 200 << QByteArray("{}")
                                    << true << "Nomor WhatsApp terdaftar atas nama Rina di TVL." << "" << 0 << "";
        QTest::newRow("unregistered with a link")
            << QByteArray("{\"data\":{\"is_registered\":false}}") << 200
            << QByteArray("{\"data\":{\"invite_link\":\"https://t.app/i/1\"}}") << true
            << "Nomor WhatsApp belum terdaftar di aplikasi TVL." << "https://t.app/i/1" << 1 << "";
        // A missing link is no failure at this point: the card still appears, with an empty link
        // and no notice.
        QTest::newRow("unregistered without a link")
            << QByteArray("{\"data\":{\"is_registered\":false}}") << 200 << QByteArray("{\"data\":{}}") << true
            << "Nomor WhatsApp belum terdaftar di aplikasi TVL." << "" << 1 << "";
        // A refused invitation leaves no card although the check itself succeeded. Its message is
        // shown as the server wrote it, while a failed check below puts "Error: Exception: " in
        // front.
        QTest::newRow("invitation refused")
            << QByteArray("{\"data\":{\"is_registered\":false}}") << 403 << QByteArray("{\"meta\":{\"message\":\"Kuota penuh.\"}}")
            << false << "" << "" << 1 << "Kuota penuh.";
        QTest::newRow("invitation refused without a message")
            << QByteArray("{\"data\":{\"is_registered\":false}}") << 403 << QByteArray("{}") << false << "" << "" << 1
            << "Anda tidak bisa mengundang anggota ke grup ini.";
        // The status is 200 here, so it is the null data, not the status, that makes the check
        // fail.
        QTest::newRow("check failed") << QByteArray("{\"data\":null,\"meta\":{\"message\":\"Nomor salah.\"}}") << 200
                                      << QByteArray("{}") << false << "" << "" << 0 << "Error: Exception: Nomor salah.";
        QTest::newRow("check failed without a message") << QByteArray("{}") << 200 << QByteArray("{}") << false << "" << ""
                                                        << 0 << "Error: Exception: Gagal memeriksa nomor WhatsApp.";
    }
    void aCheckShowsTheResult()
    {
        QFETCH(QByteArray, checkBody);
        QFETCH(int, inviteStatus);
        QFETCH(QByteArray, inviteBody);
        QFETCH(bool, card);
        QFETCH(int, invites);
        QFETCH(QString, notice);
        Harness h;
        h.answer("GET", checkPath, 200, checkBody);
        h.answer("POST", invitePath, inviteStatus, inviteBody);
        // Spaces and the hyphen are dropped before the prefix is changed: " 0812-3456 " becomes
        // 08123456 and is sent as 628123456.
        h.check(QStringLiteral(" 0812-3456 "));
        QCOMPARE(h.state->hasResult(), card);
        QTEST(h.state->resultText(), "text");
        QTEST(h.state->inviteLink(), "link");
        // A leading 0 goes out as 62.
        QCOMPARE(h.f.server.requestsTo(checkPath).first().query.queryItemValue("phone_number"), "628123456");
        QCOMPARE(h.f.server.countOf("POST", invitePath), invites);
        if (invites) {
            // The whole object is compared, so a field added to the request fails the test as
            // surely as a missing one.
            const QJsonObject sent = h.f.server.requestsTo(invitePath).first().json().toObject();
            QCOMPARE(sent, (QJsonObject{{"phone_number", "628123456"}, {"role_to_invite", "member"}}));
        }
        // The full list of notices is compared: a success must show none, and a failure exactly
        // one.
        QCOMPARE(h.f.platform.notices.texts(), notice.isEmpty() ? QStringList{} : QStringList{notice});
        if (!notice.isEmpty())
            QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor, h.errorColour());
        if (card)
            QVERIFY(!h.state->message().isEmpty());
    }

    void anEmptyNumberIsNotChecked()
    {
        Harness h;
        // Spaces alone count as an empty number.
        h.state->setPhone(QStringLiteral("   "));
        h.state->checkPhoneNumber();
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Silakan masukkan nomor WhatsApp terlebih dahulu."});
        QVERIFY(h.f.platform.notices.shown.front().floating);
        h.state->sendInvitation();
        // A request that must not happen gives nothing to wait for, so the test allows 50 ms for a
        // stray one to arrive. This covers both the check and the sending without a result.
        QTest::qWait(50);
        QVERIFY(h.f.server.requests().isEmpty());
    }

    void anEditHidesTheCard()
    {
        Harness h;
        h.answer("GET", checkPath, 200, "{\"data\":{\"is_registered\":true,\"name\":\"Rina\"}}");
        h.check(QStringLiteral("08123"));
        QVERIFY(h.state->hasResult());
        // With one more digit this is no longer the number that was checked, so its result must
        // go.
        h.state->setPhone(QStringLiteral("081234"));
        QVERIFY(!h.state->hasResult());
    }

    // Success clears the number and the card together. A refusal keeps both, so the member can
    // send again without a new check.
    void invitingARegisteredNumberEmptiesThePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("sent") << 200 << QByteArray("{}") << "Undangan berhasil dikirim dalam aplikasi!" << true;
        QTest::newRow("refused") << 422 << QByteArray("{\"meta\":{\"message\":\"Sudah anggota.\"}}")
                                 << "Error: Exception: Sudah anggota." << false;
        QTest::newRow("refused without a message") << 422 << QByteArray("{}") << "Error: Exception: Gagal mengirim undangan." << false;
    }
    void invitingARegisteredNumberEmptiesThePage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, emptied);
        Harness h;
        h.answer("GET", checkPath, 200, "{\"data\":{\"is_registered\":true,\"name\":\"Rina\"}}");
        h.check(QStringLiteral("08123"));
        // Setting this answer after the check is early enough, because the check of a registered
        // number posts no invitation.
        h.answer("POST", invitePath, status, body);
        h.state->sendInvitation();
        QTRY_COMPARE(h.f.platform.notices.texts().size(), 1);
        QTEST(h.f.platform.notices.texts().first(), "notice");
        // The message field is not sent.
        QCOMPARE(h.f.server.requestsTo(invitePath).first().json().toObject().keys(),
                 (QStringList{"phone_number", "role_to_invite"}));
        QCOMPARE(h.state->phone().isEmpty(), emptied);
        QCOMPARE(h.state->hasResult(), !emptied);
        QCOMPARE(h.f.platform.navigator.operations.size(), 0);
    }

    void anUnregisteredNumberSharesTheMessageWithItsLink()
    {
        Harness h;
        h.answer("GET", checkPath, 200, "{\"data\":{\"is_registered\":false}}");
        h.answer("POST", invitePath, 200, "{\"data\":{\"invite_link\":\"https://t.app/i/1\"}}");
        h.check(QStringLiteral("08123"));
        // The check fills in a message of its own, so the member's text is set after it.
        h.state->setMessage(QStringLiteral("Halo"));
        h.f.platform.share->outcome = ShareService::Outcome::CopiedToClipboard;
        h.state->sendInvitation();
        QTRY_COMPARE(h.f.platform.share->shared.size(), 1);
        QCOMPARE(h.f.platform.share->shared.first().first,
                 QString::fromUtf8("Halo\n\nSilahkan klik link berikut ini untuk bergabung:\nhttps://t.app/i/1\n\n"
                                   "*###!!! Jangan ubah isi pesan ini !!!###*"));
        QCOMPARE(h.f.platform.notices.texts(), QStringList{ShareService::copiedNotice()});
        // The one invitation is the one made during the check. Sending shares the link already
        // received and posts nothing more.
        QCOMPARE(h.f.server.countOf("POST", invitePath), 1);
        QVERIFY(h.state->phone().isEmpty());
        QVERIFY(!h.state->hasResult());
    }

    void withoutALinkTheArrowComesFirst()
    {
        Harness h;
        h.answer("GET", checkPath, 200, "{\"data\":{\"is_registered\":false}}");
        // A reply without any data is treated like one without a link: the card is shown, but
        // there is nothing to share yet.
        h.answer("POST", invitePath, 200, "{}");
        h.check(QStringLiteral("08123"));
        h.state->sendInvitation();
        QTRY_COMPARE(h.f.platform.notices.texts(),
                     QStringList{"Tautan undangan belum siap. Silakan klik tombol panah terlebih dahulu."});
        QVERIFY(h.f.platform.share->shared.isEmpty());
        QVERIFY(h.state->hasResult());
    }

    void aPageClosedDuringTheCheckShowsNothing()
    {
        Harness h;
        // The withheld answer says the number is unregistered, because that is the case in which a
        // page still open would go on to post an invitation.
        h.f.server.on("GET", checkPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"is_registered", false}}}}));
        });
        h.state->setPhone(QStringLiteral("08123"));
        h.state->checkPhoneNumber();
        // The request must have reached the server before the page is disposed, or the test would
        // not cover a check under way.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state->dispose();
        h.f.server.releaseWithheld();
        QTest::qWait(100);
        QCOMPARE(h.f.server.countOf("POST", invitePath), 0);
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(!h.state->hasResult());
    }
};

QTEST_MAIN(AddMemberScreenTest)
#include "tst_add_member_screen.moc"
