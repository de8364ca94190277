// The desktop services read at start without holding the start up: the
// colour-scheme preference of the settings portal arrives asynchronously
// (light until then), the multimedia stack is no dependency of the program
// (it comes from a library loaded on first use), nor is a keyring library.
#include "linux/portal_appearance.h"
#include "test_paths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {
// The libraries an ELF file names as needed (readelf's dynamic section); none
// when readelf fails.
std::optional<QString> neededLibraries(const QString& file)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
    if (!readelf.waitForFinished(20000) || readelf.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(readelf.readAllStandardOutput());
}

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings portal on its own bus connection; Read answers after a delay.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakePortal(uint scheme, int delayMs) : scheme_(scheme), delayMs_(delayMs) {}

    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));

    bool publish()
    {
        return connection.isConnected() && connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               connection.registerService(kService);
    }
    void withdraw()
    {
        connection.unregisterService(kService);
        connection.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }
    void announce(uint scheme)
    {
        auto signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        connection.send(signal);
    }

public slots:
    QDBusVariant Read(const QString&, const QString&, const QDBusMessage& message)
    {
        message.setDelayedReply(true);
        const QDBusMessage reply =
            message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)))));
        QTimer::singleShot(delayMs_, this, [this, reply] { connection.send(reply); });
        return {};
    }

private:
    uint scheme_;
    int delayMs_;
};
} // namespace

class DesktopServicesTest : public QObject
{
    Q_OBJECT
private slots:
    void portalPreferenceArrivesWithoutBlocking_data()
    {
        QTest::addColumn<uint>("answer");
        QTest::addColumn<int>("announcedFirst");  // a change signal before the answer; -1: none
        QTest::addColumn<bool>("dark");
        QTest::newRow("answers dark") << 1u << -1 << true;
        QTest::newRow("answers light") << 2u << -1 << false;
        QTest::newRow("a change before the answer wins") << 2u << 1 << true;
    }

    void portalPreferenceArrivesWithoutBlocking()
    {
        QFETCH(uint, answer);
        QFETCH(int, announcedFirst);
        QFETCH(bool, dark);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (scripts/run-tests.sh starts one)");
        FakePortal portal(answer, 400);
        QVERIFY(portal.publish());
        auto cleanup = qScopeGuard([&portal] { portal.withdraw(); });

        QElapsedTimer clock;
        clock.start();
        PortalSystemAppearance appearance;
        QVERIFY2(clock.elapsed() < 300, "the portal read held up the start");
        QVERIFY(!appearance.prefersDark());  // light until the portal answers
        if (announcedFirst >= 0)
            portal.announce(uint(announcedFirst));
        QTest::qWait(800);
        QCOMPARE(appearance.prefersDark(), dark);
    }

    void withoutAPortalTheDesktopStaysLight()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (scripts/run-tests.sh starts one)");
        if (QDBusConnection::sessionBus().interface()->isServiceRegistered(kService))
            QSKIP("a real portal answers on this bus");
        PortalSystemAppearance appearance;
        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        QTest::qWait(300);
        QVERIFY(!appearance.prefersDark());
        QCOMPARE(changed.count(), 0);
    }

    // The program does not load Qt Multimedia (with its audio stack and
    // codecs) or Qt PDF at start; the media library beside it answers the
    // camera probe.
    void multimediaAndPdfComeFromLibrariesOfTheirOwn()
    {
        const auto needed = neededLibraries(test_paths::hostBinary());
        if (!needed)
            QSKIP("readelf is not available");
        QVERIFY(needed->contains(QLatin1String("libQt6Quick.so")));
        QVERIFY2(!needed->contains(QLatin1String("libQt6Multimedia")), qPrintable(*needed));
        // Nor does App, which the program loads at start: its camera and QR
        // decoder, and the PDF tutorial's engine, come from libraries of
        // their own, loaded on first use.
        const auto appNeeded = neededLibraries(test_paths::hostBuildDir() + QStringLiteral("/../app/libApp.so"));
        QVERIFY(appNeeded);
        QVERIFY(appNeeded->contains(QLatin1String("libQt6Quick.so")));
        for (const auto* name : {"libQt6Multimedia", "libZXing", "libQt6Pdf"})
            QVERIFY2(!appNeeded->contains(QLatin1String(name)), qPrintable(*appNeeded));
        for (const auto* name : {"libtavelin_camera.so", "libtavelin_pdf.so"}) {
            const QFileInfo module(test_paths::hostBuildDir() + QStringLiteral("/../app/") + QLatin1String(name));
            QVERIFY2(module.isFile(), qPrintable(module.filePath()));
        }

        const QFileInfo library(test_paths::hostBuildDir() + QStringLiteral("/libtavelin_media.so"));
        QVERIFY2(library.isFile(), qPrintable(library.filePath()));
        QLibrary media(library.filePath());
        QVERIFY2(media.resolve("tavelin_media_has_video_input"), qPrintable(media.errorString()));
    }

    // The keyring is spoken to over Qt D-Bus, which the program loads
    // anyway: no keyring library (with GIO's D-Bus stack under it) comes
    // with the program.
    void theProgramNeedsNoKeyringLibrary()
    {
        const auto needed = neededLibraries(test_paths::hostBinary());
        if (!needed)
            QSKIP("readelf is not available");
        QVERIFY(needed->contains(QLatin1String("libQt6DBus.so")));
        for (const auto* name : {"libqt6keychain", "libsecret"})
            QVERIFY2(!needed->contains(QLatin1String(name)), qPrintable(*needed));
    }
};

QTEST_MAIN(DesktopServicesTest)
#include "tst_desktop_services.moc"
