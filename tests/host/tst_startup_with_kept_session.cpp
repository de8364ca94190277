#include "features/auth/data/services/auth_token_storage.h"
#include "core/utils/clock.h"
#include "host_identity.h"
#include "linux/secret_service_store.h"
#include "real_keyring.h"
#include "task_runner.h"
#include "test_paths.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// The real program started again and again by a returning user: a session
// kept in the keyring, the demo server on the ports the program's
// environment names. At such a start several keychain entries are read at
// once; every start must reach the signed-in page and end cleanly.
class StartupWithKeptSessionTest : public QObject
{
    Q_OBJECT

    static constexpr quint16 apiPort = 8000;
    static constexpr quint16 channelPort = 8080;
    static constexpr int starts = 30;

    QProcess server;
    QTemporaryDir home;

    static bool portAnswers(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(200);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!test_paths::hostBinary().isEmpty());
        QVERIFY(!test_paths::demoServerBinary().isEmpty());
        for (const quint16 port : {apiPort, channelPort})
            if (portAnswers(port))
                QFAIL(qPrintable(QStringLiteral("127.0.0.1:%1 is taken: the program talks to a server there "
                                                "(stop a demo server that is running)").arg(port)));

        SecretServiceStore keychain(HostIdentity::get().keychainService);
        const QString problem = real_keyring::problemWith(keychain);
        if (!problem.isEmpty()) {
            if (real_keyring::started())
                QFAIL(qPrintable(real_keyring::reportOf(problem)));
            QSKIP(qPrintable(real_keyring::reportOf(problem)));
        }

        // The session the demo developer's sign-in keeps.
        SystemClock clock;
        AuthTokenStorage storage(keychain, clock);
        runTask(storage.clearToken());
        runTask(storage.saveToken(QStringLiteral("demo-developer-token")));
        runTask(storage.saveUser(QStringLiteral("Citra Developer"), QStringLiteral("6281100000003"), std::nullopt,
                                 QStringLiteral("developer")));

        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.start(test_paths::demoServerBinary(),
                     {QStringLiteral("--port"), QString::number(apiPort), QStringLiteral("--realtime-port"),
                      QString::number(channelPort), QStringLiteral("--realtime-demo-every"), QStringLiteral("0")});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(portAnswers(apiPort), 30000);
    }

    void cleanupTestCase()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
        }
        SecretServiceStore keychain(HostIdentity::get().keychainService);
        SystemClock clock;
        AuthTokenStorage storage(keychain, clock);
        try {
            runTask(storage.clearToken());
        } catch (...) {
            // The keyring is the test command's own and goes with it.
        }
    }

    // Each start resumes the kept session (a sign-in through the login page
    // would fail: the probe's password is wrong), shows the signed-in page,
    // then closes its window and ends with success. A few run at once, each
    // with a runtime folder (and so a single-instance socket) of its own.
    void everyStartReachesTheSignedInPage()
    {
        QVERIFY(home.isValid());
        struct Start
        {
            int number = 0;
            std::unique_ptr<QTemporaryDir> runtime;
            std::unique_ptr<QProcess> program;
        };
        auto launch = [this](int number) {
            Start start{number, std::make_unique<QTemporaryDir>(), std::make_unique<QProcess>()};
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), start.runtime->path());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
            env.insert(QStringLiteral("TAVELIN_BENCH_IDLE_MEMORY"), QStringLiteral("200"));
            env.insert(QStringLiteral("TAVELIN_BENCH_SIGN_IN"), QStringLiteral("6281100000003:not-the-password"));
            start.program->setProcessEnvironment(env);
            start.program->start(test_paths::hostBinary());
            return start;
        };
        // What went wrong with a start that has ended; empty when nothing did.
        auto failureOf = [](Start& start) {
            QProcess& program = *start.program;
            const bool finished = program.waitForFinished(90000);
            const QByteArray out = program.readAllStandardOutput();
            const QByteArray err = program.readAllStandardError();
            QString failure;
            if (!finished) {
                program.kill();
                program.waitForFinished();
                failure = QStringLiteral("did not end");
            } else if (program.exitStatus() != QProcess::NormalExit) {
                failure = QStringLiteral("crashed");
            } else if (program.exitCode() != 0) {
                failure = QStringLiteral("ended with %1").arg(program.exitCode());
            } else if (!out.contains("memory-kb")) {
                failure = QStringLiteral("never showed the signed-in page");
            }
            if (failure.isEmpty())
                return failure;
            // The sanitizer's report from its first line, else the end of
            // what the program wrote.
            qsizetype from = err.indexOf("ERROR: AddressSanitizer");
            if (from < 0)
                from = err.indexOf("runtime error:");
            const QByteArray shown = from >= 0 ? err.mid(from, 5000) : err.right(5000);
            return QStringLiteral("start %1 %2:\n%3").arg(start.number).arg(failure, QString::fromLocal8Bit(shown));
        };

        constexpr int atOnce = 3;
        QStringList failures;
        std::vector<Start> running;
        for (int number = 1; number <= starts || !running.empty();) {
            while (number <= starts && int(running.size()) < atOnce)
                running.push_back(launch(number++));
            Start oldest = std::move(running.front());
            running.erase(running.begin());
            const QString failure = failureOf(oldest);
            if (!failure.isEmpty())
                failures << failure;
        }
        if (!failures.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 of %2 starts failed; the first:\n%3")
                                 .arg(failures.size())
                                 .arg(starts)
                                 .arg(failures.first())));
    }
};

QTEST_GUILESS_MAIN(StartupWithKeptSessionTest)
#include "tst_startup_with_kept_session.moc"
