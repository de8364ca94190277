/*
 * Runs each keychain operation as a QtKeychain job owned by the calling coroutine, waits for it in
 * runJob(), then turns its error into a result. A missing entry is an ordinary outcome for read()
 * and remove(); other errors are thrown as SecureStoreError.
 */
#include "keychain_secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {
template <typename Job>
QCoro::Task<> runJob(Job& job)
{
    // QtKeychain jobs delete themselves by default; the callers hold this one in a unique_ptr and
    // read its error after it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}
} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(key);
    co_await runJob(*job);
    // A missing entry gives nullopt, which callers can tell from a stored empty string.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(job->errorString());
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setKey(key);
    job->setTextData(value);
    co_await runJob(*job);
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(job->errorString());
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setKey(key);
    co_await runJob(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw SecureStoreError(job->errorString());
}
