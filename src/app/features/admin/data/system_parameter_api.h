#pragma once

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "core/utils/app_exception.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

struct HttpReply;

namespace system_parameter_api {
inline const QString fallbackMessage = QStringLiteral("Terjadi kesalahan.");
// The public value the group pages read, and its value when it cannot be read.
inline const QString groupStartMinDaysKey = QStringLiteral("group_start_min_days");
constexpr int groupStartMinDaysFallback = 1;
} // namespace system_parameter_api

// A refused or malformed reply of the system-parameter endpoints; `message()`
// is the text the screen shows.
class SystemParameterException : public AppException
{
public:
    using AppException::AppException;
    ~SystemParameterException() override;
};

// The client of the system parameters: the developers' list and update, and
// the public values every signed-in client may read. One per process; the
// bearer token is read from the session store anew for each request, and a
// 401 fails like any other refusal.
class SystemParameterApi : public QObject
{
    Q_OBJECT
public:
    explicit SystemParameterApi(ProviderContainer& container, QObject* parent = nullptr);
    ~SystemParameterApi() override;

    // GET "/developer/system-parameters": the parameter records in the
    // server's order.
    QCoro::Task<QList<QJsonObject>> list();
    // PUT "/developer/system-parameters/<key>" with {"value": value} (a
    // boolean, a number or a text, sent as that JSON type): the whole
    // refreshed list.
    QCoro::Task<QList<QJsonObject>> update(QString key, QJsonValue value);
    // GET "/system-parameters": the map from parameter key to value.
    QCoro::Task<QJsonObject> values();
    // "group_start_min_days" of the public values as a whole number; 1 when
    // it is missing, not a number or the request fails. Never throws.
    QCoro::Task<int> intValue();

    // The `data` of an accepted reply (2xx with a JSON object); otherwise
    // throws SystemParameterException with the first `errors` message in the
    // reply's own order, `meta.message`, the top-level `message`, or
    // "Terjadi kesalahan.".
    static QJsonValue data(const HttpReply& reply);
    // The message of a refused reply, as above.
    static QString refusalMessage(const HttpReply& reply);
    // A public value as "group_start_min_days" reads it: a number's whole
    // part, else its text parsed as an integer, else 1.
    static int wholeValueOr1(const QJsonValue& value);

private:
    QCoro::Task<HttpHeaders> authorization();

    ProviderContainer& container_;
    HttpClient http_;
};

namespace system_parameter_api {
extern const Provider<SystemParameterApi> systemParameterApiProvider;
} // namespace system_parameter_api
