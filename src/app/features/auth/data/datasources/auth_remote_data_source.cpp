/*
 * Calls the sign-in and account endpoints and turns their replies into results or an
 * AuthApiException. Most requests pass through call(), which sends, reads the envelope and maps
 * failures; signIn() and pictureCall() add the parsing of a signed-in user. validateSession() and
 * deleteAccount() use the HTTP client directly because they judge the status in their own way. The
 * password-change flag is shared through a provider of the container: validateSession() writes it
 * and sessionMustChangePassword() reads it.
 */
#include "auth_remote_data_source.h"

#include "core/network/http_recipes.h"
#include "core/services/app_version_service.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/auth_transport.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A transport failure as the user sees it; the failed reply's own message
// when it carries one.
AuthApiException fromTransport(const HttpException& failure)
{
    // Without a reply the body is undefined, and extractMessage() falls through to the text for
    // the kind of failure.
    const QJsonValue body = failure.reply() ? failure.reply()->json : QJsonValue(QJsonValue::Undefined);
    return AuthApiException(auth_reply::extractMessage(auth_transport::kindOf(failure.kind()), body));
}

HttpRequestOptions withHeaders(HttpHeaders headers)
{
    HttpRequestOptions options;
    options.headers = std::move(headers);
    return options;
}

HttpHeaders bearerAndAccept(const QString& token)
{
    HttpHeaders headers = bearer(token);
    headers.append({"Accept"_ba, "application/json"_ba});
    return headers;
}

} // namespace

AuthRemoteDataSource::AuthRemoteDataSource(ProviderContainer& container, QObject* parent)
    : AuthRemoteDataSource(container, http_recipes::dataSourceOptions(), parent)
{
}

AuthRemoteDataSource::AuthRemoteDataSource(ProviderContainer& container, HttpOptions options, QObject* parent)
    : QObject(parent), container_(container), http_(std::move(options))
{
}

AuthRemoteDataSource::~AuthRemoteDataSource() = default;

bool AuthRemoteDataSource::sessionMustChangePassword() const
{
    return container_.read(auth_remote_data_source::sessionMustChangePasswordProvider).mustChangePassword;
}

// Shared path of the enveloped requests. The parameters are values, so they live in the
// coroutine's frame across the wait. With `allowNullData` false, a reply without `data` is refused
// inside read(), so an empty optional is a result only for callers that permit it.
QCoro::Task<std::optional<QJsonObject>> AuthRemoteDataSource::call(QByteArray method, QString path, HttpBody body,
                                                                   HttpRequestOptions options, bool allowNullData)
{
    std::optional<QJsonObject> data;
    try {
        const HttpReply reply =
            co_await http_.send(std::move(method), std::move(path), std::move(body), std::move(options));
        data = reply_envelope::read(reply, auth_reply::signInRules(allowNullData)).data;
    } catch (const HttpException& failure) {
        throw fromTransport(failure);
    } catch (const AuthApiException&) {
        // Rethrown untouched, so the server's text, wait time and error code survive and the
        // catch-all below cannot replace them.
        throw;
    } catch (const std::exception&) {
        // Anything else (out of memory ...) reaches the user as the generic text.
        throw AuthApiException(auth_reply::genericText);
    }
    co_return data;
}

QCoro::Task<> AuthRemoteDataSource::requestOtp(QString phone)
{
    // Arguments are built as locals before each co_await: g++ 12 destroys a
    // braced temporary in a co_await statement twice (docs/coroutines.md).
    const QByteArray body = auth_reply::orderedObject({{u"phone"_s, phone}});
    HttpBody requestBody = HttpBody::jsonText(body);
    HttpRequestOptions options;
    // The returned data is dropped, so a success without `data` is allowed; failures still arrive
    // as exceptions.
    co_await call("POST"_ba, u"/auth/otp/request"_s, std::move(requestBody), std::move(options), true);
}

// Answers false instead of throwing. It bypasses call() because the password flag must be read
// even from a reply that does not confirm the session.
QCoro::Task<bool> AuthRemoteDataSource::validateSession(QString token)
{
    QPointer<AuthRemoteDataSource> self(this);
    // Taken before the wait: what follows the reply uses this reference and locals, not members,
    // so the container has to outlive the call.
    ProviderContainer& container = container_;
    auth_reply::SessionCheck check;
    try {
        HttpRequestOptions options = withHeaders(bearer(token));
        const HttpReply reply = co_await http_.get(u"/auth/validate"_s, std::move(options));
        check = auth_reply::sessionCheck(reply);
    } catch (const std::exception&) {
        // No answer (transport failure, refused status) is no valid session.
        co_return false;
    }
    // An unset flag leaves the stored one alone. Otherwise it is written before the result is
    // returned, even for an invalid session: a `meta.status` of 401 with the flag true stores true
    // and returns false.
    if (check.mustChangePassword)
        container.read(auth_remote_data_source::sessionMustChangePasswordProvider).mustChangePassword =
            *check.mustChangePassword;
    co_return check.valid;
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::signIn(QString path, QByteArray body)
{
    HttpBody requestBody = HttpBody::jsonText(std::move(body));
    HttpRequestOptions options;
    const auto data = co_await call("POST"_ba, std::move(path), std::move(requestBody), std::move(options), false);
    // Only the parsing is guarded; exceptions from call() above have already passed through with
    // their details.
    try {
        co_return VerifyOtpResult::fromJson(data.value_or(QJsonObject()));
    } catch (const AuthFormatException& e) {
        throw AuthApiException(e.message());
    }
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::login(QString phone, QString password)
{
    const QByteArray body = auth_reply::orderedObject({{u"phone"_s, phone}, {u"password"_s, password}});
    co_return co_await signIn(u"/auth/login"_s, body);
}

QCoro::Task<> AuthRemoteDataSource::registerUser(QString name, QString phone)
{
    const QByteArray body = auth_reply::orderedObject({{u"name"_s, name}, {u"phone"_s, phone}});
    HttpBody requestBody = HttpBody::jsonText(body);
    HttpRequestOptions options;
    co_await call("POST"_ba, u"/auth/register"_s, std::move(requestBody), std::move(options), true);
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::verifyOtp(QString phone, QString code)
{
    const QByteArray body = auth_reply::orderedObject({{u"phone"_s, phone}, {u"code"_s, code}});
    co_return co_await signIn(u"/auth/otp/verify"_s, body);
}

QCoro::Task<> AuthRemoteDataSource::setPassword(QString password, QString confirmation, QString token)
{
    const QByteArray body =
        auth_reply::orderedObject({{u"password"_s, password}, {u"password_confirmation"_s, confirmation}});
    HttpBody requestBody = HttpBody::jsonText(body);
    // Authorised by the token passed in, so the caller decides which session sets the password.
    HttpRequestOptions options = withHeaders(bearer(token));
    co_await call("POST"_ba, u"/auth/password/set"_s, std::move(requestBody), std::move(options), true);
}

// Shared by upload and delete. The reply brings the user but no token is read from it, so the
// caller's token is joined with that user into the shape VerifyOtpResult::fromJson() parses. The
// token is needed again after the wait, which is why it is a value parameter.
QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::pictureCall(QByteArray method, HttpBody body, QString token)
{
    HttpRequestOptions options = withHeaders(bearerAndAccept(token));
    const auto data =
        co_await call(std::move(method), u"/user/profile-picture"_s, std::move(body), std::move(options), false);
    QJsonObject signedIn;
    signedIn.insert(u"token"_s, token);
    // A missing `user` yields an undefined value, and inserting that into a QJsonObject leaves the
    // key out, so the parser meets a payload without a user.
    signedIn.insert(u"user"_s, data.value_or(QJsonObject()).value(u"user"_s));
    try {
        co_return VerifyOtpResult::fromJson(signedIn);
    } catch (const AuthFormatException& e) {
        throw AuthApiException(e.message());
    }
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::deleteProfilePicture(QString token)
{
    // A named local for the same reason as in requestOtp(): no temporary is built inside the
    // co_await statement.
    HttpBody none;
    co_return co_await pictureCall("DELETE"_ba, std::move(none), std::move(token));
}

QCoro::Task<VerifyOtpResult> AuthRemoteDataSource::uploadProfilePicture(QString path, QString token)
{
    // "/tmp/a.jpg" has its last slash at 4, so the name starts at 5: "a.jpg". Without a slash
    // lastIndexOf() gives -1, and the whole path is the name.
    const QString fileName = path.mid(path.lastIndexOf(u'/') + 1);
    const QList<MultipartPart> parts{MultipartPart::file(u"profile_picture"_s, path, fileName)};
    HttpBody body = HttpBody::multipart(parts);
    co_return co_await pictureCall("POST"_ba, std::move(body), std::move(token));
}

// Judges by the HTTP status alone and does not read the envelope of a returned reply, unlike the
// requests made through call().
QCoro::Task<> AuthRemoteDataSource::deleteAccount(QString token, QString password)
{
    const QByteArray body = auth_reply::orderedObject({{u"confirmation"_s, u"HAPUS"_s}, {u"password"_s, password}});
    // Declared outside the try so that the status test can follow it; thrown inside, the special
    // text could be caught and replaced by the generic one.
    int status = 0;
    try {
        // Read before the request is built: if it fails, nothing is sent to the server and the
        // account stays.
        const QString version = co_await AppVersionService::currentVersion(container_);
        HttpHeaders headers;
        headers.append({"X-App-Version"_ba, version.toUtf8()});
        headers.append(bearerAndAccept(token));
        HttpBody requestBody = HttpBody::jsonText(body);
        HttpRequestOptions options = withHeaders(std::move(headers));
        const HttpReply reply = co_await http_.del(u"/user/account"_s, std::move(requestBody), std::move(options));
        status = reply.status;
    } catch (const HttpException& failure) {
        throw fromTransport(failure);
    } catch (const std::exception&) {
        // The version read or anything else: the generic text.
        throw AuthApiException(auth_reply::genericText);
    }
    // 200 is the only success; any other status that arrives without an exception, 204 for
    // example, gives the fixed deletion text.
    if (status != 200)
        throw AuthApiException(auth_remote_data_source::deleteAccountFailedText);
}

namespace auth_remote_data_source {

// The flag is a mutable object behind a shared pointer: validateSession() changes it in place, and
// a later read through this provider is how sessionMustChangePassword() learns of it.
const Provider<SessionPasswordFlag> sessionMustChangePasswordProvider{
    "sessionMustChangePasswordProvider", [](ProviderContainer&) { return std::make_shared<SessionPasswordFlag>(); }};

} // namespace auth_remote_data_source
