/*
 * Covers four flows of the demo server: changing a password, registering, joining a group and
 * loading the pictures its data names. Before each case init starts the process and reads its
 * address from standard error; send, which the other helpers build on, puts that address before
 * each path. A sign-in or a registration gives a token, which the case passes on with the requests
 * it makes as that account. The checks compare statuses and JSON fields, and often ask a second
 * route whether a change really took hold.
 */
#include "features/dashboard/presentation/widgets/pending_invitation_card.h"
#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/group/presentation/settings/group_settings_rules.h"
#include "fakes.h"
#include "test_paths.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// The demo server program as a new user meets it through the app: started
// afresh for each case on a free port, then driven by the requests the app
// sends on the way through a flow.
class DemoServerFlowsTest : public QObject
{
    Q_OBJECT

    static inline const QString memberPhone = QStringLiteral("6281100000001");
    static inline const QString adminPhone = QStringLiteral("6281100000002");

    // The status is 0 when no HTTP response came in time. The body is empty when the answer is not
    // a JSON object, as with a picture, whose content is then in `bytes`.
    struct Reply
    {
        int status = 0;
        QJsonObject body;
        QByteArray bytes;
    };

    // Used again for each case, so cleanup must see the process ended before init starts the next
    // one.
    QProcess server_;
    QString root_;  // "http://127.0.0.1:<port>"
    QNetworkAccessManager network_;

    // A request to the demo server: `address` under "/api/v1", or a full
    // address; a JSON body for every method but GET.
    Reply send(const QByteArray& method, const QString& address, const QJsonObject& body = {},
               const QByteArray& token = {})
    {
        QNetworkRequest request(QUrl(address.startsWith(u"http"_s) ? address : root_ + u"/api/v1"_s + address));
        request.setRawHeader("Accept", "application/json");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        // A GET drops its body argument; another method called without one sends "{}".
        const QByteArray payload = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply* reply = network_.sendCustomRequest(request, method, payload);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(15000);
        Reply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), {}, reply->readAll()};
        answer.body = QJsonDocument::fromJson(answer.bytes).object();
        delete reply;
        return answer;
    }

    // The "data" of a GET's reply.
    QJsonValue dataOf(const QString& address, const QByteArray& token)
    {
        // Undefined when the reply has no "data". Its toArray() is then empty, so a loop over it
        // does nothing.
        return send("GET", address, {}, token).body.value(u"data"_s);
    }

    // Gives "" when "data" or "token" is missing, so callers can test the result instead of each
    // step.
    static QByteArray tokenOf(const Reply& reply)
    {
        return reply.body.value(u"data"_s).toObject().value(u"token"_s).toString().toUtf8();
    }

    // The whole reply, for a caller that needs more of it than the token.
    Reply signInReply(const QString& phone, const QString& password)
    {
        return send("POST", u"/auth/login"_s, {{"phone", phone}, {"password", password}});
    }

    // The session token of a sign-in, "" when refused.
    QByteArray signIn(const QString& phone, const QString& password)
    {
        const Reply reply = signInReply(phone, password);
        return reply.status == 200 ? tokenOf(reply) : QByteArray();
    }

    // Registration with the one-time code: register, the code, the password.
    QByteArray signUpByCode(const QString& phone, const QString& name, const QString& password)
    {
        if (send("POST", u"/auth/register"_s, {{"name", name}, {"phone", phone}}).status != 200)
            return {};
        // The token comes from verifying the code, before the account has a password. It
        // authorizes setting the password and is then returned as the session's token.
        const QByteArray token = tokenOf(send("POST", u"/auth/otp/verify"_s, {{"phone", phone}, {"code", "1234"}}));
        const Reply set = send("POST", u"/auth/password/set"_s,
                               {{"password", password}, {"password_confirmation", password}}, token);
        return set.status == 200 ? token : QByteArray();
    }

    // Registration through WhatsApp: start, wait for "verified", complete.
    QByteArray signUpByWhatsApp(const QString& phone, const QString& name, const QString& password)
    {
        send("POST", u"/auth/wa-verify/start"_s, {{"phone", phone}, {"name", name}, {"purpose", "register"}});
        // Asks at most ten times, with no pause between requests. If "verified" never comes, the
        // last step is sent all the same and its reply decides the result.
        for (int check = 0; check < 10; ++check) {
            const Reply status = send("GET", u"/auth/wa-verify/status?phone="_s + phone);
            if (status.body.value(u"data"_s).toObject().value(u"status"_s).toString() == u"verified"_s)
                break;
        }
        return tokenOf(send("POST", u"/auth/wa-verify/complete"_s,
                            {{"phone", phone}, {"password", password}, {"password_confirmation", password}}));
    }

    // The record of group `id` in the account's group list (`scope` "mine"
    // or "all"); empty when the list does not have it.
    QJsonObject listedGroup(const QByteArray& token, int id, const QString& scope = u"mine"_s)
    {
        for (const QJsonValue& group : dataOf(u"/groups?scope="_s + scope, token).toArray()) {
            if (group.toObject().value(u"id"_s).toInt() == id)
                return group.toObject();
        }
        return {};
    }

private slots:
    void init()
    {
        QVERIFY(!test_paths::demoServerBinary().isEmpty());
        // Port 0 lets the system pick a free port, so the address is not known until the program
        // reports it.
        server_.start(test_paths::demoServerBinary(),
                      {u"--port"_s, u"0"_s, u"--realtime-port"_s, u"0"_s, u"--realtime-demo-every"_s, u"0"_s,
                       u"--data"_s, test_paths::demoDataDir()});
        QVERIFY(server_.waitForStarted());
        const QRegularExpression ready(uR"(routes on (http://\S+))"_s);
        QString output;
        // The output comes in pieces and the awaited line may be split between two reads, so each
        // call adds to the text and searches all of it. QTRY_VERIFY_WITH_TIMEOUT calls this
        // repeatedly while the event loop runs.
        const auto started = [&] {
            output += QString::fromUtf8(server_.readAllStandardError());
            return ready.match(output).hasMatch();
        };
        QTRY_VERIFY_WITH_TIMEOUT(started(), 30000);
        root_ = ready.match(output).captured(1);
    }

    void cleanup()
    {
        // Asks the process to end and kills it after five seconds. The last wait collects a killed
        // process and returns at once when it has already ended.
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished();
    }

    // Profile, "Ubah Password": the current password; "Lupa Password?": the
    // code sent to the account's number instead. One route takes either.
    void passwordChangeTakesTheCurrentPasswordOrTheCode()
    {
        // This one token serves all the steps, so the session must survive each change of
        // password.
        const QByteArray token = signIn(memberPhone, u"anggota123"_s);
        QVERIFY(!token.isEmpty());
        // One request and what must hold after it. `proof` is the field that entitles the account
        // to the change; `passwordAfter` is the password that must sign in afterwards, whether the
        // change was accepted or refused.
        struct Step
        {
            const char* what;
            QJsonObject proof;
            const char* password;
            int status;
            const char* message;
            const char* passwordAfter;
        };
        // The order matters, as each step starts from the password the one before it left:
        // anggota123 at first, lupa1234 after the code, ganti123 after the current password. A
        // refused step names the unchanged password last.
        const Step steps[] = {
            {"a wrong code", {{"otp_code", "0000"}}, "lupa1234", 422, "Kode OTP salah atau sudah kedaluwarsa.",
             "anggota123"},
            {"the code", {{"otp_code", "1234"}}, "lupa1234", 200, "Password berhasil diubah.", "lupa1234"},
            {"the password before", {{"current_password", "anggota123"}}, "ganti123", 422,
             "Password saat ini salah.", "lupa1234"},
            {"the current password", {{"current_password", "lupa1234"}}, "ganti123", 200,
             "Password berhasil diubah.", "ganti123"},
            {"the code, a short password", {{"otp_code", "1234"}}, "12345", 422, "Password minimal 6 karakter.",
             "ganti123"},
        };
        for (const Step& step : steps) {
            QJsonObject body = step.proof;
            body.insert(u"password"_s, step.password);
            // The confirmation matches in each step, so no refusal here is about a mismatch.
            body.insert(u"password_confirmation"_s, step.password);
            const Reply reply = send("POST", u"/user/password/change"_s, body, token);
            // The steps share the checks below, so a failure has to name its step and show the
            // server's answer.
            const QString context = QString::fromUtf8(step.what) + u": "_s + QString::fromUtf8(reply.bytes);
            QVERIFY2(reply.status == step.status, qPrintable(context));
            QVERIFY2(reply.body[u"meta"_s][u"message"_s].toString() == QLatin1String(step.message),
                     qPrintable(context));
            // Signing in shows which password the server really holds, beyond what its message
            // says.
            QVERIFY2(!signIn(memberPhone, QString::fromUtf8(step.passwordAfter)).isEmpty(), qPrintable(context));
        }
        QVERIFY(signIn(memberPhone, u"anggota123"_s).isEmpty());
    }

    void newAccountsAreSignedInEverywhere_data()
    {
        QTest::addColumn<bool>("byWhatsApp");
        QTest::newRow("registration with the code") << false;
        QTest::newRow("registration through WhatsApp") << true;
    }

    // A new account's first requests, the dashboard's and the groups' among
    // them, are answered as any signed-in account's.
    void newAccountsAreSignedInEverywhere()
    {
        QFETCH(bool, byWhatsApp);
        // Both rows register this same number, which works because init and cleanup run around
        // each row and give it a server of its own.
        const QString phone = u"6281299990001"_s;
        const QByteArray token = byWhatsApp ? signUpByWhatsApp(phone, u"Lina Baru"_s, u"rahasia1"_s)
                                            : signUpByCode(phone, u"Lina Baru"_s, u"rahasia1"_s);
        QVERIFY(!token.isEmpty());
        // The account is asked for group 101 and the join code without having sent any request to
        // join.
        const QString routes[] = {
            u"/auth/validate"_s,          u"/user"_s,
            u"/groups"_s,                 u"/groups/invitations/pending"_s,
            u"/readings?group_id=101"_s,  u"/groups/101"_s,
            u"/groups/101/histories"_s,   u"/groups/101/recap"_s,
            u"/join-codes/ABCD1234"_s,    u"/user/notification-settings"_s,
            u"/user/devices"_s,           u"/user/archives"_s,
            u"/feedbacks"_s,
        };
        for (const QString& route : routes) {
            const Reply reply = send("GET", route, {}, token);
            QVERIFY2(reply.status == 200, qPrintable(route + u" answered "_s + QString::number(reply.status)));
        }
        // This route has the user's fields at the top of the reply, not under "data" as in the
        // chat reply below.
        QCOMPARE(send("GET", u"/user"_s, {}, token).body[u"name"_s].toString(), u"Lina Baru"_s);
        // The name in the reply shows that the entry is credited to the new account and not to a
        // fixed demo user.
        const Reply posted = send("POST", u"/groups/101/histories/chat"_s, {{"content", "Halo semua"}}, token);
        QCOMPARE(posted.status, 201);
        QCOMPARE(posted.body[u"data"_s][u"user"_s][u"name"_s].toString(), u"Lina Baru"_s);
        // Signing in gives back the very token the registration gave, so both lead to the same
        // session.
        QCOMPARE(signIn(phone, u"rahasia1"_s), token);
    }

    void joiningAddsTheGroupToTheAccount_data()
    {
        QTest::addColumn<QString>("accept");
        QTest::addColumn<int>("group");
        // The number is the group the code or the invitation leads to; the last checks of the test
        // also tell the rows apart by it.
        QTest::newRow("join code") << u"/join-codes/ABCD1234/accept"_s << 103;
        QTest::newRow("invitation") << u"/invitations/9001/accept"_s << 201;
    }

    // Accepting a join code or an invitation makes the account a member: the
    // group list (and so the dashboard) and the group's members show it.
    void joiningAddsTheGroupToTheAccount()
    {
        QFETCH(QString, accept);
        QFETCH(int, group);
        const QByteArray token = signUpByCode(u"6281299990002"_s, u"Yosef Baru"_s, u"rahasia1"_s);
        QVERIFY(!token.isEmpty());
        const int id = send("GET", u"/user"_s, {}, token).body[u"id"_s].toInt();
        // Looks for the account in the group's own page, among moderators and members, and counts
        // it only with the status "active". Each call fetches the page anew, so it serves both
        // before and after joining.
        const auto activeMember = [&] {
            const QJsonValue page = dataOf(u"/groups/"_s + QString::number(group), token);
            for (const QString& list : {u"moderators"_s, u"members"_s}) {
                for (const QJsonValue& member : page[list].toArray()) {
                    if (member[u"user_id"_s].toInt() == id && member[u"status"_s].toString() == u"active"_s)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(listedGroup(token, group).isEmpty());
        QVERIFY(!activeMember());
        const QByteArray admin = signIn(adminPhone, u"admin123"_s);
        // Read as the admin and with the scope "all", because the new account's own list does not
        // have the group yet.
        const int membersBefore = listedGroup(admin, group, u"all"_s).value(u"member_count"_s).toInt();

        const Reply accepted = send("POST", accept, {}, token);
        QVERIFY2(accepted.status == 200, accepted.bytes.constData());
        // A reply without a group_id passes, since toInt then gives the expected id; a different
        // id fails.
        QCOMPARE(accepted.body[u"data"_s][u"group_id"_s].toInt(group), group);

        const QJsonObject listed = listedGroup(token, group);
        QVERIFY(listed.value(u"is_member"_s).toBool());
        QCOMPARE(listed.value(u"member_count"_s).toInt(), membersBefore + 1);
        QVERIFY(activeMember());
        // Once only: the code now reads as the account's own group, the
        // invitation is no longer pending.
        QVERIFY(send("POST", accept, {}, token).status >= 400);
        // In the invitation row this account has not used the code, which leads to another group,
        // so it still reads as valid.
        QCOMPARE(dataOf(u"/join-codes/ABCD1234"_s, token)[u"status"_s].toString(),
                 group == 103 ? u"already_member"_s : u"valid"_s);
        QList<int> pending;
        for (const QJsonValue& invitation : dataOf(u"/groups/invitations/pending"_s, token).toArray())
            pending << invitation[u"invite_id"_s].toInt();
        // Joining group 103 by code must leave invitation 9001 pending; only accepting the
        // invitation itself, which leads to 201, removes it.
        QCOMPARE(pending.contains(9001), group != 201);
    }

    // Every picture the demo data names loads where the app looks for it:
    // chat entries by the storage rule, member rows, the invitation card and
    // the signed-in user's picture as they stand.
    void picturesLoadWhereTheAppLooksForThem()
    {
        const QByteArray token = signIn(memberPhone, u"anggota123"_s);
        // The storage rule is given the API's address, yet the pictures must come out under
        // "/storage/profile/" at the root, outside "/api/v1".
        const QString apiBase = root_ + u"/api/v1"_s;
        QList<QPair<QString, QString>> pictures;  // (where, address)
        for (const QJsonValue& item : dataOf(u"/groups/101/histories"_s, token).toArray()) {
            const QJsonValue user = item[u"user"_s];
            // People without a picture are passed over here; a later check makes sure that each
            // kind has at least one.
            if (user[u"profile_picture"_s].isString())
                pictures.append({u"chat entry of "_s + user[u"name"_s].toString(),
                                 chat_rows::avatarUrl(user[u"profile_picture"_s], apiBase)});
        }
        const QJsonValue page = dataOf(u"/groups/101"_s, token);
        for (const QString& list : {u"moderators"_s, u"members"_s}) {
            for (const QJsonValue& member : page[list].toArray()) {
                if (member[u"profile_picture"_s].isString())
                    pictures.append({u"member row of "_s + member[u"name"_s].toString(),
                                     group_settings::pictureOf(member.toObject())});
            }
        }
        FakeClock clock;
        for (const QJsonValue& invitation : dataOf(u"/groups/invitations/pending"_s, token).toArray()) {
            if (invitation[u"invited_by_profile_picture"_s].isString()) {
                const PendingInvitationCardState card(clock, clock, invitation.toObject().toVariantMap());
                pictures.append({u"invitation card"_s, card.pictureSource()});
            }
        }
        // Added without checking for a string: a missing picture becomes an empty address, which
        // fails the check of its beginning below.
        const QJsonObject admin = signInReply(adminPhone, u"admin123"_s).body;
        pictures.append({u"signed-in admin"_s, admin[u"data"_s][u"user"_s][u"profile_picture"_s].toString()});

        // Without this check a kind that has no picture at all would go unnoticed, as the loop
        // after it sees only what was collected. The kinds are the beginnings of the labels given
        // above and must match them.
        for (const QString& kind : {u"chat entry"_s, u"member row"_s, u"invitation card"_s, u"signed-in admin"_s}) {
            const bool found = std::any_of(pictures.cbegin(), pictures.cend(),
                                           [&](const auto& picture) { return picture.first.startsWith(kind); });
            QVERIFY2(found, qPrintable(u"no picture for a "_s + kind));
        }
        for (const auto& [where, address] : std::as_const(pictures)) {
            // Checked before the request, because send would put "/api/v1" in front of anything
            // that is not a full address.
            QVERIFY2(address.startsWith(root_ + u"/storage/profile/"_s), qPrintable(where + u": "_s + address));
            const Reply reply = send("GET", address);
            QImage image;
            // The status alone is not enough: the bytes must also decode as an image.
            QVERIFY2(reply.status == 200 && image.loadFromData(reply.bytes), qPrintable(where + u": "_s + address));
        }
        // An unknown name must be refused, which shows that the storage route does not answer 200
        // to everything.
        QCOMPARE(send("GET", root_ + u"/storage/profile/nobody.jpg"_s).status, 404);
    }
};

// Decoding a QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(DemoServerFlowsTest)
#include "tst_demo_server_flows.moc"
