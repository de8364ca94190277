#pragma once

#include "tutorial_type.h"

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "core/realtime/shared_completion.h"
#include "core/utils/app_exception.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class ApplicationSupport;
class PreferenceStore;

// The download fraction of one tutorial kind: 0 to 1 while it downloads,
// none (`active` false) otherwise. Bindings hear every change.
class TutorialProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the tutorial service")
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
public:
    using QObject::QObject;

    std::optional<double> value() const { return value_; }
    bool active() const { return value_.has_value(); }
    double fraction() const { return value_.value_or(0.0); }
    void set(std::optional<double> value);

signals:
    void changed();

private:
    std::optional<double> value_;
};

// A cache file that could not be removed or renamed.
class TutorialCacheError : public AppException
{
public:
    using AppException::AppException;
};

// Keeps the two tutorials in the cache folder current against the server's
// manifest ("/tutorials"), one download per kind at a time, shared by
// everyone who asks meanwhile. Files: "<application support>/tutorials/
// <name>.<extension>", a download in progress beside it with ".part"; the
// version of the cached file under the preference "tutorial_version_<name>".
// Never fails: without a connection or a file, the cached file or none.
class TutorialService : public QObject
{
    Q_OBJECT
public:
    // The service's own client: 15 s connect, 300 s receive time-out,
    // "Accept: application/json", 2xx only, pinned, no token.
    static HttpOptions clientOptions();

    // `makeClient` gives the client on first use (clientOptions() plus the
    // environment's pins by default).
    TutorialService(PreferenceStore& preferences, ApplicationSupport& support,
                    std::function<std::unique_ptr<HttpClient>()> makeClient = {}, QObject* parent = nullptr);
    ~TutorialService() override;

    static TutorialService& instance(ProviderContainer& container);

    // Brings both kinds up to date, video first; a call while one runs joins it.
    QCoro::Task<> sync();
    bool isSyncing() const { return syncing_.has_value(); }
    // The local file of the kind, downloaded or refreshed first when needed;
    // none when no file can be had.
    QCoro::Task<std::optional<QString>> ensure(TutorialType type);

    TutorialProgress* progress(TutorialType type) const;
    bool isDownloading(TutorialType type) const { return inflight_.count(type) > 0; }

    // The kind's cache path; creates the folder.
    QString file(TutorialType type) const;
    static QString prefKey(TutorialType type);

private:
    using FileCompletion = SharedCompletionOf<std::optional<QString>>;

    HttpClient& httpClient();
    QCoro::Task<QJsonObject> manifest();
    FileCompletion ensureFrom(const QJsonObject& manifest, TutorialType type);
    QCoro::Task<> runDownload(QJsonObject manifest, TutorialType type, FileCompletion done);
    QCoro::Task<std::optional<QString>> download(QJsonObject manifest, TutorialType type);
    QCoro::Task<> doSync(SharedCompletion done);

    PreferenceStore& preferences_;
    ApplicationSupport& support_;
    std::function<std::unique_ptr<HttpClient>()> makeClient_;
    std::unique_ptr<HttpClient> http_;
    std::map<TutorialType, TutorialProgress*> progress_;
    std::map<TutorialType, FileCompletion> inflight_;
    std::optional<SharedCompletion> syncing_;
};

namespace tutorial_service {
extern const Provider<TutorialService> tutorialServiceProvider;
// The text form of a manifest version: a number 3 and the text "3" are equal.
QString versionText(const QJsonValue& version);
} // namespace tutorial_service
