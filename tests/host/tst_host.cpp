/*
 * Checks the desktop host from the inside and from the outside. Some tests register the plugins on
 * a fresh set of services, or build the main window, and look at what they offer; one starts the
 * built program as a separate process and judges its output and exit. The rest read the controls
 * theme, the macOS property lists and the Linux desktop entry as data, the property lists through
 * a small recursive reader that turns XML into nested QVariants.
 */
#include "app_delegate.h"
#include "engine_view_controller.h"
#include "main_window.h"
#include "register_plugins.h"

#include "core/platform/app_version_info.h"
#include "core/platform/capability.h"
#include "core/platform/deep_link_source.h"
#include "core/platform/preference_store.h"
#include "core/platform/push_messaging.h"
#include "core/platform/secure_store.h"
#include "core/platform/share_service.h"
#include "core/platform/url_launcher.h"
#include "core/theme/app_fonts.h"
#include "test_paths.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// A property-list value: dict -> QVariantMap, array -> QVariantList,
// string -> QString, true/false -> bool.
QVariant readPlistValue(QXmlStreamReader& xml)
{
    // Copied into a QString because xml.name() is only a view of the current token, and the name
    // is compared again after the reader has moved on.
    const auto name = xml.name().toString();
    if (name == QLatin1String("dict")) {
        QVariantMap map;
        QString key;
        // Ends at the dict's own closing tag. Each pass must consume one whole child element, or
        // the next call would stop at the wrong level. A key is held until the value after it
        // arrives: <key>A</key><true/> becomes A = true.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("key"))
                key = xml.readElementText();
            else
                map.insert(key, readPlistValue(xml));
        }
        return map;
    }
    if (name == QLatin1String("array")) {
        QVariantList list;
        while (xml.readNextStartElement())
            list << readPlistValue(xml);
        return list;
    }
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        // Moves to the closing tag. Otherwise the caller's next readNextStartElement() would meet
        // that tag, return false and end its dict or array early.
        xml.skipCurrentElement();
        return name == QLatin1String("true");
    }
    // Any other element comes back as its text, so an integer 5 is the string "5".
    return xml.readElementText();
}

// Writes `error` only on failure and never clears it, so the caller must pass in an empty string.
// After a parse error the returned map may hold the part read so far.
QVariantMap readPlist(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return {};
    }
    QXmlStreamReader xml(&file);
    QVariantMap result;
    // Steps into the plist root, then into its first child. A child that isn't a dict turns into
    // an empty map here and is reported below as no dictionary.
    if (xml.readNextStartElement() && xml.name() == QLatin1String("plist") && xml.readNextStartElement())
        result = readPlistValue(xml).toMap();
    // Reads on past the dictionary so that malformed XML after it is noticed too. atEnd() is also
    // true after an error, so the loop ends either way.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        *error = xml.errorString();
    else if (result.isEmpty())
        *error = QStringLiteral("no dictionary in ") + path;
    return result;
}
} // namespace

class HostTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, hence
    // before the window test.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void registersTheNativePluginsInTheirOrder()
    {
        PlatformServices services;
        PluginRegistry registry(services);
        registerPlugins(registry);

        const QStringList keys = registry.keys();
        // Indexes count from 0, so the last of the 22 keys is at 21. A plugin added or moved
        // changes these numbers, and the count is checked again through the window further down.
        QCOMPARE(keys.size(), 22);
        QCOMPARE(keys.first(), QStringLiteral("DeepLinksPlugin"));
        QCOMPARE(keys.at(9), QStringLiteral("SecureStoragePlugin"));
        QCOMPARE(keys.at(17), QStringLiteral("SqliteNativeLibraryPlugin"));
        QCOMPARE(keys.last(), QStringLiteral("WebViewPlugin"));
        // This plugin is registered but provides no service, which is why the loop below exempts
        // it.
        QCOMPARE(registry.registrar(QStringLiteral("SqliteNativeLibraryPlugin"))->providedCount(), 0);
        for (const auto& key : keys) {
            if (key != QStringLiteral("SqliteNativeLibraryPlugin"))
                QVERIFY2(registry.registrar(key)->providedCount() > 0, qPrintable(key));
        }

        QVERIFY(services.find<DeepLinkSource>());
        QVERIFY(services.find<SecureStore>());
        QVERIFY(services.find<PreferenceStore>());
        QVERIFY(services.find<UrlLauncher>());
        QCOMPARE(services.require<AppVersionInfo>().version(), QStringLiteral("1.0.0"));
        // Push messaging and web views are registered even here, so callers can require them and
        // ask whether they work, while PDF rendering does report itself available.
        QVERIFY(!services.require<PushMessaging>().isSupported());
        QVERIFY(!services.require<WebViewsService>().isAvailable());
        QVERIFY(services.require<PdfRenderingService>().isAvailable());
    }

    void shareStandInCopiesToTheClipboard()
    {
        PlatformServices services;
        PluginRegistry registry(services);
        registerPlugins(registry);
        QCOMPARE(services.require<ShareService>().shareText(QStringLiteral("Kode: ABCD-1234")),
                 ShareService::Outcome::CopiedToClipboard);
        // The outcome alone only claims a copy; reading the clipboard back proves the text
        // arrived.
        QCOMPARE(services.require<Clipboard>().text(), QStringLiteral("Kode: ABCD-1234"));
    }

    void windowKeepsItsFrameAndStopsAtTheMinimumSize()
    {
        AppDelegate delegate(*qGuiApp);
        QVERIFY(qGuiApp->quitOnLastWindowClosed());

        MainWindow window;
        // Taken before awakeFromNib() so that the comparison shows the call leaves the geometry
        // alone.
        const QRect frame = window.geometry();
        window.awakeFromNib();
        QCOMPARE(window.geometry(), frame);
        QCOMPARE(window.minimumSize(), QSize(800, 600));
        QCOMPARE(window.viewController()->registry().keys().size(), 22);
        // A view can be short of Ready without having errors, and first() needs a non-empty list.
        QVERIFY2(window.status() == QQuickView::Ready, qPrintable(window.errors().isEmpty() ? QString() : window.errors().first().toString()));

        // Asks for less than the 800x600 minimum. The window system may apply the limit only after
        // showing, so the size is polled rather than read once.
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2(window.width() >= 800 && window.height() >= 600, qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
    }

    // Run the real program: it shows its window, and closing the window ends
    // the process with success.
    void closingTheWindowEndsTheProgram()
    {
        QProcess program;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVELIN_BENCH_FIRST_FRAME"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(test_paths::hostBinary());
        QVERIFY(program.waitForFinished(60000));
        // An exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains("first-frame-ms"));
    }

    void theControlsThemeNamesTheBodyFace()
    {
        // QSettings reads a missing file as empty settings with NoError, so existence needs a
        // check of its own.
        QVERIFY(QFile::exists(QStringLiteral(":/qtquickcontrols2.conf")));
        QSettings settings(QStringLiteral(":/qtquickcontrols2.conf"), QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value(QStringLiteral("Material/Font/Family")).toString(), app_fonts::bodyFamily());
    }

    void bundleSettingsAreWellFormed()
    {
        QString error;
        const auto info = readPlist(test_paths::hostBuildDir() + QStringLiteral("/macos/Info.plist"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto urlTypes = info.value(QStringLiteral("CFBundleURLTypes")).toList();
        QCOMPARE(urlTypes.size(), 1);
        // Compares the whole list, so a second scheme would fail as well. The desktop entry below
        // has to name the same scheme.
        QCOMPARE(urlTypes.first().toMap().value(QStringLiteral("CFBundleURLSchemes")).toList(), QVariantList{QStringLiteral("tvl")});
        QCOMPARE(info.value(QStringLiteral("LSMinimumSystemVersion")).toString(), QStringLiteral("12.0"));
        QVERIFY(!info.value(QStringLiteral("CFBundleIdentifier")).toString().isEmpty());

        const auto entitlements = readPlist(test_paths::hostBuildDir() + QStringLiteral("/macos/Tavelin.entitlements"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A missing key gives an invalid QVariant, which differs from true, so absence fails as
        // well.
        QCOMPARE(entitlements.value(QStringLiteral("com.apple.security.app-sandbox")), QVariant(true));
        QCOMPARE(entitlements.value(QStringLiteral("com.apple.security.device.camera")), QVariant(true));
        QCOMPARE(entitlements.value(QStringLiteral("com.apple.security.network.client")), QVariant(true));
        QCOMPARE(entitlements.value(QStringLiteral("keychain-access-groups")).toList().size(), 1);
        // Checked by name before the count so that a failure says which entitlement slipped in.
        for (const char* forbidden : {"com.apple.security.network.server", "aps-environment",
                                      "com.apple.developer.aps-environment",
                                      "com.apple.security.files.user-selected.read-only",
                                      "com.apple.security.files.user-selected.read-write"})
            QVERIFY2(!entitlements.contains(QString::fromLatin1(forbidden)), forbidden);
        // The sandbox, camera, network client and keychain groups checked above make four, so any
        // further entitlement fails here.
        QCOMPARE(entitlements.size(), 4);

        QFile desktop(test_paths::hostBuildDir() + QStringLiteral("/linux/tavelin.desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        QVERIFY(desktop.readAll().contains("MimeType=x-scheme-handler/tvl;"));
    }
};

// The windows and the clipboard need the GUI application this macro creates. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(HostTest)
#include "tst_host.moc"
