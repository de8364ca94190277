// The root notice area: one notice at a time, 4 s unless told otherwise,
// a newer notice shows at once in place of the current one, hideCurrent and
// the action end a notice.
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

    void aNewerNoticeReplacesTheShowingOneAtOnce()
    {
        // A success notice is up; the user presses again and gets an error:
        // the error shows now, not after the first has run out (and not
        // later on whatever page the user has moved on to).
        FakeClock clock;
        QmlNoticeArea area(clock);
        QSignalSpy changed(&area, &QmlNoticeArea::currentChanged);
        Notice first;
        first.text = QStringLiteral("Kode OTP berhasil dikirim ke nomor WhatsApp Anda.");
        first.backgroundColor = QColor(Qt::darkGreen);
        Notice second;
        second.text = QStringLiteral("Masukkan 4 digit kode OTP.");
        second.duration = 2s;
        area.show(first);
        clock.advance(3s);
        area.show(second);
        QCOMPARE(area.text(), QStringLiteral("Masukkan 4 digit kode OTP."));
        QVERIFY(!area.hasBackgroundColor());  // nothing of the first one stays
        QCOMPARE(changed.count(), 2);

        clock.advance(1s);  // the first one's time ends here: no effect on the second
        QVERIFY(area.showing());
        clock.advance(1s);  // the second keeps its own duration
        QVERIFY(!area.showing());
        clock.advance(10s);  // nothing was waiting behind it
        QVERIFY(!area.showing());
        QCOMPARE(changed.count(), 3);
    }

    void hideCurrentThenShowShowsOnlyTheNewOne()
    {
        // The session-expiry path: whatever was up goes, the expiry notice shows.
        FakeClock clock;
        QmlNoticeArea area(clock);
        Notice stale;
        stale.text = QStringLiteral("Error: Gagal mengambil daftar grup.");
        area.show(stale);
        area.show(stale);
        area.hideCurrent();
        QVERIFY(!area.showing());
        area.hideCurrent();  // nothing showing: nothing happens
        QVERIFY(!area.showing());
        Notice expiry;
        expiry.text = QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali.");
        area.show(expiry);
        QCOMPARE(area.text(), expiry.text);
        clock.advance(4s);
        QVERIFY(!area.showing());  // and no older one comes back after it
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
