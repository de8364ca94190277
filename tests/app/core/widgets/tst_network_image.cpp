// Network images: only http/https addresses are fetched (anything else
// shows the fallback without a request), a placeholder while loading and
// the fallback on failure, one request per picture for every image of the
// run, and the picture drawn by its fill mode. Screenshots in both themes
// when TAVELIN_SHOT_DIR names a folder.
#include "core/theme/app_theme_object.h"
#include "core/widgets/network_image.h"
#include "fake_api_server.h"

#include <QBuffer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a two-coloured picture in memory. The whole image gets the right colour first, then the
// columns below width / 2 are painted over: at 200 wide, 0 to 99 are left and 100 to 199 are
// right. With an odd width the middle column keeps the right colour.
QByteArray png(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One 112-pixel square image per entry of "sources". Four of them with 16-pixel gaps take 496 of
// the 528 pixels inside the padding, so all four fit in one screenshot. The placeholder is named
// "loading" so that the tests can tell it from the fallback shown on failure.
const char* harnessQml = R"(
import QtQuick
import QtQuick.Controls.Material
import Tavelin

Pane {
    id: root
    width: 560
    height: 180
    padding: 16
    property var sources: []
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText

    Row {
        spacing: 16
        Repeater {
            model: root.sources
            NetworkImage {
                required property string modelData
                objectName: "networkImage"
                width: 112
                height: 112
                source: modelData
                description: "Foto profil"
                placeholder: Rectangle {
                    objectName: "loading"
                    color: Theme.surfaceContainerLow
                    BusyIndicator { anchors.centerIn: parent; running: true }
                }
            }
        }
    }
}
)";

// A window on the harness with its own QML engine. Two of these share no QML objects, so a picture
// that is already there in a second window can only have come from outside the engine. Warnings
// are collected so that tests can require that there were none.
struct ImageWindow
{
    ImageWindow()
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before the component is created, so that warnings given while it loads are
        // caught as well.
        QObject::connect(view.engine(), &QQmlEngine::warnings, &view, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list)
                warnings << warning.toString();
        });
        QQmlComponent component(view.engine());
        component.setData(harnessQml, QUrl(QStringLiteral("qrc:/harness/Images.qml")));
        root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qWarning() << component.errorString();
        view.setContent(QUrl(), nullptr, root);
        view.show();
    }

    // Replacing the list makes the Repeater build its delegates within this call, so images() can
    // be used straight afterwards.
    void show(const QStringList& sources) { root->setProperty("sources", sources); }

    // The NetworkImage items in the window (delegates are children of the
    // row only as items).
    QList<QQuickItem*> images() const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == u"networkImage" && !found.contains(item))
                found << item;
            pending << item->childItems();
        }
        return found;
    }
    static NetworkImageItem* pictureOf(QQuickItem* image) { return image->findChild<NetworkImageItem*>(QStringLiteral("picture")); }
    // The same loader shows the placeholder while loading and the fallback after a failure, so
    // callers tell them apart by objectName. The result is null when the loader is inactive, as it
    // is once the picture has been drawn.
    static QQuickItem* fallbackOf(QQuickItem* image)
    {
        auto* loader = image->findChild<QQuickItem*>(QStringLiteral("fallback"));
        return loader->property("active").toBool() ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    AppThemeObject* theme() { return view.engine()->singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme")); }

    QQuickView view;
    QQuickItem* root = nullptr;
    QStringList warnings;
};

} // namespace

class NetworkImageTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before any _data slot, which matters because the address rows use both pictureFile and
    // the server's port.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(server.start());
        server.on("GET", QStringLiteral("/red-blue.png"), [](const RecordedRequest&) {
            FakeResponse response = FakeResponse::text(200, png(QSize(200, 100), Qt::red, Qt::blue), "image/png");
            return response;
        });
        // The server takes the request but holds the reply back until releaseWithheld(), which
        // keeps an image in its loading state for as long as a test needs.
        server.on("GET", QStringLiteral("/slow.png"), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::text(200, png(QSize(40, 40), Qt::green, Qt::green), "image/png"));
        });
        server.on("GET", QStringLiteral("/missing.png"), [](const RecordedRequest&) { return FakeResponse::text(404, "no"); });
        // Status 200 and an image type with a body that is no image: the request succeeds and only
        // the decoding fails, unlike /missing.png, which fails by its status.
        server.on("GET", QStringLiteral("/not-a-picture.png"),
                  [](const RecordedRequest&) { return FakeResponse::text(200, "<html></html>", "image/png"); });
        // A real, decodable picture on disk, so the "local file" row is refused for its scheme and
        // not because nothing could be loaded.
        pictureFile = pictures.filePath(QStringLiteral("local.png"));
        QFile file(pictureFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(QSize(10, 10), Qt::red, Qt::red));
    }

    // Anything but an http/https address with a host shows the fallback at
    // once and asks no server, even one listening at that address.
    void refusesAddressesOtherThanWebOnes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("local file") << QUrl::fromLocalFile(pictureFile).toString();
        QTest::newRow("resource") << QStringLiteral("qrc:/icons/app_logo.svg");
        // This row and the next two point at the running server and at a picture it does have. Had
        // the image asked for it over HTTP, the request would appear in the log.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/red-blue.png").arg(server.port());
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1/red-blue.png").arg(server.port());
        QTest::newRow("scheme-relative") << QStringLiteral("//127.0.0.1:%1/red-blue.png").arg(server.port());
        QTest::newRow("a storage path") << QStringLiteral("avatars/ana.png");
        QTest::newRow("http without a host") << QStringLiteral("http:///red-blue.png");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(QSize(2, 2), Qt::red, Qt::red).toBase64());
    }
    void refusesAddressesOtherThanWebOnes()
    {
        QFETCH(QString, source);
        // The server is shared by all tests, so its log is emptied to make the count below belong
        // to this row alone.
        server.clearLog();
        ImageWindow w;
        w.show({source});
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QCOMPARE(w.images().size(), 1);
        QQuickItem* image = w.images().first();
        // Compared without waiting: a refused address must be in error as soon as the window is
        // up, with no loading phase in between.
        QCOMPARE(ImageWindow::pictureOf(image)->status(), NetworkImageItem::Status::Error);
        QVERIFY(ImageWindow::fallbackOf(image));
        // Gives a request sent by mistake the time to arrive; without the pause a count of zero
        // would prove little.
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // Three images of one address, two at once and one later in another
    // window, make one request; the picture is drawn cropped to fill.
    void everyImageOfTheRunSharesOneCache()
    {
        // The cache lasts for the whole run, so a picture fetched by another test would otherwise
        // be served here without any request.
        NetworkImageCache::shared().clear();
        server.clearLog();
        const QString url = server.baseUrl() + QStringLiteral("/red-blue.png");
        {
            ImageWindow w;
            w.show({url, url});
            QVERIFY(QTest::qWaitForWindowExposed(&w.view));
            for (QQuickItem* image : w.images())
                QTRY_COMPARE(ImageWindow::pictureOf(image)->status(), NetworkImageItem::Status::Ready);
            // Both images asked for the address before a reply was there, so the second one has to
            // join the request already on its way.
            QCOMPARE(server.countOf("GET", QStringLiteral("/red-blue.png")), 1);
            QCOMPARE(ImageWindow::pictureOf(w.images().first())->imageSize(), QSize(200, 100));
            QVERIFY(!ImageWindow::fallbackOf(w.images().first()));
            // Cropped: the middle of a 2:1 picture in a square, half red, half blue.
            const QImage frame = w.view.grabWindow();
            // The item's place in the window, so that the points below are measured from its own
            // corner and do not depend on padding.
            const QPoint origin = w.images().first()->mapToScene(QPointF(0, 0)).toPoint();
            // Filling 112 × 112 scales the 200 × 100 picture by 1.12 and shows its columns 50 to
            // 150, with the colours meeting at x 56. Point 20 falls on column 68, which is red,
            // and point 92 on column 132, which is blue.
            QCOMPARE(frame.pixelColor(origin + QPoint(20, 56)), QColor(Qt::red));
            QCOMPARE(frame.pixelColor(origin + QPoint(92, 56)), QColor(Qt::blue));
        }
        ImageWindow later;
        later.show({url});
        // Ready without waiting: the cache still holds the picture although the first window, with
        // both of its images, is gone.
        QCOMPARE(ImageWindow::pictureOf(later.images().first())->status(), NetworkImageItem::Status::Ready);
        QTest::qWait(100);
        QCOMPARE(server.countOf("GET", QStringLiteral("/red-blue.png")), 1);
    }

    // The placeholder shows while the reply is on its way; a failed or
    // undecodable reply shows the fallback, and is asked again next time
    // (failures are not kept).
    void placeholderWhileLoadingFallbackOnFailure()
    {
        NetworkImageCache::shared().clear();
        server.clearLog();
        ImageWindow w;
        // The tests below use these positions: 0 is held back, 1 gets a 404, 2 cannot be decoded
        // and 3 loads.
        w.show({server.baseUrl() + QStringLiteral("/slow.png"), server.baseUrl() + QStringLiteral("/missing.png"),
                server.baseUrl() + QStringLiteral("/not-a-picture.png"), server.baseUrl() + QStringLiteral("/red-blue.png")});
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        const QList<QQuickItem*> images = w.images();
        QCOMPARE(images.size(), 4);
        // Image 3 finishes while the reply for image 0 is still held, so one slow address does not
        // hold up the others.
        QTRY_COMPARE(ImageWindow::pictureOf(images.at(3))->status(), NetworkImageItem::Status::Ready);
        // Waits until the request has reached the server; from here on, image 0 is loading because
        // of the missing reply and not because it has yet to ask.
        QTRY_COMPARE(server.withheldCount(), 1);
        QCOMPARE(ImageWindow::pictureOf(images.at(0))->status(), NetworkImageItem::Status::Loading);
        QCOMPARE(ImageWindow::fallbackOf(images.at(0))->objectName(), QStringLiteral("loading"));
        QTRY_COMPARE(ImageWindow::pictureOf(images.at(1))->status(), NetworkImageItem::Status::Error);
        QTRY_COMPARE(ImageWindow::pictureOf(images.at(2))->status(), NetworkImageItem::Status::Error);
        for (QQuickItem* image : {images.at(1), images.at(2)}) {
            QVERIFY(ImageWindow::fallbackOf(image));
            QVERIFY(ImageWindow::fallbackOf(image)->objectName() != QStringLiteral("loading"));
        }
        // Taken before the held reply is released, while the loading, failed and finished images
        // are all on screen together. Without the variable the block is passed over and the rest
        // of the test still runs.
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty()) {
            for (const bool dark : {false, true}) {
                w.theme()->setMode(dark ? 2 : 1);
                QTest::qWait(400);
                w.view.grabWindow().save(QDir(dir).filePath(dark ? QStringLiteral("network-image-dark.png")
                                                                 : QStringLiteral("network-image-light.png")));
            }
            w.theme()->setMode(0);
        }
        server.releaseWithheld();
        QTRY_COMPARE(ImageWindow::pictureOf(images.at(0))->status(), NetworkImageItem::Status::Ready);
        QVERIFY(!ImageWindow::fallbackOf(images.at(0)));

        ImageWindow again;
        again.show({server.baseUrl() + QStringLiteral("/missing.png")});
        QTRY_COMPARE(ImageWindow::pictureOf(again.images().first())->status(), NetworkImageItem::Status::Error);
        // One request came from the first window and one from this one. The log is not cleared in
        // between, so a failure kept in the cache would leave the count at 1.
        QCOMPARE(server.countOf("GET", QStringLiteral("/missing.png")), 2);
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('\n')));
    }

    // Where each fill mode puts a 200×100 picture in a 100×100 item.
    void fillModesPlaceThePicture_data()
    {
        QTest::addColumn<NetworkImageItem::FillMode>("mode");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("source");
        QTest::newRow("stretch") << NetworkImageItem::FillMode::Stretch << QRectF(0, 0, 100, 100) << QRectF(0, 0, 200, 100);
        // Fit uses the smaller scale, 100 / 200 = 0.5. The picture becomes 100 × 50 and is centred
        // with (100 − 50) / 2 = 25 above it.
        QTest::newRow("fit") << NetworkImageItem::FillMode::PreserveAspectFit << QRectF(0, 25, 100, 50) << QRectF(0, 0, 200, 100);
        // Crop uses the larger scale, 100 / 100 = 1. The item then shows 100 of the 200 columns,
        // starting at (200 − 100) / 2 = 50.
        QTest::newRow("crop") << NetworkImageItem::FillMode::PreserveAspectCrop << QRectF(0, 0, 100, 100) << QRectF(50, 0, 100, 100);
    }
    void fillModesPlaceThePicture()
    {
        QFETCH(NetworkImageItem::FillMode, mode);
        QFETCH(QRectF, target);
        QFETCH(QRectF, source);
        // The item's size comes first and the picture's second. The placement is computed from
        // these values alone, so no window or server takes part.
        const auto placement = NetworkImageItem::place(QSizeF(100, 100), QSizeF(200, 100), mode);
        QCOMPARE(placement.target, target);
        QCOMPARE(placement.sourceRect, source);
    }

private:
    // Shared by all tests of the class: one server on one port, with the routes set up in
    // initTestCase. The temporary folder is deleted together with the test object, so local.png
    // exists for the whole run.
    FakeApiServer server;
    QTemporaryDir pictures;
    QString pictureFile;
};

QTEST_MAIN(NetworkImageTest)
#include "tst_network_image.moc"
