// The reply rules of the auth clients as pure functions: envelope decisions,
// the signed-in user record, the WhatsApp verification refusals, key order.
#include "core/network/http_reply.h"
#include "core/network/reply_envelope.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/models/verify_otp_result.h"
#include "features/auth/data/models/wa_verify_info.h"
#include "features/auth/providers/auth_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Gives back whatever JSON value the text holds. The fromJson tests call toObject() on it, which
// in Qt turns any value that is not an object into an empty one.
QJsonValue parse(const QByteArray& text)
{
    return http_reply::parseJson(text);
}

// A reply as the HTTP client hands it over: its body parsed once.
HttpReply reply(int status, const QByteArray& body, const QByteArray& contentType = "application/json")
{
    // The content type matters to decoding: bodiesThatAreNotJson expects broken text to be
    // undecodable under the JSON default, yet a plain text under text/html.
    return HttpReply::received(status, {{"Content-Type", contentType}}, body);
}

// The outcome of a reply as one comparable text: "ok <data>", "none", or
// "fail <message> | retry=<n> | code=<c>".
QString envelopeOutcome(const QByteArray& body, int httpStatus, bool allowNullData)
{
    // Only AuthApiException is turned into text. An exception of another type leaves the function
    // and fails the test, so it can't match a "fail" row.
    try {
        const auto data = reply_envelope::read(reply(httpStatus, body), auth_reply::signInRules(allowNullData)).data;
        // Keeps absent data apart from an empty object: a reply with no data gives "none", while
        // "data":{} gives "ok {}".
        if (!data)
            return QStringLiteral("none");
        // QJsonObject holds its keys sorted, so an expected text with several keys must list them
        // alphabetically, whatever order the body used.
        return QStringLiteral("ok ") + QString::fromUtf8(QJsonDocument(*data).toJson(QJsonDocument::Compact));
    } catch (const AuthApiException& e) {
        // A dash marks an absent value, which keeps "retry=-" distinct from "retry=0". The three
        // texts go into one arg() call, so a percent marker inside a server message is not
        // replaced by a later argument.
        return QStringLiteral("fail %1 | retry=%2 | code=%3")
            .arg(e.message(), e.retryAfterSeconds() ? QString::number(*e.retryAfterSeconds()) : QStringLiteral("-"),
                 e.errorCode().value_or(QStringLiteral("-")));
    }
}

// Counterpart of envelopeOutcome for the WhatsApp rules. Absent data becomes an empty object here,
// so a success without data reads "ok {}" and not "none".
QString waOutcome(int httpStatus, const QByteArray& body)
{
    try {
        const QJsonObject data =
            reply_envelope::read(reply(httpStatus, body), auth_reply::waVerifyRules()).data.value_or(QJsonObject());
        return QStringLiteral("ok ") + QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    } catch (const AuthApiException& e) {
        return QStringLiteral("fail %1 | retry=%2 | code=%3")
            .arg(e.message(), e.retryAfterSeconds() ? QString::number(*e.retryAfterSeconds()) : QStringLiteral("-"),
                 e.errorCode().value_or(QStringLiteral("-")));
    }
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. Renaming one of a pair without the other separates the test from its
// table.
class AuthReplyTest : public QObject
{
    Q_OBJECT
private slots:
    // Table for the sign-in rules. A numeric meta.status decides and overrides the HTTP status,
    // with its fraction cut off; otherwise the HTTP status decides. Success then depends on data
    // being an object, or on its absence being allowed.
    void envelopeRule_data()
    {
        // Each row must stream its values in this column order and with these types. A bare
        // literal arrives as a QString, which suits the expected column, while the bodies need the
        // explicit QByteArray.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("allowNullData");
        QTest::addColumn<QString>("expected");

        QTest::newRow("success with data") << QByteArray(R"({"data":{"a":1},"meta":{"status":200}})") << 200 << false
                                           << R"(ok {"a":1})";
        QTest::newRow("success without data, allowed") << QByteArray(R"({"meta":{"status":200}})") << 200 << true
                                                       << "none";
        // An explicit null counts as missing data, and 201 counts as success just as 200 does.
        QTest::newRow("success with null data, allowed") << QByteArray(R"({"data":null,"meta":{"status":201}})") << 200
                                                         << true << "none";
        QTest::newRow("success without data, required")
            << QByteArray(R"({"meta":{"status":200}})") << 200 << false << "fail Respons server tidak valid. | retry=- | code=-";
        // allowNullData excuses only missing or null data. Data of a wrong type is still refused
        // although the flag is true.
        QTest::newRow("data that is a list")
            << QByteArray(R"({"data":[1],"meta":{"status":200}})") << 200 << true
            << "fail Respons server tidak valid. | retry=- | code=-";
        QTest::newRow("named error code")
            << QByteArray(R"({"meta":{"status":404,"message":"Nomor belum terdaftar.","error_code":"PHONE_NOT_REGISTERED"}})")
            << 404 << true << "fail Nomor belum terdaftar. | retry=- | code=PHONE_NOT_REGISTERED";
        QTest::newRow("422 under HTTP 422")
            << QByteArray(R"({"meta":{"status":422,"message":"Data tidak valid.","error_code":"VALIDATION"},"errors":{"phone":["x"]}})")
            << 422 << true << "fail Data tidak valid. | retry=- | code=VALIDATION";
        // The envelope's 422 beats the HTTP 200, so the result equals that of the row above, where
        // both say 422.
        QTest::newRow("422 envelope under HTTP 200 fails the same")
            << QByteArray(R"({"meta":{"status":422,"message":"Data tidak valid.","error_code":"VALIDATION"}})")
            << 200 << true << "fail Data tidak valid. | retry=- | code=VALIDATION";
        QTest::newRow("error without message or code")
            << QByteArray(R"({"meta":{"status":400}})") << 400 << true << "fail Permintaan gagal. | retry=- | code=-";
        // The fallback message replaces a missing message, not an empty one, hence the two spaces
        // after "fail" in the expected text.
        QTest::newRow("empty message is used as it stands")
            << QByteArray(R"({"meta":{"status":403,"message":""}})") << 403 << true << "fail  | retry=- | code=-";
        QTest::newRow("429 with retry 45")
            << QByteArray(R"({"data":{"retry_after_seconds":45},"meta":{"status":429,"message":"Tunggu."}})") << 429
            << true << "fail Tunggu. | retry=45 | code=-";
        // A numeric wait that is not positive gives no wait at all, unlike a missing or
        // non-numeric one, which gives 200 seconds. So 0 and -3 end as "retry=-".
        QTest::newRow("429 with retry 0")
            << QByteArray(R"({"data":{"retry_after_seconds":0},"meta":{"status":429}})") << 429 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=- | code=-";
        QTest::newRow("429 with negative retry")
            << QByteArray(R"({"data":{"retry_after_seconds":-3},"meta":{"status":429}})") << 429 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=- | code=-";
        // The reply's TOO_MANY code does not reach the exception: a 429 under these rules carries
        // a message and a wait, and the code stays absent.
        QTest::newRow("429 without retry waits 200")
            << QByteArray(R"({"meta":{"status":429,"error_code":"TOO_MANY"}})") << 429 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=200 | code=-";
        QTest::newRow("429 with retry as text waits 200")
            << QByteArray(R"({"data":{"retry_after_seconds":"45"},"meta":{"status":429}})") << 429 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=200 | code=-";
        QTest::newRow("fractional status is truncated")
            << QByteArray(R"({"data":{},"meta":{"status":200.9}})") << 200 << false << "ok {}";
        // 429.7 becomes 429, which wins over the HTTP 200 and takes the rate-limit path with its
        // default wait of 200.
        QTest::newRow("fractional error status is truncated")
            << QByteArray(R"({"meta":{"status":429.7}})") << 200 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=200 | code=-";
        // Without a numeric meta.status the HTTP status decides.
        QTest::newRow("no meta under 401")
            << QByteArray(R"({"message":"Unauthenticated."})") << 401 << true << "fail Permintaan gagal. | retry=- | code=-";
        QTest::newRow("no meta under 200") << QByteArray(R"({"data":{"x":"y"}})") << 200 << false << R"(ok {"x":"y"})";
        // The text "200" does not count as a status, so HTTP 422 makes this a failure. The message
        // in the same meta is still used.
        QTest::newRow("status as text under 422")
            << QByteArray(R"({"meta":{"status":"200","message":"Salah."}})") << 422 << true
            << "fail Salah. | retry=- | code=-";
        QTest::newRow("status as text under 200") << QByteArray(R"({"meta":{"status":"422"}})") << 200 << true << "none";
        // The sign-in rules ignore a top-level message: "Too Many Attempts." is dropped for the
        // fallback text. The WhatsApp rules do read it.
        QTest::newRow("no meta under 429")
            << QByteArray(R"({"message":"Too Many Attempts."})") << 429 << true
            << "fail Terlalu sering meminta OTP. Silakan tunggu sebentar. | retry=200 | code=-";
        QTest::newRow("body that is a list")
            << QByteArray(R"([{"meta":{"status":200}}])") << 200 << true << "fail Respons server tidak valid. | retry=- | code=-";
        QTest::newRow("body that is a text")
            << QByteArray(R"("ok")") << 200 << true << "fail Respons server tidak valid. | retry=- | code=-";
        // An empty body is an invalid reply, not a success without data, even where missing data
        // is allowed.
        QTest::newRow("empty body") << QByteArray() << 200 << true << "fail Respons server tidak valid. | retry=- | code=-";
    }

    void envelopeRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(bool, allowNullData);
        QFETCH(QString, expected);
        QCOMPARE(envelopeOutcome(body, httpStatus, allowNullData), expected);
    }

    void bodiesThatAreNotJson()
    {
        // Text that is not JSON reads as a text (no object); claimed JSON that
        // does not parse is undecodable.
        auto plain = reply_envelope::decode(reply(200, "<html>oops</html>", "text/html"));
        QVERIFY(!plain.undecodable);
        QVERIFY(!plain.isObject);
        auto broken = reply_envelope::decode(reply(200, "{\"meta\":", "application/json; charset=utf-8"));
        QVERIFY(broken.undecodable);
        // A blank body is neither an object nor undecodable, even under the JSON content type.
        const auto blank = reply_envelope::decode(reply(200, "  "));
        QVERIFY(!blank.undecodable && !blank.isObject);
        QCOMPARE(reply(200, "42").json.toInt(), 42);
        // A valid value followed by more text makes the whole body undecodable; the leading 1 is
        // not accepted on its own.
        QVERIFY(reply_envelope::decode(reply(200, "1,2")).undecodable);
    }

    // Message order for failed transports: meta.message, then the top-level message, then a fixed
    // text chosen by kind. The kind travels as an int column and is cast back in
    // transportMessages.
    void transportMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const int timeout = int(auth_reply::TransportKind::Timeout);
        const int connection = int(auth_reply::TransportKind::Connection);
        const int other = int(auth_reply::TransportKind::Other);
        QTest::newRow("meta message") << other << QByteArray(R"({"meta":{"message":"Server sibuk."},"message":"x"})")
                                      << "Server sibuk.";
        // An empty message is skipped here, while the envelope rule in envelopeRule_data uses an
        // empty one as it stands.
        QTest::newRow("empty meta message falls to top level")
            << other << QByteArray(R"({"meta":{"message":""},"message":"Server Error"})") << "Server Error";
        QTest::newRow("no body, other") << other << QByteArray() << "Terjadi kesalahan. Silakan coba lagi.";
        QTest::newRow("list body") << other << QByteArray(R"(["a"])") << "Terjadi kesalahan. Silakan coba lagi.";
        QTest::newRow("time-out") << timeout << QByteArray() << "Koneksi timeout. Periksa jaringan Anda.";
        QTest::newRow("connection") << connection << QByteArray()
                                    << "Tidak dapat terhubung ke server. Periksa koneksi internet.";
    }

    void transportMessages()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(auth_reply::extractMessage(auth_reply::TransportKind(kind), parse(body)), expected);
    }

    // The flag column folds an optional bool into an int: -1 for no value, 0 for false, 1 for
    // true. Validity and flag are judged separately, so a refused session can still report the
    // flag.
    void sessionCheck_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("flag");  // -1: untouched

        QTest::newRow("valid") << QByteArray(R"({"data":{},"meta":{"status":200}})") << 200 << true << 0;
        QTest::newRow("valid, must change password")
            << QByteArray(R"({"data":{"must_change_password":true},"meta":{"status":200}})") << 200 << true << 1;
        // meta.status 401 refuses the session despite HTTP 200, yet must_change_password is still
        // taken from the data.
        QTest::newRow("refused but the flag is still read")
            << QByteArray(R"({"data":{"must_change_password":true},"meta":{"status":401}})") << 200 << false << 1;
        // Only a JSON true sets the flag; the number 1 reads as false. With no meta, HTTP 200
        // makes the session valid.
        QTest::newRow("flag given as 1 does not count")
            << QByteArray(R"({"data":{"must_change_password":1}})") << 200 << true << 0;
        QTest::newRow("revoked token without meta")
            << QByteArray(R"({"message":"Unauthenticated."})") << 401 << false << 0;
        // A list body refuses the session even under HTTP 200 and leaves the flag without a value,
        // whereas an object lacking the member gives false.
        QTest::newRow("not an object") << QByteArray(R"([])") << 200 << false << -1;
    }

    void sessionCheck()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(bool, valid);
        QFETCH(int, flag);
        const auto check = auth_reply::sessionCheck(reply(httpStatus, body));
        QCOMPARE(check.valid, valid);
        // Must come before the dereference below: a failed QCOMPARE returns from the test, so the
        // optional is read only when it holds a value.
        QCOMPARE(check.mustChangePassword.has_value(), flag >= 0);
        if (flag >= 0)
            QCOMPARE(*check.mustChangePassword, flag == 1);
    }

    void verifyOtpResultFromJson()
    {
        // The numeric id 42 becomes the text "42", the missing role defaults to "member", and JSON
        // parsing turns the escaped slashes into plain ones.
        const auto result = VerifyOtpResult::fromJson(parse(
            R"({"token":"t-1","must_change_password":true,"user":{"id":42,"name":"Sari","phone":"6281234","profile_picture":"https:\/\/x\/p.jpg"}})").toObject());
        QCOMPARE(result.token, "t-1");
        QCOMPARE(result.id, "42");
        QCOMPARE(result.name, "Sari");
        QCOMPARE(result.phone, "6281234");
        QCOMPARE(result.role, "member");
        QCOMPARE(result.profilePicture, std::optional<QString>("https://x/p.jpg"));
        QVERIFY(result.mustChangePassword);

        // The lenient side of fromJson: a numeric token becomes "99", a missing id becomes empty
        // text and a null picture becomes no value. The flag stays strict, so 1 is not true.
        const auto plain = VerifyOtpResult::fromJson(
            parse(R"({"token":99,"must_change_password":1,"user":{"role":"admin","profile_picture":null}})").toObject());
        QCOMPARE(plain.token, "99");
        QCOMPARE(plain.id, "");
        QCOMPARE(plain.role, "admin");
        QVERIFY(!plain.profilePicture);
        QVERIFY(!plain.mustChangePassword);
    }

    // An empty token fails exactly like a missing one. The rows with a bad user carry a usable
    // token, so only the user can be the cause of their message.
    void verifyOtpResultFormatFailures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no token") << QByteArray(R"({"user":{}})") << "Token tidak ditemukan dalam respons.";
        QTest::newRow("empty token") << QByteArray(R"({"token":"","user":{}})") << "Token tidak ditemukan dalam respons.";
        QTest::newRow("user is a list") << QByteArray(R"({"token":"t","user":[]})") << "Data pengguna tidak valid.";
        QTest::newRow("no user") << QByteArray(R"({"token":"t"})") << "Data pengguna tidak valid.";
    }

    void verifyOtpResultFormatFailures()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        // Reaching QFAIL means fromJson accepted the data. Format errors have their own type,
        // AuthFormatException, so an exception of an unrelated type would escape this catch and
        // fail the test.
        try {
            VerifyOtpResult::fromJson(parse(data).toObject());
            QFAIL("no failure");
        } catch (const AuthFormatException& e) {
            QCOMPARE(e.message(), expected);
        }
    }

    void copyWithKeepsIdentityAndOldPicture()
    {
        // Designated initializers must follow the declaration order of the fields, so reordering
        // the struct's members breaks this line.
        VerifyOtpResult user{.token = "t", .id = "7", .name = "A", .phone = "1", .role = "admin",
                             .profilePicture = QStringLiteral("p"), .mustChangePassword = true};
        // Name and phone are replaced by the call. The picture is an optional third argument, and
        // leaving it out keeps the old one instead of clearing it.
        const auto renamed = user.copyWith("B", "2");
        QCOMPARE(renamed.name, "B");
        QCOMPARE(renamed.phone, "2");
        QCOMPARE(renamed.profilePicture, std::optional<QString>("p"));
        QCOMPARE(renamed.token, "t");
        QCOMPARE(renamed.role, "admin");
        QVERIFY(renamed.mustChangePassword);
        QCOMPARE(user.copyWith("B", "2", QStringLiteral("q")).profilePicture, std::optional<QString>("q"));
    }

    // Table for the WhatsApp rules, which differ from the sign-in rules: the HTTP status alone
    // decides, a top-level message is read, and a 422 prefers the first field error over the
    // envelope message.
    void waVerifyRefusals_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        // HTTP 200 makes this a success although meta.status says 500.
        QTest::newRow("success") << 200 << QByteArray(R"({"data":{"status":"pending"},"meta":{"status":500}})")
                                 << R"(ok {"status":"pending"})";
        QTest::newRow("success without data") << 201 << QByteArray(R"({"meta":{"status":201}})") << "ok {}";
        // A successful status with a list body gives an empty object, where the sign-in rules
        // would refuse the reply.
        QTest::newRow("success with a list body") << 200 << QByteArray("[1]") << "ok {}";
        QTest::newRow("422 takes the first field's first message in reply order")
            << 422 << QByteArray(R"({"meta":{"message":"Data tidak valid."},"errors":{"phone":["Nomor salah.","B"],"name":["Nama wajib."]}})")
            << "fail Nomor salah. | retry=- | code=-";
        // QJsonObject would list alpha before zeta and so yield "A kedua.". The expected "Z dulu."
        // therefore needs the order of the raw body, the kind of order memberOrder reports.
        QTest::newRow("422 first field in reply order, not sorted")
            << 422 << QByteArray(R"({"errors":{"zeta":["Z dulu."],"alpha":["A kedua."]}})")
            << "fail Z dulu. | retry=- | code=-";
        QTest::newRow("422 errors under meta")
            << 422 << QByteArray(R"({"meta":{"message":"M","errors":{"password":["Terlalu pendek."]}}})")
            << "fail Terlalu pendek. | retry=- | code=-";
        // With no field to take a message from, the envelope's own message and code both survive.
        QTest::newRow("422 empty errors keeps the envelope message")
            << 422 << QByteArray(R"({"meta":{"message":"Data tidak valid.","error_code":"V"},"errors":{}})")
            << "fail Data tidak valid. | retry=- | code=V";
        // Only the first field is considered. Its value is a text, so the search stops there and
        // does not move on to the list under "name"; the top-level message is used.
        QTest::newRow("422 first field not a list keeps the message")
            << 422 << QByteArray(R"({"message":"Top.","errors":{"phone":"x","name":["n"]}})")
            << "fail Top. | retry=- | code=-";
        QTest::newRow("errors on another status are ignored")
            << 400 << QByteArray(R"({"meta":{"message":"M"},"errors":{"phone":["x"]}})") << "fail M | retry=- | code=-";
        // These rules have their own rate-limit text and no default wait: a 429 without retry data
        // gives none, not 200.
        QTest::newRow("429 without message") << 429 << QByteArray("{}")
                                             << "fail Terlalu banyak percobaan. Coba lagi nanti. | retry=- | code=-";
        // A wait given as text is converted here, while the sign-in rules treat it as missing.
        QTest::newRow("429 retry as text")
            << 429 << QByteArray(R"({"data":{"retry_after_seconds":"30"}})")
            << "fail Terlalu banyak percobaan. Coba lagi nanti. | retry=30 | code=-";
        // A fractional wait is dropped, not cut to 30, although the sign-in rules do truncate a
        // fractional status.
        QTest::newRow("429 fractional retry gives none")
            << 429 << QByteArray(R"({"data":{"retry_after_seconds":30.5}})")
            << "fail Terlalu banyak percobaan. Coba lagi nanti. | retry=- | code=-";
        // The wait is read on other refusals than 429 too, and zero is kept as a real value.
        QTest::newRow("refusal with a zero retry keeps it")
            << 403 << QByteArray(R"({"data":{"retry_after_seconds":0},"meta":{"error_code":"LOCKED"}})")
            << "fail Permintaan gagal. | retry=0 | code=LOCKED";
        QTest::newRow("top-level message") << 401 << QByteArray(R"({"message":"Unauthenticated."})")
                                           << "fail Unauthenticated. | retry=- | code=-";
        QTest::newRow("meta.status is not read") << 404 << QByteArray(R"({"meta":{"status":200}})")
                                                 << "fail Permintaan gagal. | retry=- | code=-";
    }

    void waVerifyRefusals()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(waOutcome(httpStatus, body), expected);
    }

    void waVerifyInfoAndPurpose()
    {
        // The numeric system_number becomes text, as token and id do in VerifyOtpResult.
        const auto info = WaVerifyInfo::fromJson(parse(
            R"({"status":"pending","purpose":"reset_password","system_number":6280011,"message_text":"VERIFY 1","wa_url":"https:\/\/wa.me\/x"})").toObject());
        QCOMPARE(info.status, "pending");
        QCOMPARE(info.purpose, WaVerifyPurpose::ResetPassword);
        QCOMPARE(info.systemNumber, std::optional<QString>("6280011"));
        QCOMPARE(info.messageText, std::optional<QString>("VERIFY 1"));
        // An empty object does not fail: the status becomes "none", the purpose Register, and the
        // URL has no value.
        const auto empty = WaVerifyInfo::fromJson({});
        QCOMPARE(empty.status, "none");
        QCOMPARE(empty.purpose, WaVerifyPurpose::Register);
        QVERIFY(!empty.waUrl);
        // Parsing is case-sensitive, and a text it does not recognise falls back to Register
        // instead of failing.
        QCOMPARE(WaVerifyPurposeX::parse("RESET_PASSWORD"), WaVerifyPurpose::Register);
        QCOMPARE(WaVerifyPurposeX::wire(WaVerifyPurpose::ResetPassword), "reset_password");
    }

    void keyOrderAndOrderedBodies()
    {
        // The path names the object whose keys are wanted, here "a". The nested "k" must not be
        // listed, and the escaped quote and brace inside the value of "x" must not end the string
        // or the object early. The result is y, x, in body order.
        QCOMPARE(reply_envelope::memberOrder("{\"b\":1,\"a\":{\"y\":[{\"k\":2}],\"x\":\"\\\"}\"}}", {"a"}),
                 std::optional<QStringList>(QStringList{"y", "x"}));
        // With a repeated key the last one counts: the first "a" is a number, the second an object
        // holding "q".
        QCOMPARE(reply_envelope::memberOrder(R"({"a":1,"a":{"q":1}})", {"a"}), std::optional<QStringList>(QStringList{"q"}));
        QCOMPARE(reply_envelope::memberOrder("{\"a\":{\"\\u0062\":1}}", {"a"}), std::optional<QStringList>(QStringList{"b"}));
        // No list is returned when the path leads to something other than an object, nor when the
        // text breaks off inside it, as in the next check.
        QVERIFY(!reply_envelope::memberOrder(R"({"a":[1]})", {"a"}));
        QVERIFY(!reply_envelope::memberOrder(QByteArray("{\"a\":") + "{", {"a"}));

        // The body keeps the order of the pairs as given; a QJsonObject would put device_id first.
        // The quote inside the phone value must come out escaped.
        const QByteArray body = auth_reply::orderedObject({{"purpose", "register"}, {"phone", "62 8\"1"}, {"device_id", "d"}});
        QCOMPARE(body, QByteArray("{\"purpose\":\"register\",\"phone\":\"62 8\\\"1\",\"device_id\":\"d\"}"));
        // The byte comparison fixes order and spacing; this one confirms that the text is still
        // valid JSON.
        QVERIFY(QJsonDocument::fromJson(body).isObject());
    }

    void authStateCopyRules()
    {
        const VerifyOtpResult user{.token = "t", .name = "A"};
        // copyWith takes a set of named changes, so a call states only the fields it touches. This
        // state holds an error, a code, a user and a wait for the checks below to keep or clear.
        AuthState state = AuthState().copyWith({.error = "e", .errorCode = "C", .lastVerifyResult = user,
                                                .retryAfterSeconds = 90});
        QCOMPARE(state.error, std::optional<QString>("e"));
        // A clear flag wins over a value given with it; unnamed fields stay.
        const AuthState cleared = state.copyWith({.isLoading = true, .error = "x", .clearError = true});
        QVERIFY(cleared.isLoading);
        QVERIFY(!cleared.error);
        QCOMPARE(cleared.errorCode, std::optional<QString>("C"));
        QCOMPARE(cleared.retryAfterSeconds, std::optional<int>(90));
        QCOMPARE(cleared.lastVerifyResult, std::optional<VerifyOtpResult>(user));
        // The copy operation cannot empty the user; only the session end can.
        QVERIFY(state.copyWith({.clearError = true, .clearErrorCode = true, .clearRetryAfter = true}).lastVerifyResult);
        // Ending the session drops the user only; the error code "C" remains, as the next line
        // checks.
        QVERIFY(!state.withoutSignedInUser().lastVerifyResult);
        QCOMPARE(state.withoutSignedInUser().errorCode, std::optional<QString>("C"));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include below
// is needed because a Q_OBJECT class is defined in a .cpp file, and it must follow the class
// definition.
QTEST_GUILESS_MAIN(AuthReplyTest)
#include "tst_auth_reply.moc"
