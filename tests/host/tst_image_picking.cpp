// The desktop's image picking: the file-selection plugin provides the
// picker, its file dialog builds with Qt Quick Dialogs in multi and single
// selection and starts in the user's pictures, and without a window to open
// over it gives none and says why.
#include "linux/desktop_image_picker.h"
#include "linux/linux_plugins.h"

#include "console_capture.h"
#include "core/platform/platform_services.h"
#include "task_runner.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTest>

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
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!pictures.isEmpty())
            QCOMPARE(DesktopImagePicker::startFolder(), QUrl::fromLocalFile(pictures));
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
