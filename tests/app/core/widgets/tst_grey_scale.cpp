// The grey-scale filter: the luminance of each pixel, and the filter item
// drawing its source in grey in the scene graph the test runs on (software
// offscreen, OpenGL under Xvfb with QT_QPA_PLATFORM=xcb).
#include "core/theme/app_theme_object.h"
#include "core/widgets/grey_scale.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

namespace {

// Both halves use the colour (10, 200, 30), the left one directly and the right one through the
// filter. The tile is invisible, so any colour at x 60 to 119 was drawn by the filter; without it
// the white background shows there.
const char* filterQml = R"(
import QtQuick
import Tavelin

Rectangle {
    width: 120
    height: 60
    color: "white"

    Rectangle {
        objectName: "plain"
        x: 0; y: 0; width: 60; height: 60
        color: "#0ac81e"
    }
    GreyScale {
        objectName: "filter"
        x: 60; y: 0; width: 60; height: 60
        source: tile
        Rectangle {
            id: tile
            width: 60; height: 60
            color: "#0ac81e"
            visible: false
        }
    }
}
)";

// The same emoji appears plain and filtered, next to a text in the theme's colour, so that the
// screenshot lets the two be compared by eye.
const char* shotQml = R"(
import QtQuick
import QtQuick.Controls.Material
import Tavelin

Rectangle {
    width: 440
    height: 160
    color: Theme.surface
    Row {
        anchors.centerIn: parent
        spacing: 32
        Text { text: "📖"; font.pixelSize: 64 }
        GreyScale {
            objectName: "filter"
            width: 80; height: 80
            opacity: 0.25
            source: emoji
            Text { id: emoji; text: "📖"; font.pixelSize: 64; visible: false }
        }
        Label { text: "Belum waktunya dibaca"; anchors.verticalCenter: parent.verticalCenter; color: Theme.onSurface }
    }
}
)";

// A window around one QML text. The item is created by hand and then given to the view, so the
// text needs no file of its own. If the QML fails to load, root stays null and the error is
// printed; a test must check root before it calls filter(), which uses it unchecked.
struct FilterView
{
    explicit FilterView(const char* qml)
    {
        // Set before the component is built, because the text's "import Tavelin" is resolved
        // through the engine's import paths.
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/harness/Filter.qml")));
        root = qobject_cast<QQuickItem*>(component.create());
        if (!root)
            qWarning() << component.errorString();
        view.setContent(QUrl(), nullptr, root);
        view.show();
    }

    GreyScaleItem* filter() const { return root->findChild<GreyScaleItem*>(QStringLiteral("filter")); }

    QQuickView view;
    QQuickItem* root = nullptr;
};

} // namespace

class GreyScaleTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before the first QML that imports Qt Quick Controls is loaded;
    // later calls have no effect.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Each colour becomes 0.2126 R + 0.7152 G + 0.0722 B; alpha stays, and a
    // translucent pixel keeps its (premultiplied) share of the grey.
    void pixelsBecomeTheirLuminance_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRgb>("grey");
        // The products are 54.2 for red, 182.4 for green and 18.4 for blue, each rounded to the
        // nearest whole number.
        QTest::newRow("red") << qRgb(255, 0, 0) << qRgb(54, 54, 54);
        QTest::newRow("green") << qRgb(0, 255, 0) << qRgb(182, 182, 182);
        QTest::newRow("blue") << qRgb(0, 0, 255) << qRgb(18, 18, 18);
        QTest::newRow("white") << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("mixed") << qRgb(10, 200, 30) << qRgb(147, 147, 147);
        // Premultiplying turns the red into 128 with alpha 128, and 0.2126 × 128 = 27.2. The
        // expected 27 is therefore a premultiplied value as well.
        QTest::newRow("translucent red") << qPremultiply(qRgba(255, 0, 0, 128)) << qRgba(27, 27, 27, 128);
        QTest::newRow("transparent") << qRgba(0, 0, 0, 0) << qRgba(0, 0, 0, 0);
    }
    void pixelsBecomeTheirLuminance()
    {
        QFETCH(QRgb, colour);
        QFETCH(QRgb, grey);
        QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
        // fill() with a QRgb writes the raw pixel value without converting it, so the rows must
        // already be premultiplied to suit this format.
        image.fill(colour);
        const QImage result = grey_scale::apply(image);
        QCOMPARE(result.size(), image.size());
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x)
                QCOMPARE(QString::number(result.pixel(x, y), 16), QString::number(grey, 16));
        }
    }

    // The filter shows its hidden source in grey where the source stands,
    // beside the same colour unfiltered.
    void filterDrawsItsSourceInGrey()
    {
        FilterView w(filterQml);
        QVERIFY(w.root);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.filter()->isReady());
        // A ready filter may reach the screen a frame later. The test grabs frames until the
        // middle of the right half, at x 90, is no longer the white background, for two seconds at
        // most.
        QTRY_VERIFY_WITH_TIMEOUT(qGray(w.view.grabWindow().pixel(90, 30)) != 255, 2000);
        const QImage frame = w.view.grabWindow();
        const QRgb plain = frame.pixel(30, 30);
        const QRgb filtered = frame.pixel(90, 30);
        // The mask removes the alpha. The number is printed without leading zeros, so #0ac81e
        // reads "ac81e".
        QCOMPARE(QString::number(plain & 0xffffff, 16), QStringLiteral("ac81e"));
        // 0.2126 × 10 + 0.7152 × 200 + 0.0722 × 30 = 147.3
        QCOMPARE(qRed(filtered), 147);
        QCOMPARE(qGreen(filtered), 147);
        QCOMPARE(qBlue(filtered), 147);
    }

    // A page of the filter over an emoji, in both themes, when
    // TAVELIN_SHOT_DIR names a folder.
    void screenshot_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("grey-scale-light") << false;
        QTest::newRow("grey-scale-dark") << true;
    }
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TAVELIN_SHOT_DIR is not set");
        QFETCH(bool, dark);
        FilterView w(shotQml);
        QVERIFY(w.root);
        auto* theme = w.view.engine()->singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
        // Mode 2 is used for the dark row and mode 1 for the light one.
        theme->setMode(dark ? 2 : 1);
        QVERIFY(QTest::qWaitForWindowExposed(&w.view));
        QTRY_VERIFY(w.filter()->isReady());
        QTest::qWait(300);
        // The row's tag becomes the file name, for example grey-scale-dark.png, so tags must stay
        // unique and fit for a file name.
        QVERIFY(w.view.grabWindow().save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png")));
        theme->setMode(0);
    }
};

QTEST_MAIN(GreyScaleTest)
#include "tst_grey_scale.moc"
