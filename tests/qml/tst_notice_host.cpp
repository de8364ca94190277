// The window's notice host: no bar exists before the first notice; a notice
// shows at the bottom, full width or floating (at most 640 wide, 16 from the
// edges); once hidden the bar stays built and shows the next notice.
#include "main/app_root.h"
#include "qml_window.h"
#include "test_platform.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {
// QML names a type's meta-object after its file plus a generated suffix, so the match is on the
// prefix. The search is recursive, so the bar is found however deep it sits, and null means that
// no bar has been built.
QQuickItem* noticeBar(QQuickItem* host)
{
    for (auto* item : host->findChildren<QQuickItem*>()) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("NoticeBar")))
            return item;
    }
    return nullptr;
}
} // namespace

class NoticeHostTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void barIsBuiltOnTheFirstNoticeAndKept_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<qreal>("barWidth");
        QTest::addColumn<qreal>("bottomGap");
        // The floating widths follow from the window: 420 less 16 on each side leaves 388, while
        // 900 less 32 is 868 and is cut to the cap of 640.
        QTest::newRow("full width") << 900 << false << 900.0 << 0.0;
        QTest::newRow("floating, narrow window") << 420 << true << 388.0 << 16.0;
        QTest::newRow("floating, wide window") << 900 << true << 640.0 << 16.0;
    }

    void barIsBuiltOnTheFirstNoticeAndKept()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, floating);
        QFETCH(qreal, barWidth);
        QFETCH(qreal, bottomGap);

        TestPlatform platform;
        AppRoot app(platform.services);
        QmlTextWindow shown(&app);
        QQuickItem* host = shown.load("import Tavelin\nNoticeHost {}", QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/NoticeHostTest.qml")),
                                      {{QStringLiteral("noticeArea"), QVariant::fromValue(static_cast<QObject*>(app.notices()))}},
                                      QSize(windowWidth, 600));
        QVERIFY2(host, qPrintable(shown.warnings.join('\n')));
        QVERIFY(!noticeBar(host));

        Notice notice{.text = QStringLiteral("Tersimpan"), .floating = floating};
        app.notices()->show(notice);
        QQuickItem* bar = noticeBar(host);
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), barWidth);
        // The rectangle is mapped into the host's coordinates, so the checks hold whichever item
        // is the bar's direct parent. A bar of 640 in a window of 900 must run from 130 to 770,
        // with its centre at 450.
        const QRectF onHost = bar->mapRectToItem(host, QRectF(0, 0, bar->width(), bar->height()));
        QCOMPARE(onHost.center().x(), windowWidth / 2.0);
        QCOMPARE(host->height() - onHost.bottom(), bottomGap);

        app.notices()->hideCurrent();
        // The old pointer is read again after the hide, which relies on the bar being hidden and
        // not destroyed.
        QVERIFY(!bar->isVisible());
        notice.text = QStringLiteral("Terkirim");
        app.notices()->show(notice);
        QCOMPARE(noticeBar(host), bar);
        QVERIFY(bar->isVisible());

        // Checked last, so that warnings from showing, hiding and showing again count as well as
        // those from loading.
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
    }
};

QTEST_MAIN(NoticeHostTest)
#include "tst_notice_host.moc"
