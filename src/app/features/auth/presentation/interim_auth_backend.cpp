/*
 * Serves the sign-in screens by talking to the server directly, with a new HTTP client for each
 * call, and holds the authentication state itself. Replies are decoded and judged by the
 * auth_reply helpers, and state changes go through setState, which tells the listeners. login
 * reports failure through the state, validateSession and verifyMethod turn any failure into a
 * plain answer, and resume lets its exceptions reach the caller.
 */
#include "interim_auth_backend.h"

#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/services/app_version_service.h"
#include "core/services/device_activity_service.h"
#include "core/services/device_id_service.h"
#include "core/services/notification_service.h"
#include "core/utils/async.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

auth_reply::TransportKind transportKind(const HttpException& failure)
{
    switch (failure.kind()) {
    case HttpFailureKind::Timeout:
        return auth_reply::TransportKind::Timeout;
    case HttpFailureKind::Connection:
        return auth_reply::TransportKind::Connection;
    // Every kind not named above counts as Other, so a newly added failure kind lands here without
    // a compile error.
    default:
        return auth_reply::TransportKind::Other;
    }
}

QJsonValue bodyOf(const HttpReply& reply)
{
    return auth_reply::decode(reply.body, reply.header("content-type")).json;
}

// The WhatsApp verification connection: 20 s, below 500 is a reply.
HttpOptions waVerifyOptions(const QString& appVersion)
{
    HttpOptions options = http_recipes::screenOptions();
    options.connectTimeout = std::chrono::seconds(20);
    options.receiveTimeout = std::chrono::seconds(20);
    // A 404 therefore comes back as a reply for waVerifyOutcome to judge, while a 503 surfaces as
    // an HttpException.
    options.statusTest = status_tests::below500;
    http_headers::set(options.headers, "X-App-Version", appVersion.toUtf8());
    return options;
}

} // namespace

InterimAuthBackend::InterimAuthBackend(ProviderContainer& container, QObject* parent)
    : AuthBackend(parent), container_(container)
{
}

InterimAuthBackend::~InterimAuthBackend() = default;

void InterimAuthBackend::setState(AuthState state)
{
    // An equal state sends no signal: submitting an empty phone twice in a row notifies the
    // listeners the first time only.
    if (state == state_)
        return;
    // Stored before the signal, so a listener that calls state() sees the new value.
    state_ = std::move(state);
    emit stateChanged();
}

QCoro::Task<bool> InterimAuthBackend::login(QString phone, QString password)
{
    // Only the phone is trimmed. A phone of blanks counts as empty, but a password of blanks
    // passes the check and is sent as typed. If both are empty, the phone message wins.
    const QString trimmed = phone.trimmed();
    if (trimmed.isEmpty() || password.isEmpty()) {
        setState(state_.copyWith({.isLoading = false,
                                  .error = trimmed.isEmpty() ? u"Masukkan nomor WhatsApp Anda."_s
                                                             : u"Masukkan password Anda."_s,
                                  .clearErrorCode = true}));
        co_return false;
    }
    // Published before the request goes out, so listeners can show progress and the previous error
    // is gone.
    setState(state_.copyWith({.isLoading = true, .clearError = true, .clearErrorCode = true}));
    try {
        HttpClient http(http_recipes::dataSourceOptions());
        QJsonObject body;
        body.insert(u"phone"_s, trimmed);
        body.insert(u"password"_s, password);
        VerifyOtpResult result;
        try {
            const HttpReply reply = co_await http.post(u"/auth/login"_s, HttpBody::json(body));
            const auto data = auth_reply::ensureSuccess(bodyOf(reply), reply.status, false);
            try {
                // A reply without data is parsed as an empty object, which leaves it to fromJson
                // to accept or refuse it.
                result = VerifyOtpResult::fromJson(data.value_or(QJsonObject()));
            } catch (const AuthFormatException& format) {
                // Rethrown as AuthApiException so that its message reaches the state; as a format
                // exception it would end in the catch-all with the general text.
                throw AuthApiException(format.message());
            }
        } catch (const HttpException& failure) {
            // A failure may come without a reply; Undefined then tells extractMessage that there
            // is no body, leaving it the transport kind.
            const QJsonValue failed = failure.reply() ? bodyOf(*failure.reply()) : QJsonValue(QJsonValue::Undefined);
            throw AuthApiException(auth_reply::extractMessage(transportKind(failure), failed));
        }
        auto& storage = container_.read(auth_token_storage::authTokenStorageProvider);
        // Both saves are awaited before success is published, so a failed save ends in the error
        // state and returns false.
        co_await storage.saveToken(result.token);
        co_await storage.saveUser(result.name, result.phone, result.profilePicture, result.role);
        // Neither this nor the heartbeat is awaited, so a slow or failing one does not hold up or
        // undo the sign-in. The token is saved by now, and the registration is handed that same
        // storage.
        fireAndForget(NotificationService::instance(container_).registerToken(storage),
                      u"[Notification] registerToken failed: "_s);
        fireAndForget(DeviceActivityService::instance(container_).heartbeat(true), u"[Device] heartbeat gagal: "_s);
        setState(state_.copyWith(
            {.isLoading = false, .lastVerifyResult = result, .clearError = true, .clearErrorCode = true}));
        co_return true;
    } catch (const AuthApiException& failure) {
        AuthState::Changes changes{.isLoading = false, .error = failure.message()};
        // Without a code the old one is cleared explicitly, so a code from an earlier attempt
        // cannot stand beside the new message.
        if (failure.errorCode())
            changes.errorCode = *failure.errorCode();
        else
            changes.clearErrorCode = true;
        setState(state_.copyWith(changes));
    } catch (...) {
        setState(state_.copyWith(
            {.isLoading = false, .error = u"Terjadi kesalahan. Silakan coba lagi."_s, .clearErrorCode = true}));
    }
    co_return false;
}

QCoro::Task<bool> InterimAuthBackend::validateSession(QString token)
{
    try {
        HttpClient http(http_recipes::dataSourceOptions());
        HttpRequestOptions options;
        http_headers::set(options.headers, "Authorization", "Bearer " + token.toUtf8());
        const HttpReply reply = co_await http.get(u"/auth/validate"_s, options);
        const auto check = auth_reply::sessionCheck(bodyOf(reply), reply.status);
        // Written only when the check carries the flag; otherwise the earlier value stays.
        if (check.mustChangePassword)
            mustChangePassword_ = *check.mustChangePassword;
        co_return check.valid;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<QString> InterimAuthBackend::verifyMethod()
{
    try {
        const QString version = co_await AppVersionService::currentVersion(container_);
        HttpClient http(waVerifyOptions(version));
        const HttpReply reply = co_await http.get(u"/auth/verify-method"_s);
        const QJsonObject data = auth_reply::waVerifyOutcome(reply.status, bodyOf(reply), reply.body);
        // Anything but "message" becomes "otp", be it a missing field or an unknown value such as
        // "sms".
        co_return data.value(u"method"_s).toString() == u"message"_s ? u"message"_s : u"otp"_s;
    } catch (...) {
        co_return u"otp"_s;
    }
}

QCoro::Task<WaVerifyInfo> InterimAuthBackend::resume(QString phone)
{
    const QString version = co_await AppVersionService::currentVersion(container_);
    const QString deviceId = co_await DeviceIdService::get(container_);
    HttpClient http(waVerifyOptions(version));
    QJsonObject body;
    body.insert(u"phone"_s, phone);
    body.insert(u"device_id"_s, deviceId);
    // Declared outside the try, which covers the post alone: transport failures are reworded,
    // while exceptions from judging or parsing the reply leave unchanged.
    HttpReply reply;
    try {
        reply = co_await http.post(u"/auth/wa-verify/resume"_s, HttpBody::json(body));
    } catch (const HttpException& failure) {
        throw AuthApiException(auth_reply::waVerifyTransportMessage(transportKind(failure)));
    }
    co_return WaVerifyInfo::fromJson(auth_reply::waVerifyOutcome(reply.status, bodyOf(reply), reply.body));
}
