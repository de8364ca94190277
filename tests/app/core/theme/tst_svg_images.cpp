// The app's vector images: the size one is drawn at for a request, the
// provider's answers (resources only), and icons and the logo shown in a
// window without any image-format plugin (nor Qt PDF) being loaded.
#include "core/theme/svg_image_provider.h"
#include "main/app_root.h"
#include "qml_window.h"
#include "test_platform.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The libraries mapped into this process whose path contains `part`.
QStringList mappedLibraries(const QString& part)
{
    // Linux lists a process's mapped files here. Where the list cannot be opened the result is
    // empty, the same as when no library matches.
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    // Files under /proc report a size of 0, so the text is read in one go instead of looping until
    // the end of the file. One library is mapped in several pieces and appears on several lines,
    // hence the check for duplicates.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.contains(part) && !found.contains(path))
            found << path;
    }
    return found;
}

// One pixel that isn't fully transparent is enough. A null image has no pixels and gives false.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}
} // namespace

class SvgImagesTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }

    void drawnSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("drawn");
        QTest::newRow("nothing asked: natural") << QSize(24, 24) << QSize() << QSize(24, 24);
        QTest::newRow("zero by zero: natural") << QSize(24, 24) << QSize(0, 0) << QSize(24, 24);
        // With both sides given the aspect is not kept: a 2:1 image is drawn square.
        QTest::newRow("both sides: exactly") << QSize(48, 24) << QSize(30, 30) << QSize(30, 30);
        // The missing side follows from the natural aspect: 24 * 24 / 48 = 12.
        QTest::newRow("width only: aspect kept") << QSize(48, 24) << QSize(24, 0) << QSize(24, 12);
        // A negative side counts as not asked for, like 0, and the width becomes 48 * 48 / 24 =
        // 96.
        QTest::newRow("height only: aspect kept") << QSize(48, 24) << QSize(-1, 48) << QSize(96, 48);
        // 10 * 1 / 100 = 0.1 would round to nothing, so the height is raised to 1.
        QTest::newRow("never below one pixel") << QSize(100, 1) << QSize(10, 0) << QSize(10, 1);
        QTest::newRow("no natural size: left alone") << QSize() << QSize(32, 32) << QSize();
    }

    void drawnSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, requested);
        QFETCH(QSize, drawn);
        QCOMPARE(svg_image::drawnSize(natural, requested), drawn);
    }

    void providerDrawsResourceImagesOnly_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("an icon") << u"icons/menu.svg"_s << true;
        QTest::newRow("the logo") << u"icons/app_logo.svg"_s << true;
        QTest::newRow("missing") << u"icons/not_there.svg"_s << false;
        QTest::newRow("not an SVG image") << u"emoji/catalogue.tsv"_s << false;
        QTest::newRow("climbing out") << u"icons/../../etc/passwd"_s << false;
        // The same icon as in the first row, refused for its leading slash.
        QTest::newRow("absolute") << u"/icons/menu.svg"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void providerDrawsResourceImagesOnly()
    {
        QFETCH(QString, id);
        QFETCH(bool, drawn);
        SvgImageProvider provider;
        // requestImage() writes the image's own size here, apart from the size that was asked for.
        QSize natural;
        const QImage image = provider.requestImage(id, &natural, QSize(48, 48));
        QCOMPARE(!image.isNull(), drawn);
        if (drawn) {
            QCOMPARE(image.size(), QSize(48, 48));
            QVERIFY(!natural.isEmpty());
            // An image of the right size could still be blank, so something must have been drawn
            // on it.
            QVERIFY(hasInk(image));
        }
    }

    void iconsAndLogoShowWithoutImageFormatPlugins()
    {
        // Checked before anything is shown. A plugin that was already mapped would make the same
        // check at the end say nothing about the icon and the logo.
        QVERIFY(mappedLibraries(u"/imageformats/"_s).isEmpty());
        TestPlatform platform;
        AppRoot app(platform.services);
        // Declared after the platform and the app, so the window is destroyed first, while both
        // still exist.
        QmlTextWindow shown(&app);
        QQuickItem* root = shown.load(R"(
import QtQuick
import QtQuick.Controls.impl
import Tavelin
Row {
    property alias icon: icon
    property alias logo: logo
    IconImage { id: icon; source: Theme.iconSource("menu"); sourceSize.width: 32; sourceSize.height: 32; color: "red" }
    AppLogo { id: logo; size: 64 }
}
)", QUrl(u"qrc:/qt/qml/Tavelin/SvgImagesTest.qml"_s), {}, QSize(200, 100));
        QVERIFY2(root, qPrintable(shown.warnings.join('\n')));
        auto* icon = root->property("icon").value<QQuickItem*>();
        auto* logo = root->property("logo").value<QQuickItem*>();
        QVERIFY(icon && logo);
        QVERIFY2(icon->property("status").toInt() == 1, qPrintable(shown.warnings.join(u'\n')));  // Image.Ready
        QCOMPARE(icon->property("source").toUrl().toString(), u"image://svg/icons/menu.svg"_s);
        QCOMPARE(icon->width(), 32.0);
        // The logo item can show a fallback in place of its image, so its presence alone would not
        // prove that the image was drawn.
        QVERIFY(!logo->property("showingFallback").toBool());

        const QImage frame = shown.window.grabWindow();
        // The row puts the 32-pixel icon at its left edge, so (16, 16) is the icon's centre. The
        // grabbed frame is in device pixels: at a ratio of 2 the point becomes (32, 32).
        const QColor iconPixel = frame.pixelColor(QPoint(16, 16) * frame.devicePixelRatio());
        QCOMPARE(iconPixel.red(), 255);  // the icon's ink, tinted

        QVERIFY2(mappedLibraries(u"/imageformats/"_s).isEmpty(), qPrintable(mappedLibraries(u"/imageformats/"_s).join('\n')));
        QVERIFY(mappedLibraries(u"libQt6Pdf"_s).isEmpty());
    }
};

// Needs a full GUI application, since a window is opened and grabbed.
QTEST_MAIN(SvgImagesTest)
#include "tst_svg_images.moc"
