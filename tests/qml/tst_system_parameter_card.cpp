// A system parameter's switch offscreen: it shows the stored value only. A
// tap asks for the opposite of the stored value and leaves the switch where
// it was, so after a refused save a second tap asks the same again and the
// switch still shows what is stored; it moves when the stored value does.
#include "qml_window.h"
#include "main/app_root.h"
#include "test_platform.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

class SystemParameterCardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void theSwitchShowsTheStoredValueOnly()
    {
        TestPlatform platform;
        AppRoot app(platform.services);
        QmlTextWindow view(&app);
        QQuickItem* card = view.load(R"qml(
import QtQuick
import Tavelin

SystemParameterCard {
    property int requests: 0
    index: 3
    label: "Mode pemeliharaan"
    isBoolean: true
    isOn: false
    description: "Menutup aplikasi untuk anggota"
    onEditRequested: index => requests++
}
)qml",
                                     QUrl(QStringLiteral("qrc:/test/Card.qml")), {}, QSize(420, 160));
        QVERIFY2(card, qPrintable(view.warnings.join('\n')));
        QQuickItem* toggle = qml_items::findByName(card, QStringLiteral("parameterSwitch"));
        QVERIFY(toggle);
        const QPoint centre = toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint();

        for (int tap = 1; tap <= 2; ++tap) {
            QTest::mouseClick(&view.window, Qt::LeftButton, {}, centre);
            QTRY_COMPARE(card->property("requests").toInt(), tap);
            QVERIFY(!toggle->property("checked").toBool());
        }
        toggle->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Space);
        QTRY_COMPARE(card->property("requests").toInt(), 3);
        QVERIFY(!toggle->property("checked").toBool());

        card->setProperty("isOn", true);
        QVERIFY(toggle->property("checked").toBool());
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
    }
};

QTEST_MAIN(SystemParameterCardTest)
#include "tst_system_parameter_card.moc"
