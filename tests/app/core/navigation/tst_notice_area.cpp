// The root notice area: one notice at a time, 4 s unless told otherwise,
// later notices wait, hideCurrent and the action end a notice.
#include "core/navigation/qml_notice_area.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class NoticeAreaTest : public QObject
{
    Q_OBJECT
private slots:
    void aNoticeShowsForFourSecondsByDefault()
    {
        FakeClock clock;
        QmlNoticeArea area(clock);
        Notice notice;
        notice.text = QStringLiteral("Tersimpan");
        area.show(notice);
        QVERIFY(area.showing());
        QCOMPARE(area.text(), QStringLiteral("Tersimpan"));
        QVERIFY(!area.hasBackgroundColor());
        QVERIFY(!area.hasTextColor());
        QVERIFY(!area.floating());
        QVERIFY(!area.bold());
        clock.advance(3999ms);
        QVERIFY(area.showing());
        clock.advance(1ms);
        QVERIFY(!area.showing());
    }

    void itsLookIsExposedAsGiven()
    {
        FakeClock clock;
        QmlNoticeArea area(clock);
        Notice notice;
        notice.text = QStringLiteral("Sesi Anda telah berakhir.");
        notice.backgroundColor = QColor::fromRgba(0xFFBF360C);
        notice.textColor = Qt::white;
        notice.floating = true;
        notice.bold = true;
        notice.cornerRadius = 8;
        notice.duration = 10s;
        area.show(notice);
        QCOMPARE(area.backgroundColor(), QColor::fromRgba(0xFFBF360C));
        QCOMPARE(area.textColor(), QColor(Qt::white));
        QVERIFY(area.floating() && area.bold());
        QCOMPARE(area.cornerRadius(), 8.0);
        clock.advance(9s);
        QVERIFY(area.showing());
        clock.advance(1s);
        QVERIFY(!area.showing());
    }

    void laterNoticesWaitAndHideCurrentMovesOn()
    {
        FakeClock clock;
        QmlNoticeArea area(clock);
        Notice first;
        first.text = QStringLiteral("satu");
        Notice second;
        second.text = QStringLiteral("dua");
        second.duration = 1s;
        area.show(first);
        area.show(second);
        QCOMPARE(area.text(), QStringLiteral("satu"));
        QCOMPARE(area.waiting(), 1);

        area.hideCurrent();
        QCOMPARE(area.text(), QStringLiteral("dua"));
        clock.advance(1s);  // the second keeps its own duration
        QVERIFY(!area.showing());
        area.hideCurrent();  // nothing showing: nothing happens
        QVERIFY(!area.showing());
    }

    void theActionRunsAndEndsTheNotice()
    {
        FakeClock clock;
        QmlNoticeArea area(clock);
        int pressed = 0;
        Notice notice;
        notice.text = QStringLiteral("Pesan terhapus");
        notice.action = NoticeAction{QStringLiteral("Urungkan"), [&pressed] { ++pressed; }};
        area.show(notice);
        QCOMPARE(area.actionLabel(), QStringLiteral("Urungkan"));
        area.triggerAction();
        QCOMPARE(pressed, 1);
        QVERIFY(!area.showing());
        area.triggerAction();
        QCOMPARE(pressed, 1);
    }
};

QTEST_MAIN(NoticeAreaTest)
#include "tst_notice_area.moc"
