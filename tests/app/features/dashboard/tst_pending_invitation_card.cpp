// The invitation card on the fake clock: the countdown of the last two
// hours, its end, and the texts it shows of a record.
#include "features/dashboard/presentation/widgets/pending_invitation_card.h"

#include "fakes.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The expiry is built from the fake clock's own now, so the time left is exact and does not depend
// on the machine's clock. It is written in UTC with milliseconds, so neither a time zone nor
// rounding can shift a boundary such as exactly 2h.
QVariantMap invitationExpiringIn(const FakeClock& clock, std::chrono::milliseconds left)
{
    return {{QStringLiteral("invite_id"), 1},
            {QStringLiteral("invited_by_name"), QStringLiteral("Budi Santoso")},
            {QStringLiteral("group_name"), QStringLiteral("Grup Baca Pagi")},
            {QStringLiteral("expires_at"), clock.now().addMSecs(left.count()).toUTC().toString(Qt::ISODateWithMs)}};
}

} // namespace

// The tests that build a card hand it the same FakeClock for both of its first two arguments, so
// the time it reads and the timer it runs move together when a test calls advance(). Qt Test calls
// a slot ending in _data first and then runs its partner once for each row.
class PendingInvitationCardTest : public QObject
{
    Q_OBJECT
private slots:
    // 1h 59min 59s is one second inside the two-hour window, the longest whole-second countdown
    // that should start by itself.
    void countsDownTheLastTwoHoursEachSecond()
    {
        FakeClock clock;
        PendingInvitationCardState card(clock, clock, invitationExpiringIn(clock, 1h + 59min + 59s));
        QVERIFY(card.isExpiringSoon());
        QCOMPARE(card.timeLeftText(), QStringLiteral("01:59:59"));
        QVERIFY(card.timerRunning());
        // The spy is attached after construction, so it counts ticks alone: one for the first
        // second and three for the next three, 4 in all. A single jump of three seconds with one
        // signal would give 2 and fail.
        QSignalSpy redrawn(&card, &PendingInvitationCardState::timeLeftChanged);
        clock.advance(1s);
        QCOMPARE(card.timeLeftText(), QStringLiteral("01:59:58"));
        clock.advance(3s);
        QCOMPARE(card.timeLeftText(), QStringLiteral("01:59:55"));
        QCOMPARE(redrawn.count(), 4);
    }

    // The window excludes its upper end: with exactly 2h left there is no countdown, and no timer
    // is registered on the clock either.
    void twoHoursOrMoreShowNoCountdownForGood()
    {
        FakeClock clock;
        PendingInvitationCardState card(clock, clock, invitationExpiringIn(clock, 2h));
        QVERIFY(!card.isExpiringSoon());
        QVERIFY(!card.timerRunning());
        QCOMPARE(clock.activeTimerCount(), 0);
        // By now 1h 50min remain, which would count as expiring soon if the card looked again. It
        // must not, because the decision is made when the record is read.
        clock.advance(10min);  // no timer: nothing is evaluated again
        QVERIFY(!card.isExpiringSoon());
    }

    // Zero still belongs to the countdown. From 2s left, two ticks reach 00:00:00 with the timer
    // running, and the third tick, at one second past the expiry, ends the countdown and stops the
    // timer.
    void theLastValueIsZeroThenTheCountdownEndsAndTheTimerStops()
    {
        FakeClock clock;
        PendingInvitationCardState card(clock, clock, invitationExpiringIn(clock, 2s));
        clock.advance(2s);
        QCOMPARE(card.timeLeftText(), QStringLiteral("00:00:00"));
        QVERIFY(card.isExpiringSoon());
        QVERIFY(card.timerRunning());
        clock.advance(1s);
        QVERIFY(!card.isExpiringSoon());
        QVERIFY(!card.timerRunning());
        // The clock's own count confirms that the timer is really gone, beyond what the card
        // reports about itself.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // The default QVariant stands for a missing key, while the nullptr row puts a key with a null
    // value into the record. The card has to treat both like text that is no date.
    void anAbsentOrUnreadableExpiryRunsOutAtOnce_data()
    {
        QTest::addColumn<QVariant>("expiresAt");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("null") << QVariant::fromValue(nullptr);
        QTest::newRow("not a date-time") << QVariant(QStringLiteral("besok sore"));
    }
    void anAbsentOrUnreadableExpiryRunsOutAtOnce()
    {
        QFETCH(QVariant, expiresAt);
        FakeClock clock;
        QVariantMap invitation{{QStringLiteral("group_name"), QStringLiteral("Grup")}};
        // Only the default-constructed QVariant is invalid, so the "absent" row leaves the key out
        // and the null row still inserts it.
        if (expiresAt.isValid())
            invitation.insert(QStringLiteral("expires_at"), expiresAt);
        PendingInvitationCardState card(clock, clock, invitation);
        // Without a usable expiry the card starts at zero, inside the window, and one tick ends
        // it, just as a real countdown ends after its last value.
        QCOMPARE(card.timeLeftText(), QStringLiteral("00:00:00"));
        clock.advance(1s);
        QVERIFY(!card.isExpiringSoon());
        QVERIFY(!card.timerRunning());
    }

    // The home page's cards keep their places: a card handed another record
    // takes that record's expiry, and a stopped card ticks no more.
    void anotherRecordIsReadAgain()
    {
        FakeClock clock;
        // Five hours is outside the window, so no timer runs yet and the next record has to start
        // one itself.
        PendingInvitationCardState card(clock, clock, invitationExpiringIn(clock, 5h));
        QVERIFY(!card.isExpiringSoon());
        QVariantMap other = invitationExpiringIn(clock, 30min);
        other.insert(QStringLiteral("invited_by_name"), QStringLiteral("Sari"));
        card.setInvitation(other);
        QCOMPARE(card.inviterName(), QStringLiteral("Sari"));
        QCOMPARE(card.timeLeftText(), QStringLiteral("00:30:00"));
        QVERIFY(card.timerRunning());
        // Going from 30min to 3h leaves the window again, so setInvitation must also stop a timer
        // that the previous record started.
        card.setInvitation(invitationExpiringIn(clock, 3h));
        QVERIFY(!card.isExpiringSoon());
        QVERIFY(!card.timerRunning());

        // Ten minutes restarts the countdown, so that stop() has a running timer to end.
        card.setInvitation(invitationExpiringIn(clock, 10min));
        card.stop();
        QCOMPARE(clock.activeTimerCount(), 0);
        // The text is taken after stop(). Five more seconds would turn 00:10:00 into 00:09:55 if
        // the card still ticked.
        const QString shown = card.timeLeftText();
        clock.advance(5s);
        QCOMPARE(card.timeLeftText(), shown);
    }

    // Durations are cut down to whole seconds, so 999 ms reads as zero, and negative ones are held
    // at zero. Hours are the total, not a time of day: 26 hours give 26:00:00 and not 02:00:00.
    void durations_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-1) << QStringLiteral("00:00:00");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00:00");
        QTest::newRow("part of a second") << qint64(999) << QStringLiteral("00:00:00");
        QTest::newRow("1:05:09") << qint64((3600 + 5 * 60 + 9) * 1000) << QStringLiteral("01:05:09");
        QTest::newRow("1:59:59") << qint64(7199 * 1000) << QStringLiteral("01:59:59");
        QTest::newRow("hours not wrapped") << qint64(26 * 3600 * 1000LL) << QStringLiteral("26:00:00");
    }
    void durations()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(pending_invitation_card::formatDuration(std::chrono::milliseconds(milliseconds)), text);
    }

    // The initials are the upper-cased first letters of the first two words, and a run of spaces
    // counts as one gap. A name of spaces only gives TVL, but a missing or null name gives PT,
    // which matches the fallback name Pengguna TVL.
    void inviterInitials_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two spaces between two words") << QVariant(QStringLiteral("budi  santoso")) << QStringLiteral("BS");
        QTest::newRow("spaces only") << QVariant(QStringLiteral("   ")) << QStringLiteral("TVL");
        QTest::newRow("one word") << QVariant(QStringLiteral("sari")) << QStringLiteral("S");
        QTest::newRow("three words") << QVariant(QStringLiteral("Ani Budi Citra")) << QStringLiteral("AB");
        QTest::newRow("absent") << QVariant() << QStringLiteral("PT");
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QStringLiteral("PT");
    }
    void inviterInitials()
    {
        QFETCH(QVariant, name);
        QFETCH(QString, initials);
        QVariantMap invitation;
        if (name.isValid())
            invitation.insert(QStringLiteral("invited_by_name"), name);
        QCOMPARE(pending_invitation_card::initialsOf(invitation), initials);
    }

    // The fallback names apply to null and to missing values alike, and the "none given" row holds
    // one of each. A full https address is passed on as the picture, whereas a bare storage path
    // gives an empty source.
    void textsAndPicture_data()
    {
        QTest::addColumn<QVariantMap>("invitation");
        QTest::addColumn<QString>("inviter");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("picture");
        QTest::newRow("all given") << QVariantMap{{QStringLiteral("invited_by_name"), QStringLiteral("Budi")},
                                                  {QStringLiteral("group_name"), QStringLiteral("Pemuda")},
                                                  {QStringLiteral("invited_by_profile_picture"),
                                                   QStringLiteral("https://cdn.example/budi.jpg")}}
                                   << QStringLiteral("Budi") << QStringLiteral("Pemuda")
                                   << QStringLiteral("https://cdn.example/budi.jpg");
        QTest::newRow("none given") << QVariantMap{{QStringLiteral("invited_by_name"), QVariant::fromValue(nullptr)}}
                                    << QStringLiteral("Pengguna TVL") << QStringLiteral("Grup TVL") << QString();
        QTest::newRow("bare storage path") << QVariantMap{{QStringLiteral("invited_by_profile_picture"),
                                                           QStringLiteral("profile/budi.jpg")}}
                                           << QStringLiteral("Pengguna TVL") << QStringLiteral("Grup TVL") << QString();
    }
    void textsAndPicture()
    {
        QFETCH(QVariantMap, invitation);
        QFETCH(QString, inviter);
        QFETCH(QString, group);
        QFETCH(QString, picture);
        FakeClock clock;
        PendingInvitationCardState card(clock, clock, invitation);
        QCOMPARE(card.inviterName(), inviter);
        QCOMPARE(card.groupName(), group);
        QCOMPARE(card.pictureSource(), picture);
    }
};

// The guiless main runs on a QCoreApplication, so a test added here must not need windows or
// fonts. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_GUILESS_MAIN(PendingInvitationCardTest)
#include "tst_pending_invitation_card.moc"
