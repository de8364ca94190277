/*
 * Measures start-up time, memory and a long soak run in the real window, each switched on by
 * environment variables. The watch functions wait for the first swapped frame and then act once;
 * the memory run, if asked to, and the soak run first get past the login page through signInThen.
 * Pages are driven from outside, by class, property and method names looked up at run time, so
 * these strings must match the screen states and the navigator. Results go to standard output,
 * flushed before the window closes.
 */
#include "bench_probe.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bench_probe {
namespace {
// Process start time on Linux, from /proc/self/stat (field 22, clock ticks
// since boot) and the boot time; falls back to the probe's own start.
qint64 processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (stat.open(QIODevice::ReadOnly) && uptime.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The process name in brackets may hold spaces or brackets itself, so the split starts
        // after the last ')'. The first entry is then field 3, the state, which puts field 22 at
        // index 19.
        const auto fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
        if (fields.size() > 19 && upSeconds > 0) {
            const double startSeconds = fields[19].toDouble() / 100.0;  // clock ticks (USER_HZ)
            // With 5000 ticks and an uptime of 52.5 s, the process started at 50 s, so 2500 ms are
            // taken off the present time.
            return QDateTime::currentMSecsSinceEpoch() - qint64((upSeconds - startSeconds) * 1000.0);
        }
    }
    return QDateTime::currentMSecsSinceEpoch();
}
// VmRSS and VmHWM of /proc/self/status, in kB.
std::pair<long, long> residentAndPeakKb()
{
    long resident = 0;
    long peak = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // simplified() folds the tab and padding into single blanks, so the number is at index
            // 1. A file that cannot be opened leaves both values 0.
            const auto fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                resident = fields[1].toLong();
            else if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toLong();
        }
    }
    return {resident, peak};
}

// The screen state of a shown page of the given kind, if one is shown.
QObject* shownState(QQuickWindow& window, const char* className)
{
    // Items without a screenState property give a null state and are passed over. A page may exist
    // while hidden, hence the visibility test.
    for (auto* item : window.contentItem()->findChildren<QQuickItem*>()) {
        auto* state = item->property("screenState").value<QObject*>();
        if (state && item->isVisible() && qstrcmp(state->metaObject()->className(), className) == 0)
            return state;
    }
    return nullptr;
}

void reportMemoryAfter(QQuickWindow& window, int idleMs)
{
    // The window is the timer's context, so nothing fires once it is destroyed.
    QTimer::singleShot(idleMs, &window, [&window] {
        const auto [resident, peak] = residentAndPeakKb();
        std::printf("memory-kb %ld %ld\n", resident, peak);
        std::fflush(stdout);
        window.close();
    });
}

// Fills in and submits the login page when it shows; goes on with `then`
// once neither the splash nor the login page is shown (signed in, now or by
// a session kept from an earlier run).
void signInThen(QQuickWindow& window, const QString& signIn, std::function<void()> then)
{
    const QString phone = signIn.section(QLatin1Char(':'), 0, 0);
    // Takes everything after the first colon, so "0812:a:b" gives the password "a:b".
    const QString password = signIn.section(QLatin1Char(':'), 1);
    auto* poll = new QTimer(&window);
    poll->setInterval(100);
    // Shared between ticks so that the form is sent once: while the login page stays up after
    // that, later ticks neither resubmit nor go on.
    auto submitted = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, submitted, phone, password, then] {
        QObject* login = shownState(window, "LoginScreenState");
        if (login && !*submitted) {
            login->setProperty("phone", phone);
            login->setProperty("password", password);
            QMetaObject::invokeMethod(login, "submit");
            *submitted = true;
        } else if (!login && !shownState(window, "SplashScreenState")) {
            // Stopped first, so that no later tick calls `then` again.
            poll->stop();
            then();
        }
    });
    poll->start();
}
// A row's value of a list model shown by a state's property, by role name.
QVariant rowValue(QObject* state, const char* modelProperty, int row, const QByteArray& role)
{
    auto* model = state ? state->property(modelProperty).value<QAbstractItemModel*>() : nullptr;
    // A page that is not shown, a missing model and a row past the end all give an invalid
    // variant, which callers turn into an empty string or test with isValid().
    if (!model || row >= model->rowCount())
        return {};
    // roleNames() maps numbers to names, so the name is searched for; an unknown one gives role
    // -1.
    return model->index(row, 0).data(model->roleNames().key(role, -1));
}

// The main road, step by step, each step given a fixed time to settle.
class Soak : public QObject
{
public:
    Soak(QQuickWindow& window, int rounds, int stepMs) : QObject(&window), window_(window), rounds_(rounds)
    {
        timer_.setInterval(stepMs);
        connect(&timer_, &QTimer::timeout, this, &Soak::step);
    }

    void start()
    {
        navigator_ = findNavigator();
        if (!navigator_) {
            std::fprintf(stderr, "soak: no navigator\n");
            window_.close();
            return;
        }
        buildRound();
        timer_.start();
    }

private:
    QObject* findNavigator() const
    {
        for (auto* item : window_.contentItem()->findChildren<QQuickItem*>()) {
            // The first item whose `app` property holds an object decides, even if its navigator
            // is null.
            if (auto* app = item->property("app").value<QObject*>())
                return app->property("navigator").value<QObject*>();
        }
        return nullptr;
    }

    void open(const QString& route, const QVariantMap& arguments = {})
    {
        QMetaObject::invokeMethod(navigator_, "open", Q_ARG(QString, route), Q_ARG(QVariantMap, arguments));
    }
    void back() { QMetaObject::invokeMethod(navigator_, "back"); }
    void call(const char* className, const char* method)
    {
        // A page that is not shown makes the step do nothing; the round goes on.
        if (QObject* state = shownState(window_, className))
            QMetaObject::invokeMethod(state, method);
    }

    void buildRound()
    {
        // Steps are built once and reused for each round. They capture `this` alone, so groupId_
        // is read when a step runs: the second step fills it from the first group row and later
        // steps pass it on.
        steps_.clear();
        // Dashboard -> a group page -> its chat -> a reading -> back.
        steps_.push_back([this] { open(QStringLiteral("GroupListScreen")); });
        steps_.push_back([this] {
            groupId_ = rowValue(shownState(window_, "GroupListScreenState"), "items", 0, "groupId").toString();
            back();
        });
        steps_.push_back([this] { open(QStringLiteral("GroupDetailScreen"), {{QStringLiteral("groupId"), groupId_}}); });
        steps_.push_back([this] {
            if (QObject* group = shownState(window_, "GroupDetailScreenState"))
                QMetaObject::invokeMethod(group, "goToPage", Q_ARG(int, 1));  // the chat
        });
        steps_.push_back([this] {
            if (QObject* group = shownState(window_, "GroupDetailScreenState"))
                QMetaObject::invokeMethod(group, "goToPage", Q_ARG(int, 0));  // the readings
        });
        steps_.push_back([this] {
            QObject* group = shownState(window_, "GroupDetailScreenState");
            auto* readings = group ? group->property("readingsTab").value<QObject*>() : nullptr;
            const QString key = rowValue(readings, "rows", 0, "key").toString();
            if (readings && !key.isEmpty())
                QMetaObject::invokeMethod(readings, "open", Q_ARG(QString, key));
        });
        steps_.push_back([this] { back(); });  // the reading
        steps_.push_back([this] { back(); });  // the group page
        // The reader: five chapters on, its archive, back.
        steps_.push_back([this] { open(QStringLiteral("AlkitabScreen")); });
        for (int i = 0; i < 5; ++i)
            steps_.push_back([this] { call("AlkitabScreenState", "nextChapter"); });
        steps_.push_back([this] { call("AlkitabScreenState", "openArchive"); });
        steps_.push_back([this] { back(); });  // the archive
        steps_.push_back([this] { back(); });  // the reader
        // The group list -> a group -> back.
        steps_.push_back([this] { open(QStringLiteral("GroupListScreen")); });
        steps_.push_back([this] { open(QStringLiteral("GroupDetailScreen"), {{QStringLiteral("groupId"), groupId_}}); });
        steps_.push_back([this] { back(); });
        steps_.push_back([this] { back(); });
        // The feedback list -> a ticket -> back.
        steps_.push_back([this] { open(QStringLiteral("FeedbackListScreen")); });
        steps_.push_back([this] {
            const QVariant ticket = rowValue(shownState(window_, "FeedbackListScreenState"), "items", 0, "ticketId");
            if (ticket.isValid())
                open(QStringLiteral("FeedbackDetailScreen"),
                     {{QStringLiteral("feedbackId"), ticket.toLongLong()}, {QStringLiteral("twoPane"), false}});
        });
        // Goes back only from a shown ticket page: with an empty list nothing was opened, and an
        // extra back here would leave the list before the last step does.
        steps_.push_back([this] {
            if (shownState(window_, "FeedbackDetailScreenState"))
                back();
        });
        steps_.push_back([this] { back(); });
    }

    void step()
    {
        // One step runs per tick, and the tick after the last step closes the round: the 25 steps
        // take 26 ticks, or 3.9 s at 150 ms.
        if (next_ < steps_.size()) {
            steps_[next_++]();
            return;
        }
        next_ = 0;
        ++round_;
        // With 50 rounds this reports after 20 and 50; with 10, after the tenth alone. The timer
        // rests meanwhile, so memory is read with no step running.
        if (round_ == 20 || round_ == 100 || round_ == rounds_) {
            timer_.stop();
            QTimer::singleShot(1000, this, [this] {
                std::printf("soak-kb %d %ld\n", round_, residentAndPeakKb().first);
                std::fflush(stdout);
                if (round_ >= rounds_)
                    window_.close();
                else
                    timer_.start();
            });
        }
    }

    QQuickWindow& window_;
    int rounds_;
    QTimer timer_;
    QObject* navigator_ = nullptr;
    std::vector<std::function<void()>> steps_;
    // Index of the step to run next; equal to the step count when the round is over.
    size_t next_ = 0;
    int round_ = 0;
    QString groupId_;
};
} // namespace

void watchFirstFrame(QQuickWindow& window)
{
    if (qEnvironmentVariableIsEmpty("TAVELIN_BENCH_FIRST_FRAME"))
        return;
    const qint64 start = processStartMs();
    // Queued, because frameSwapped can come from the render thread while the handler must run on
    // the window's own thread. The signal repeats with each frame, hence the `reported` flag.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, start] {
        static bool reported = false;
        if (reported)
            return;
        reported = true;
        std::printf("first-frame-ms %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - start));
        std::fflush(stdout);
        QTimer::singleShot(0, &window, &QWindow::close);
    }, Qt::QueuedConnection);
}

void watchIdleMemory(QQuickWindow& window)
{
    if (qEnvironmentVariableIsEmpty("TAVELIN_BENCH_IDLE_MEMORY"))
        return;
    const int idleMs = qEnvironmentVariableIntValue("TAVELIN_BENCH_IDLE_MEMORY");
    const QString signIn = qEnvironmentVariable("TAVELIN_BENCH_SIGN_IN");
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, idleMs, signIn] {
        static bool started = false;
        if (started)
            return;
        started = true;
        if (signIn.isEmpty())
            reportMemoryAfter(window, idleMs);
        else
            signInThen(window, signIn, [&window, idleMs] { reportMemoryAfter(window, idleMs); });
    }, Qt::QueuedConnection);
}

void watchSoak(QQuickWindow& window)
{
    // An unset or non-numeric value reads as 0, which leaves the soak off.
    const int rounds = qEnvironmentVariableIntValue("TAVELIN_BENCH_SOAK");
    const QString signIn = qEnvironmentVariable("TAVELIN_BENCH_SIGN_IN");
    if (rounds <= 0 || signIn.isEmpty())
        return;
    const int stepMs = qEnvironmentVariableIsSet("TAVELIN_BENCH_SOAK_STEP_MS")
        ? qEnvironmentVariableIntValue("TAVELIN_BENCH_SOAK_STEP_MS") : 150;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window, rounds, stepMs, signIn] {
        static bool started = false;
        if (started)
            return;
        started = true;
        auto* soak = new Soak(window, rounds, stepMs);
        // Starts a second after sign-in; the soak is a child of the window and the timer's
        // context, so a window destroyed meanwhile drops the start.
        signInThen(window, signIn, [soak] { QTimer::singleShot(1000, soak, [soak] { soak->start(); }); });
    }, Qt::QueuedConnection);
}
} // namespace bench_probe
