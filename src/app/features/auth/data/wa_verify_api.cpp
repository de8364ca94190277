/*
 * Speaks to the WhatsApp verification endpoints and, in the last step, opens a session. Each
 * request goes through call, which adds the app version header, reads the reply's envelope and
 * turns transport failures into AuthApiException. The start, resume, status and complete requests
 * first await the device id and send it along with the phone. Completing stores the user by the
 * same route as the other sign-ins and then refreshes the role held in the container.
 */
#include "wa_verify_api.h"

#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/services/app_version_service.h"
#include "core/services/device_id_service.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"
#include "features/auth/data/auth_transport.h"
#include "features/auth/data/repositories/auth_repository.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/providers/auth_provider.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The two limits count separately, so a request may last longer than 20 s: 15 s to connect and
// then 15 s to receive trip neither.
HttpOptions WaVerifyApi::defaultOptions()
{
    HttpOptions options = http_recipes::screenOptions();
    options.connectTimeout = 20s;
    options.receiveTimeout = 20s;
    return options;
}

WaVerifyApi::WaVerifyApi(ProviderContainer& container, QObject* parent)
    : WaVerifyApi(container, defaultOptions(), parent)
{
}

// The storage is a separate instance but shares its in-memory entries with the others over the
// same keychain, so a session stored here is visible to them without another keychain read.
WaVerifyApi::WaVerifyApi(ProviderContainer& container, HttpOptions options, QObject* parent)
    : QObject(parent),
      container_(container),
      http_(std::move(options)),
      storage_(std::make_shared<AuthTokenStorage>(container.services()))
{
}

WaVerifyApi::~WaVerifyApi() = default;

QCoro::Task<QJsonObject> WaVerifyApi::call(QByteArray method, QString path, QByteArray body,
                                           QList<QPair<QString, QString>> query)
{
    // Awaited outside the try below, so a failure here would reach the caller untranslated.
    const QString version = co_await AppVersionService::currentVersion(container_);
    HttpRequestOptions options;
    options.headers.append({"X-App-Version"_ba, version.toUtf8()});
    options.query = std::move(query);

    // Arguments are built as locals: g++ 12 destroys a braced temporary in a
    // co_await statement twice (docs/coroutines.md).
    HttpBody requestBody;
    // An empty body leaves the request without one, which is how the GET calls use this method.
    if (!body.isEmpty())
        requestBody = HttpBody::jsonText(body);
    QJsonObject data;
    try {
        const HttpReply reply =
            co_await http_.send(std::move(method), std::move(path), std::move(requestBody), std::move(options));
        // A reply without data becomes an empty object, and the callers' own defaults decide:
        // status gives "none", while complete throws for the missing token.
        data = reply_envelope::read(reply, auth_reply::waVerifyRules()).data.value_or(QJsonObject());
    } catch (const HttpException& failure) {
        // Only HttpException is translated; any other exception raised in the try passes through
        // unchanged.
        throw AuthApiException(auth_reply::waVerifyTransportMessage(auth_transport::kindOf(failure.kind())));
    }
    co_return data;
}

QCoro::Task<QString> WaVerifyApi::verifyMethod()
{
    try {
        // coroutine-shape-ok: {} is an empty QByteArray (a constructor call, not an aggregate)
        const QJsonObject data = co_await call("GET"_ba, u"/auth/verify-method"_s, {});
        const QJsonValue method = data.value(u"method"_s);
        // Only the exact JSON string "message" selects that method; "Message", a number or a
        // missing member gives "otp".
        co_return method.isString() && method.toString() == u"message"_s ? u"message"_s : u"otp"_s;
    } catch (const std::exception&) {
        // Not knowing the method is the one-time code.
        co_return u"otp"_s;
    }
}

QCoro::Task<WaVerifyInfo> WaVerifyApi::start(QString phone, WaVerifyPurpose purpose, std::optional<QString> name)
{
    const QString deviceId = co_await DeviceIdService::get(container_);
    QList<QPair<QString, QString>> members;
    members.append({u"purpose"_s, WaVerifyPurposeX::wire(purpose)});
    members.append({u"phone"_s, phone});
    // An absent and an empty name are treated alike: the member is left out instead of being sent
    // as empty text.
    if (name && !name->isEmpty())
        members.append({u"name"_s, *name});
    members.append({u"device_id"_s, deviceId});
    const QByteArray body = auth_reply::orderedObject(members);
    const QJsonObject data = co_await call("POST"_ba, u"/auth/wa-verify/start"_s, body);
    co_return WaVerifyInfo::fromJson(data);
}

// Unlike start, sends no purpose: the one in the result comes from the reply, and is Register when
// the reply names none.
QCoro::Task<WaVerifyInfo> WaVerifyApi::resume(QString phone)
{
    const QString deviceId = co_await DeviceIdService::get(container_);
    QList<QPair<QString, QString>> members;
    members.append({u"phone"_s, phone});
    members.append({u"device_id"_s, deviceId});
    const QByteArray body = auth_reply::orderedObject(members);
    const QJsonObject data = co_await call("POST"_ba, u"/auth/wa-verify/resume"_s, body);
    co_return WaVerifyInfo::fromJson(data);
}

QCoro::Task<QString> WaVerifyApi::status(QString phone)
{
    const QString deviceId = co_await DeviceIdService::get(container_);
    QList<QPair<QString, QString>> query;
    query.append({u"phone"_s, phone});
    query.append({u"device_id"_s, deviceId});
    // coroutine-shape-ok: {} is an empty QByteArray (a constructor call, not an aggregate)
    const QJsonObject data = co_await call("GET"_ba, u"/auth/wa-verify/status"_s, {}, query);
    // The server's word is passed on unchecked, so callers must cope with values they do not know.
    co_return reply_envelope::asText(data.value(u"status"_s)).value_or(u"none"_s);
}

QCoro::Task<VerifyOtpResult> WaVerifyApi::complete(QString phone, QString password, QString confirmation)
{
    const QString deviceId = co_await DeviceIdService::get(container_);
    QList<QPair<QString, QString>> members;
    members.append({u"phone"_s, phone});
    members.append({u"device_id"_s, deviceId});
    members.append({u"password"_s, password});
    members.append({u"password_confirmation"_s, confirmation});
    const QByteArray body = auth_reply::orderedObject(members);
    // Copied before the request so that the steps after the reply use locals and do not reach
    // through this object's members.
    ProviderContainer& container = container_;
    auto storage = storage_;
    const QJsonObject data = co_await call("POST"_ba, u"/auth/wa-verify/complete"_s, body);
    // Throws when the token or the user object is unusable, before anything is stored or
    // refreshed.
    VerifyOtpResult result = VerifyOtpResult::fromJson(data);
    // Must finish before the refresh below, which could otherwise still find the former role. A
    // role provider that has not been created yet is left alone.
    co_await auth_session::storeSignedInUser(container, storage, result);
    // The role shown by the shell follows the session just stored.
    if (container.isCreated(auth_provider::currentUserRoleProvider))
        container.read(auth_provider::currentUserRoleProvider).refresh();
    co_return result;
}
