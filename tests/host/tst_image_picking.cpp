// The desktop's image picking: the file-selection plugin provides the
// picker; it asks the desktop portal's file chooser (a fake portal on the
// test's D-Bus session here) for one or several pictures, starting in the
// user's pictures, and prepares what was chosen; without a portal it opens
// Qt Quick's file dialog, which starts in the pictures folder too; and with
// neither a portal nor a window it gives none and says why.
#include "linux/desktop_image_picker.h"
#include "linux/linux_plugins.h"

#include "console_capture.h"
#include "core/platform/platform_services.h"
#include "task_runner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>

namespace {

const QString portalObject = QStringLiteral("/org/freedesktop/portal/desktop");

// The file chooser of a desktop portal, on a connection of its own: it
// records what it was asked and answers each request with `response` and
// `uris` on the request's handle, right after its reply or, with
// `answerFirst`, even before it.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    uint response = 0;
    QStringList uris;
    bool answerFirst = false;
    QString title;
    QVariantMap options;
    int calls = 0;

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& chooserTitle, const QVariantMap& chooserOptions,
                             const QDBusMessage& message)
    {
        Q_UNUSED(parentWindow)
        ++calls;
        title = chooserTitle;
        options = chooserOptions;
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString handle = portalObject + QStringLiteral("/request/") + sender + u'/'
                               + chooserOptions.value(QStringLiteral("handle_token")).toString();
        QDBusMessage answer =
            QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        answer << response << QVariantMap{{QStringLiteral("uris"), uris}};
        if (answerFirst)
            bus_.send(answer);
        else
            QTimer::singleShot(0, this, [this, answer] { bus_.send(answer); });
        return QDBusObjectPath(handle);
    }

private:
    QDBusConnection bus_;
};

QString writePicture(const QTemporaryDir& dir, const QString& name)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// A window holding a root item made from `qml`, as the app's window holds
// its root, for the file dialog to open over.
struct DialogWindow
{
    explicit DialogWindow(const QByteArray& qml = "import QtQuick\nItem {}\n")
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Root.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        window.resize(800, 600);
        if (root)
            root->setParentItem(window.contentItem());
        window.show();
    }

    // Qt's dialog once it is open over the window, or null.
    QObject* openedDialog()
    {
        for (QObject* object : window.findChildren<QObject*>()) {
            if (object->inherits("QQuickFileDialogImpl"))
                return object;
        }
        return nullptr;
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    QQuickWindow window;
};

} // namespace

class ImagePickingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void fileSelectionPluginProvidesTheDesktopPicker()
    {
        PlatformServices services;
        PluginRegistry registry(services);
        linux_plugins::registerFileSelector(registry.registrarFor(QStringLiteral("FileSelectorPlugin")));
        QVERIFY(dynamic_cast<DesktopImagePicker*>(services.find<ImagePicker>()));
    }

    void dialogBuildsForOneOrSeveralPictures_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::newRow("one") << 0;
        QTest::newRow("several") << 2;
    }
    void dialogBuildsForOneOrSeveralPictures()
    {
        QFETCH(int, fileMode);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(DesktopImagePicker::dialogQml(), QUrl(QStringLiteral("qrc:/host/ImageFileDialog.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties({
            {QStringLiteral("currentFolder"), DesktopImagePicker::startFolder()},
            {QStringLiteral("fileMode"), fileMode},
        }));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("fileMode").toInt(), fileMode);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Pilih gambar"));
        QVERIFY(dialog->property("nameFilters").toStringList().first().contains(QStringLiteral("*.jpg")));
    }

    void thePortalsChooserPicksInThePicturesFolder_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("answerFirst");
        QTest::addColumn<uint>("response");
        QTest::addColumn<int>("prepared");
        QTest::newRow("several") << true << false << 0u << 2;
        QTest::newRow("one, answered before the reply") << false << true << 0u << 2;
        QTest::newRow("cancelled") << true << false << 1u << 0;
    }
    void thePortalsChooserPicksInThePicturesFolder()
    {
        QFETCH(bool, multiple);
        QFETCH(bool, answerFirst);
        QFETCH(uint, response);
        QFETCH(int, prepared);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no D-Bus session (scripts/run-tests.sh runs the tests in one)");
        QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakePortal"));
        FakePortal portal(portalBus);
        QVERIFY(portalBus.registerObject(portalObject, &portal, QDBusConnection::ExportAllSlots));
        // Addressed by its connection's own name: tests running beside this
        // one on the same session may hold the portal's well-known name.
        const QString portalName = portalBus.baseService();
        const auto cleanup = qScopeGuard([&portalBus] {
            portalBus.unregisterObject(portalObject);
            QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
        });
        QTemporaryDir dir;
        portal.response = response;
        portal.answerFirst = answerFirst;
        portal.uris = {QUrl::fromLocalFile(writePicture(dir, QStringLiteral("a.png"))).toString(),
                       QUrl::fromLocalFile(writePicture(dir, QStringLiteral("b.png"))).toString(),
                       QStringLiteral("https://example.invalid/c.png")};  // not a local file: left out

        ConsoleCapture console;
        DesktopImagePicker picker(std::nullopt, portalName);
        ImagePickOptions options;
        options.multiple = multiple;
        const QStringList files = runTask(picker.pickImages(options));
        QCOMPARE(portal.calls, 1);
        QCOMPARE(files.size(), prepared);
        for (const QString& file : files) {
            QVERIFY(file.startsWith(image_picking::temporaryFolder()));
            QCOMPARE(QImage(file).size(), QSize(40, 30));
        }
        QCOMPARE(portal.title, QStringLiteral("Pilih gambar"));
        QCOMPARE(portal.options.value(QStringLiteral("multiple")).toBool(), multiple);
        QByteArray folder = DesktopImagePicker::startFolder().toLocalFile().toUtf8();
        folder.append('\0');
        QCOMPARE(portal.options.value(QStringLiteral("current_folder")).toByteArray(), folder);
        QVERIFY(portal.options.contains(QStringLiteral("filters")));
        QVERIFY(console.lines.isEmpty());  // no window needed, no dialog tried
    }

    void withoutAPortalTheDialogStartsInThePicturesFolder_data()
    {
        QTest::addColumn<bool>("picturesThere");
        QTest::newRow("pictures folder") << true;
        QTest::newRow("no pictures folder: home") << false;
    }
    void withoutAPortalTheDialogStartsInThePicturesFolder()
    {
        QFETCH(bool, picturesThere);
        // The desktop's folders as its user-dirs file names them.
        QTemporaryDir config;
        QTemporaryDir pictures;
        const QString picturesPath = picturesThere ? pictures.path() : pictures.filePath(QStringLiteral("gone"));
        QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + picturesPath.toUtf8() + "\"\n");
        dirs.close();
        const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const auto restore = qScopeGuard([&previousConfig] {
            if (previousConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", previousConfig);
        });
        const QUrl expected = QUrl::fromLocalFile(
            picturesThere ? picturesPath : QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
        QCOMPARE(DesktopImagePicker::startFolder(), expected);

        DialogWindow window;
        QVERIFY(window.root);
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));
        window.window.requestActivate();

        DesktopImagePicker picker(std::nullopt, QStringLiteral("org.tavelin.test.NoPortal"));
        ImagePickOptions options;
        options.multiple = true;
        auto task = picker.pickImages(options);
        // The dialog opens over the window; read where it starts, then cancel.
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = window.openedDialog()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), expected);
        QMetaObject::invokeMethod(dialog, "reject");
        QVERIFY(runTask(std::move(task)).isEmpty());
    }

    void theFallbackDialogSpeaksIndonesianInTheAppsColours()
    {
        DialogWindow window("import QtQuick\nimport QtQuick.Controls.Material\n"
                            "Item { Material.primary: '#1a2b4c'; Material.accent: '#1a2b4c';"
                            " Material.foreground: '#101828' }\n");
        QVERIFY(window.root);
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));

        DesktopImagePicker picker(std::nullopt, QStringLiteral("org.tavelin.test.NoPortal"));
        auto task = picker.pickImages(ImagePickOptions{});
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = window.openedDialog()));
        QTest::qWait(50);  // lets a language change, if any, reach the dialog

        QStringList texts;
        QQuickItem* acceptButton = nullptr;
        for (QQuickItem* item : window.window.findChildren<QQuickItem*>()) {
            const QString text = item->property("text").toString();
            texts << text;
            if (text == QLatin1String("Pilih") && item->inherits("QQuickAbstractButton"))
                acceptButton = item;
        }
        QVERIFY2(texts.contains(QStringLiteral("Nama berkas")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("Jenis berkas")));
        QVERIFY(!texts.contains(QStringLiteral("File name")));
        QVERIFY(texts.contains(QStringLiteral("Batal")));
        QVERIFY(acceptButton);
        // The app's colours reach the dialog's controls, and its current row
        // is drawn in the app's text colour rather than white.
        QCOMPARE(QQmlProperty(acceptButton, QStringLiteral("Material.accent"), qmlContext(dialog)).read()
                     .value<QColor>(),
                 QColor(QStringLiteral("#1a2b4c")));
        QCOMPARE(QQmlProperty(dialog, QStringLiteral("palette.highlightedText")).read().value<QColor>(),
                 QColor(QStringLiteral("#101828")));

        QMetaObject::invokeMethod(dialog, "reject");
        QVERIFY(runTask(std::move(task)).isEmpty());
    }

    void aFullPathTypedInTheFallbackDialogIsChosen()
    {
        // A picture outside the folder the dialog starts in.
        QTemporaryDir elsewhere;
        const QString picture = writePicture(elsewhere, QStringLiteral("typed.png"));
        DialogWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));

        DesktopImagePicker picker(std::nullopt, QStringLiteral("org.tavelin.test.NoPortal"));
        auto task = picker.pickWithDialog(false);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = window.openedDialog()));
        QObject* field = dialog->findChild<QObject*>(QStringLiteral("fileNameTextField"));
        QVERIFY(field);
        // A folder opens on Enter; the file is chosen once its path is whole.
        field->setProperty("text", elsewhere.path());
        QMetaObject::invokeMethod(field, "accepted");
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(elsewhere.path()));
        field->setProperty("text", picture);
        QCOMPARE(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(picture));

        QMetaObject::invokeMethod(dialog, "accept");
        QCOMPARE(runTask(std::move(task)), QStringList{picture});
    }

    void withoutAWindowNothingIsPicked()
    {
        ConsoleCapture console;
        DesktopImagePicker picker;
        QVERIFY(runTask(picker.pickImages(ImagePickOptions{})).isEmpty());
        QCOMPARE(console.lines, QStringList{QStringLiteral("[ImagePicker] no window to open the file dialog over")});
    }
};

QTEST_MAIN(ImagePickingTest)
#include "tst_image_picking.moc"
