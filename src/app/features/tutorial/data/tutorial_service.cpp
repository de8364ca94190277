/*
 * Keeps local copies of the tutorial files in step with the server's manifest and reports download
 * progress. Both the request for one file and the full sync fetch the manifest, then go through
 * one entry point that either joins a running download of that kind or starts one. The download
 * writes to a side file, swaps it in and only then records the version, so a failed transfer
 * leaves the old copy usable. The maps of running work are shared without locks, so calls belong
 * on one thread.
 */
#include "tutorial_service.h"

#include "core/network/http_recipes.h"
#include "core/network/secure_http_client.h"
#include "core/platform/application_support.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/utils/async.h"
#include "core/utils/console.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Having no value differs from 0.0: going from none to 0.0 emits, because `active` turns true
// although `fraction` stays 0. Setting an equal value again is silent.
void TutorialProgress::set(std::optional<double> value)
{
    if (value_ == value)
        return;
    value_ = value;
    emit changed();
}

namespace tutorial_service {

const Provider<TutorialService> tutorialServiceProvider{
    "tutorialServiceProvider", [](ProviderContainer& container) {
        return std::make_shared<TutorialService>(container.services().require<PreferenceStore>(),
                                                 container.services().require<ApplicationSupport>());
    }};

// Gives a stored preference and a manifest value one comparable form. A missing version becomes
// "null", so an entry without one is downloaded once and then counts as current while its file
// exists.
QString versionText(const QJsonValue& version)
{
    switch (version.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return u"null"_s;
    case QJsonValue::Bool:
        return version.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double:
        return version.toVariant().toString();
    case QJsonValue::String:
        return version.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(version.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        // QJsonObject keeps its keys sorted, so the order in which the server sends them does not
        // make a version look new.
        return QString::fromUtf8(QJsonDocument(version.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

} // namespace tutorial_service

HttpOptions TutorialService::clientOptions()
{
    HttpOptions options;
    options.baseUrl = http_recipes::apiBaseUrl();
    options.connectTimeout = 15s;
    options.receiveTimeout = 300s;
    options.headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    options.statusTest = status_tests::success2xx;
    return options;
}

TutorialService::TutorialService(PreferenceStore& preferences, ApplicationSupport& support,
                                 std::function<std::unique_ptr<HttpClient>()> makeClient, QObject* parent)
    : QObject(parent), preferences_(preferences), support_(support), makeClient_(std::move(makeClient))
{
    // One progress object per kind is made up front, so progress() and download() can look it up
    // without a check, and bindings keep the same object across downloads.
    for (TutorialType type : tutorial_type::all)
        progress_[type] = new TutorialProgress(this);
}

TutorialService::~TutorialService() = default;

TutorialService& TutorialService::instance(ProviderContainer& container)
{
    return container.read(tutorial_service::tutorialServiceProvider);
}

// The client is built on first use and then kept. A supplied factory must return a fully
// configured, non-null client, because the pins are applied only to the one built here.
HttpClient& TutorialService::httpClient()
{
    if (!http_) {
        if (makeClient_) {
            http_ = makeClient_();
        } else {
            http_ = std::make_unique<HttpClient>(clientOptions());
            SecureHttpClient::applyTo(*http_);
        }
    }
    return *http_;
}

TutorialProgress* TutorialService::progress(TutorialType type) const
{
    return progress_.at(type);
}

// The folder is created on each call, so a path obtained here can be written to even after the
// folder was removed.
QString TutorialService::file(TutorialType type) const
{
    const QString folder = QDir(support_.directory()).filePath(u"tutorials"_s);
    QDir().mkpath(folder);
    return folder + u'/' + tutorial_type::name(type) + u'.' + tutorial_type::extension(type);
}

QString TutorialService::prefKey(TutorialType type)
{
    return u"tutorial_version_"_s + tutorial_type::name(type);
}

// Throws when the reply or its "data" is not an object, for example when "data" is a list. Both
// ensure() and doSync() catch this.
QCoro::Task<QJsonObject> TutorialService::manifest()
{
    auto request = httpClient().get(u"/tutorials"_s);
    const HttpReply reply = co_await std::move(request);
    const QJsonValue data = reply.json.toObject().value(u"data"_s);
    if (!reply.json.isObject() || !data.isObject())
        throw AppException(u"Format manifest tutorial tidak valid"_s);
    co_return data.toObject();
}

// If the kind is already downloading, its completion is returned and the given manifest is
// ignored.
TutorialService::FileCompletion TutorialService::ensureFrom(const QJsonObject& manifest, TutorialType type)
{
    if (auto running = inflight_.find(type); running != inflight_.end())
        return running->second;
    FileCompletion done;
    // Must come before the download starts. The task runs at once and can finish without
    // suspending when the cached file is current; an entry added after that would never be erased,
    // and the kind would look busy for good.
    inflight_.emplace(type, done);
    fireAndForget(runDownload(manifest, type, done), u"Tutorial download gagal: "_s);
    return done;
}

// Takes the manifest by value because the coroutine outlives the call that started it. The
// completion is settled even if the service has gone, so waiters are not left hanging.
QCoro::Task<> TutorialService::runDownload(QJsonObject manifest, TutorialType type, FileCompletion done)
{
    QPointer<TutorialService> self(this);
    std::optional<QString> result;
    std::exception_ptr failure;
    try {
        auto downloading = download(std::move(manifest), type);
        result = co_await std::move(downloading);
    } catch (...) {
        // Handed on to every waiter of this download, unchanged.
        failure = std::current_exception();
    }
    // Erased before the completion is settled, so a waiter that resumes and asks again does not
    // join a finished download.
    if (self)
        inflight_.erase(type);
    if (failure)
        done.fail(failure);
    else
        done.complete(result);
}

// Returns the cache path when a file is there at the end, even an outdated one, and none
// otherwise. It throws when the leftover side file cannot be removed.
QCoro::Task<std::optional<QString>> TutorialService::download(QJsonObject manifest, TutorialType type)
{
    QPointer<TutorialService> self(this);
    const QString name = tutorial_type::name(type);
    const QString path = file(type);
    const QString part = path + u".part"_s;
    const QString key = prefKey(type);
    // Taken before the first wait so that later steps do not reach through the service, which may
    // be gone by then. The store itself must outlive the download.
    PreferenceStore& preferences = preferences_;
    QPointer<TutorialProgress> progress = progress_.at(type);

    // A kind that the manifest does not list is not fetched, but an existing copy is still handed
    // out.
    if (!manifest.contains(name)) {
        if (QFile::exists(path))
            co_return path;
        co_return std::nullopt;
    }
    const QString version = tutorial_service::versionText(manifest.value(name).toObject().value(u"version"_s));
    // Both conditions are needed: a matching version whose file was deleted must be downloaded
    // again.
    if (preferences.value(key).toString() == version && QFile::exists(path))
        co_return path;

    progress->set(0.0);
    bool finished = false;
    try {
        DownloadProgress onProgress = [progress](qint64 received, qint64 total) {
            // An unknown total leaves the fraction as it was and avoids a division by zero. With
            // 50 of 200 bytes received the fraction is 0.25.
            if (progress && total > 0)
                progress->set(double(received) / double(total));
        };
        auto transfer = httpClient().download(u"/tutorials/"_s + pathSegment(name) + u"/file"_s, part,
                                              std::move(onProgress));
        co_await std::move(transfer);
        // QFile::rename does not overwrite, so the old file has to go first. This happens only
        // after the transfer is complete.
        if (QFile::exists(path) && !QFile::remove(path))
            throw TutorialCacheError(u"Berkas tutorial lama tidak bisa dihapus"_s);
        if (!QFile::rename(part, path))
            throw TutorialCacheError(u"Berkas tutorial tidak bisa disimpan"_s);
        // Written last: if an earlier step fails, the old version stays recorded and the next
        // request tries again.
        preferences.setValue(key, version);
        finished = true;
    } catch (const std::exception&) {
        // A failed transfer or a failed replacement: handled below.
    }
    if (finished) {
        if (progress)
            progress->set(std::nullopt);
        co_return path;
    }
    if (QFile::exists(part) && !QFile::remove(part)) {
        if (progress)
            progress->set(std::nullopt);
        throw TutorialCacheError(u"Berkas unduhan tutorial tidak bisa dihapus"_s);
    }
    if (progress)
        progress->set(std::nullopt);
    if (QFile::exists(path))
        co_return path;
    co_return std::nullopt;
}

// Joins a running download without asking for the manifest. Otherwise it fetches the manifest, and
// ensureFrom() checks again, since another caller may have started the download during that wait.
QCoro::Task<std::optional<QString>> TutorialService::ensure(TutorialType type)
{
    QPointer<TutorialService> self(this);
    // Worked out before any wait, so the fallback at the end needs nothing from the service.
    const QString path = file(type);
    try {
        if (auto running = inflight_.find(type); running != inflight_.end()) {
            FileCompletion joined = running->second;
            co_return co_await joined;
        }
        auto fetching = manifest();
        const QJsonObject data = co_await std::move(fetching);
        if (self) {
            FileCompletion started = ensureFrom(data, type);
            co_return co_await started;
        }
    } catch (const std::exception&) {
        // No connection, no manifest, or a failed clean-up: the cache decides.
    }
    if (QFile::exists(path))
        co_return path;
    co_return std::nullopt;
}

QCoro::Task<> TutorialService::sync()
{
    if (!syncing_) {
        SharedCompletion done;
        syncing_ = done;
        fireAndForget(doSync(done), u"Tutorial sync gagal: "_s);
    }
    // A copy is awaited because doSync() clears the member before it wakes the waiters.
    SharedCompletion running = *syncing_;
    co_await running;
}

// One manifest serves all kinds, which are handled one after another. A transfer that fails yields
// the old file or none and the loop goes on, but an exception from a kind ends the loop and is
// logged. The completion is then still marked done, so callers of sync() do not see the error.
QCoro::Task<> TutorialService::doSync(SharedCompletion done)
{
    QPointer<TutorialService> self(this);
    try {
        auto fetching = manifest();
        const QJsonObject data = co_await std::move(fetching);
        for (TutorialType type : tutorial_type::all) {
            if (!self)
                break;
            FileCompletion kind = ensureFrom(data, type);
            co_await kind;
        }
    } catch (const std::exception& e) {
        console::line(u"Tutorial sync gagal: "_s + QString::fromUtf8(e.what()));
    }
    if (self)
        syncing_.reset();
    done.complete();
}
