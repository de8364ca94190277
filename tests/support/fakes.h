#pragma once

// Small in-memory versions of the platform services for tests.

#include "core/navigation/notice_area.h"
#include "core/navigation/stack_navigator.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/app_version_info.h"
#include "core/platform/deep_link_source.h"
#include "core/platform/preference_store.h"
#include "core/platform/secure_store.h"
#include "core/platform/share_service.h"
#include "core/platform/url_launcher.h"
#include "core/utils/clock.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

// Delivers queued calls, such as the resumption of a coroutine that awaited a
// signal (QCoro resumes those through the event queue).
void flushQueuedCalls();

class MemoryPreferenceStore final : public PreferenceStore
{
public:
    QVariant value(const QString& key, const QVariant& fallback = {}) const override { return values.value(key, fallback); }
    bool contains(const QString& key) const override { return values.contains(key); }
    void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }

    QHash<QString, QVariant> values;
};

// Settable wall-clock time, and timers that fire only when the test moves
// time forward with advance().
class FakeClock final : public Clock, public TimerScheduler
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    ~FakeClock() override;

    QDateTime now() const override { return now_; }
    void setNow(const QDateTime& now) { now_ = now; }
    std::unique_ptr<AppTimer> createTimer() override;

    // Moves time forward, firing due timers in order of their due time.
    void advance(std::chrono::milliseconds duration);
    int activeTimerCount() const;

private:
    class Timer;
    friend class Timer;

    QDateTime now_;
    std::vector<Timer*> timers_;
};

// A navigation stack that also records each operation for assertions.
class RecordingNavigator final : public StackNavigator
{
    Q_OBJECT
public:
    struct Operation
    {
        QString kind;  // "push", "replace", "replaceAll", "pop", "remove"
        Route route;
        Transition transition = Transition::Standard;
        QVariant result;
    };

    explicit RecordingNavigator(QObject* parent = nullptr);

    // Puts a first page on the stack without recording it.
    PageId startWith(Route route);

    QList<Operation> operations;
    QStringList kinds() const;
};

class RecordingNoticeArea final : public NoticeArea
{
public:
    void show(Notice notice) override { shown.push_back(std::move(notice)); }
    void hideCurrent() override { ++hideCount; }

    QStringList texts() const;

    std::vector<Notice> shown;
    int hideCount = 0;
};

class FakeUrlLauncher final : public UrlLauncher
{
public:
    bool canOpen(const QUrl& url) const override { return canOpenResult && url.isValid(); }
    bool open(const QUrl& url) override
    {
        opened << url;
        return openResult;
    }

    QList<QUrl> opened;
    bool canOpenResult = true;
    bool openResult = true;
};

class FakeDeepLinkSource final : public DeepLinkSource
{
    Q_OBJECT
public:
    QString initialLink() const override { return initial; }
    void deliver(const QString& link) { emit linkReceived(link); }

    QString initial;
};

class FakeLifecycle final : public AppLifecycle
{
    Q_OBJECT
public:
    void resume() { emit resumed(); }
};

class FixedVersionInfo final : public AppVersionInfo
{
public:
    QString version() const override { return versionText; }
    QString buildNumber() const override { return buildText; }

    QString versionText = QStringLiteral("1.0.0");
    QString buildText = QStringLiteral("1");
};

class MemoryClipboard final : public Clipboard
{
public:
    void setText(const QString& text) override { content = text; }
    QString text() const override { return content; }
    QString content;
};

class RecordingShareService final : public ShareService
{
public:
    Outcome shareText(const QString& text, const QString& subject = {}) override
    {
        shared << qMakePair(text, subject);
        return outcome;
    }

    QList<QPair<QString, QString>> shared;
    Outcome outcome = Outcome::Shared;
};

// A keychain whose reads wait until the test opens it, as a real keychain
// answers later over D-Bus. Writes and deletions take effect at once.
class HeldSecureStore final : public QObject, public SecureStore
{
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Lets every waiting read answer (reads resume through the event queue).
    void open() { emit opened(); }
    // From now on reads answer at once; waiting reads answer too.
    void openForGood()
    {
        holding = false;
        open();
    }

    QHash<QString, QString> entries;
    int reads = 0;
    bool holding = true;

signals:
    void opened();
};
