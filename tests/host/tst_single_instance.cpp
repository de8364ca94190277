// Single instance per user: a second launch hands its link to the running
// instance over the local socket and ends before opening a window.
#include "linux/instance_channel.h"
#include "linux/portal_appearance.h"
#include "test_paths.h"

#include <QDBusVariant>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The listening channel lives in this process, on a socket path inside a temporary folder, so the
// tests don't meet an instance the user is running. Its signals need this thread's event loop,
// which is why arrivals are awaited with the QTRY macros.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void linksPassFromALaterLaunchToTheRunningOne()
    {
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Where the program looks with this runtime folder.
        const QString path = runtime.filePath(QStringLiteral("org.example.tavelin.links"));
        // Must be listening before the program starts; otherwise the program would find nobody and
        // become the instance itself.
        InstanceChannel running(QStringLiteral("tvl"));
        QVERIFY(running.listen(path));
        QSignalSpy received(&running, &InstanceChannel::linkReceived);

        // The real program, started with a link, finds the running instance.
        QProcess second;
        auto env = QProcessEnvironment::systemEnvironment();
        // Leads the program to the folder that holds `path`; both sides have to agree on it.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(test_paths::hostBinary(), {QStringLiteral("tvl://register?phone=0812")});
        // Keeps the event loop running while it waits. Blocking on the process here instead would
        // keep the channel from reading the link. The long limit leaves room for a whole program
        // start.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 20000);
        QCOMPARE(received.first().first().toString(), QStringLiteral("tvl://register?phone=0812"));
        // It may have ended already while the link was being awaited.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    void onlyLinksOfTheSchemePass()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("links"));
        InstanceChannel running(QStringLiteral("tvl"));
        QVERIFY(running.listen(path));
        QSignalSpy received(&running, &InstanceChannel::linkReceived);

        // handOff() tells whether a running instance was reached, not whether the link was
        // accepted, so it is true for all three calls though only one link is passed on.
        QVERIFY(InstanceChannel::handOff(path, QStringLiteral("https://example.org/")));
        QVERIFY(InstanceChannel::handOff(path, QString()));  // a plain second launch
        QVERIFY(InstanceChannel::handOff(path, QStringLiteral("TVL://join/ABCD-2345")));
        QTRY_COMPARE(received.count(), 1);
        // The scheme matches whatever its case, and the link arrives with its capitals unchanged.
        QCOMPARE(received.first().first().toString(), QStringLiteral("TVL://join/ABCD-2345"));

        // Nobody listens at another path: the launch becomes the instance.
        QVERIFY(!InstanceChannel::handOff(runtime.filePath(QStringLiteral("none")), QStringLiteral("tvl://x"), 200));
    }

    void anOverlongMessageIsDropped()
    {
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("links"));
        InstanceChannel running(QStringLiteral("tvl"));
        QVERIFY(running.listen(path));
        QSignalSpy received(&running, &InstanceChannel::linkReceived);
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(2000));
        // The prefix is a valid link, so only the length can be the reason for refusal: the 11
        // characters of the prefix, twice the limit in letters, and a newline.
        socket.write("tvl://join/" + QByteArray(InstanceChannel::maxMessageBytes * 2, 'A') + "\n");
        socket.waitForBytesWritten(2000);
        // The channel hanging up shows that it has dealt with the message. Checking the count
        // without this wait would pass before anything had been read.
        QTRY_VERIFY(socket.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);
    }

    void linkFromTheCommandLine()
    {
        QCOMPARE(InstanceChannel::linkFromArguments({"Tavelin", "--x", "tvl://join/A"}, "tvl"), QStringLiteral("tvl://join/A"));
        // A longer scheme that merely begins with the same letters doesn't match.
        QCOMPARE(InstanceChannel::linkFromArguments({"Tavelin", "tvlx://a"}, "tvl"), QString());
        // The first argument is the program's own name and is never taken as a link.
        QCOMPARE(InstanceChannel::linkFromArguments({"tvl://self"}, "tvl"), QString());
    }

    void portalColourSchemeValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dark");
        // Puts a value inside a D-Bus variant. Applied twice it gives a variant within a variant,
        // and the reader has to unwrap either depth.
        const auto wrap = [](const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); };
        QTest::newRow("prefer dark, twice wrapped") << wrap(wrap(QVariant(1u))) << true;
        QTest::newRow("prefer dark, once wrapped") << wrap(QVariant(1u)) << true;
        QTest::newRow("prefer light") << wrap(wrap(QVariant(2u))) << false;
        QTest::newRow("no preference") << wrap(wrap(QVariant(0u))) << false;
        // Text that isn't a number, like the invalid value in the next row, counts as not dark
        // instead of failing.
        QTest::newRow("not a number") << wrap(QVariant(QStringLiteral("dark"))) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void portalColourSchemeValues()
    {
        // Runs once for each row of the _data function, which Qt Test pairs with this one by name.
        QFETCH(QVariant, value);
        QFETCH(bool, dark);
        QCOMPARE(PortalSystemAppearance::valuePrefersDark(value), dark);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
