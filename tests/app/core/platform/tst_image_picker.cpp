// Picked images: scaled into the caller's bounds (never up, proportions
// kept) and re-encoded as JPEG files of the caller's quality; a cancelled
// pick gives none. Driven through the scripted picker of the test platform,
// which prepares the chosen files as the desktop picker does.
#include "core/platform/image_picker.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture whose left half is red and right half blue, saved as PNG.
QString writeFixture(const QTemporaryDir& dir, const QString& name, QSize size, bool transparent = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(transparent ? Qt::transparent : QColor(Qt::blue));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    painter.end();
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// Noise that JPEG cannot compress well: a lower quality gives a smaller file.
QString writeNoise(const QTemporaryDir& dir)
{
    QImage image(400, 300, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    }
    const QString path = dir.filePath(QStringLiteral("noise.png"));
    image.save(path, "PNG");
    return path;
}

ImagePickOptions bounds(std::optional<int> width, std::optional<int> height, int quality = 85)
{
    ImagePickOptions options;
    options.maxWidth = width;
    options.maxHeight = height;
    options.quality = quality;
    return options;
}

} // namespace

class ImagePickerTest : public QObject
{
    Q_OBJECT
private slots:
    void scaledSizeKeepsProportionsWithinTheBounds_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<int>("maxWidth");   // 0: none
        QTest::addColumn<int>("maxHeight");  // 0: none
        QTest::addColumn<QSize>("expected");
        QTest::newRow("landscape to a width") << QSize(4000, 3000) << 1280 << 0 << QSize(1280, 960);
        QTest::newRow("landscape into a square") << QSize(4000, 3000) << 1000 << 1000 << QSize(1000, 750);
        QTest::newRow("portrait into a square") << QSize(3000, 4000) << 1000 << 1000 << QSize(750, 1000);
        QTest::newRow("portrait to a width") << QSize(3000, 4000) << 1280 << 0 << QSize(1280, 1707);
        QTest::newRow("the height binds") << QSize(2000, 4000) << 1500 << 1000 << QSize(500, 1000);
        QTest::newRow("smaller is not enlarged") << QSize(800, 600) << 1280 << 0 << QSize(800, 600);
        QTest::newRow("exactly the width") << QSize(1280, 720) << 1280 << 0 << QSize(1280, 720);
        QTest::newRow("no bounds") << QSize(4000, 3000) << 0 << 0 << QSize(4000, 3000);
        QTest::newRow("a thin strip keeps a pixel") << QSize(5000, 2) << 1000 << 0 << QSize(1000, 1);
    }
    void scaledSizeKeepsProportionsWithinTheBounds()
    {
        QFETCH(QSize, original);
        QFETCH(int, maxWidth);
        QFETCH(int, maxHeight);
        QFETCH(QSize, expected);
        const auto options = bounds(maxWidth ? std::optional<int>(maxWidth) : std::nullopt,
                                    maxHeight ? std::optional<int>(maxHeight) : std::nullopt);
        QCOMPARE(image_picking::scaledSize(original, options), expected);
    }

    // A 4000×3000 picture asked for at most 1280 wide arrives as a
    // 1280×960 JPEG in the picker's folder, the whole picture scaled (not
    // cropped), and the request reached the picker as given.
    void pickedPictureIsScaledToTheRequestedWidth()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        TestPlatform platform;
        platform.imagePicker->folder = target.path();
        platform.imagePicker->answers << QStringList{writeFixture(sources, QStringLiteral("big.png"), QSize(4000, 3000))};

        auto& picker = platform.services.require<ImagePicker>();
        const QStringList files = runTask(picker.pickImages(bounds(1280, std::nullopt, 75)));

        QCOMPARE(files.size(), 1);
        QCOMPARE(QFileInfo(files.first()).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        QImageReader reader(files.first());
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picked = reader.read();
        QCOMPARE(picked.size(), QSize(1280, 960));
        QVERIFY(qRed(picked.pixel(100, 480)) > 200 && qBlue(picked.pixel(100, 480)) < 60);
        QVERIFY(qBlue(picked.pixel(1180, 480)) > 200 && qRed(picked.pixel(1180, 480)) < 60);
        QCOMPARE(platform.imagePicker->requests.size(), 1);
        QCOMPARE(platform.imagePicker->requests.first().maxWidth, std::optional<int>(1280));
        QCOMPARE(platform.imagePicker->requests.first().quality, 75);
    }

    // Several pictures come back in the order chosen; a single pick takes
    // one; a cancelled pick and an unreadable file give none.
    void picksGiveTheChosenPicturesOrNone()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        TestPlatform platform;
        platform.imagePicker->folder = target.path();
        const QString wide = writeFixture(sources, QStringLiteral("wide.png"), QSize(2000, 1000));
        const QString tall = writeFixture(sources, QStringLiteral("tall.png"), QSize(1000, 2000));
        const QString broken = sources.filePath(QStringLiteral("broken.jpg"));
        QFile(broken).open(QIODevice::WriteOnly);
        auto& scripted = *platform.imagePicker;
        scripted.answers << QStringList{wide, tall} << QStringList{wide, tall} << QStringList{} << QStringList{broken};

        ImagePickOptions several = bounds(500, std::nullopt);
        several.multiple = true;
        const QStringList both = runTask(scripted.pickImages(several));
        QCOMPARE(both.size(), 2);
        QCOMPARE(QImageReader(both.at(0)).size(), QSize(500, 250));
        QCOMPARE(QImageReader(both.at(1)).size(), QSize(500, 1000));
        QVERIFY(both.at(0) != both.at(1));

        QCOMPARE(runTask(scripted.pickImages(bounds(500, std::nullopt))).size(), 1);
        QVERIFY(runTask(scripted.pickImages(bounds(500, std::nullopt))).isEmpty());
        QVERIFY(runTask(scripted.pickImages(bounds(500, std::nullopt))).isEmpty());
    }

    // The quality reaches the encoder, and transparent parts turn white
    // (JPEG keeps no transparency).
    void jpegTakesTheQualityAndAWhiteBackground()
    {
        QTemporaryDir sources;
        QTemporaryDir target;
        const QString noise = writeNoise(sources);
        const auto low = image_picking::prepare(noise, bounds(std::nullopt, std::nullopt, 20), target.path());
        const auto high = image_picking::prepare(noise, bounds(std::nullopt, std::nullopt, 95), target.path());
        QVERIFY(low && high);
        QVERIFY2(QFileInfo(*low).size() * 2 < QFileInfo(*high).size(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(QFileInfo(*low).size()).arg(QFileInfo(*high).size())));

        const QString clear = writeFixture(sources, QStringLiteral("clear.png"), QSize(200, 100), true);
        const auto flattened = image_picking::prepare(clear, bounds(std::nullopt, std::nullopt), target.path());
        QVERIFY(flattened);
        const QImage picture(*flattened);
        QVERIFY(qRed(picture.pixel(20, 50)) > 200 && qGreen(picture.pixel(20, 50)) < 60);
        QVERIFY(qGray(picture.pixel(180, 50)) > 240);
    }
};

QTEST_MAIN(ImagePickerTest)
#include "tst_image_picker.moc"
