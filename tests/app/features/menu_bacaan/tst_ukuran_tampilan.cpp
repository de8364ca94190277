// The card size: what a stored preference gives once it has been read (only
// 0, 1 and 2 count), a choice published at once and stored as its index,
// the card measures of each size on a narrow and a tablet-sized window, and
// the reading-menu page following a choice made on the settings page.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/menu_bacaan/data/ukuran_tampilan.h"
#include "features/menu_bacaan/presentation/screens/menu_bacaan_page.h"
#include "features/menu_bacaan/presentation/screens/pengaturan_tampilan_page.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The first two tests run the notifier against an in-memory preference store, the metrics table
// checks a plain function, and the last test joins two page states through one session container.
// The notifier reads its preference in a queued call, so a test has to run the event loop before
// it can expect anything but the default. The numbers 0, 1 and 2 serve as enum values, stored
// values and arguments of choose() alike, so reordering the enum would change what existing
// preferences mean.
class UkuranTampilanTest : public QObject
{
    Q_OBJECT
private slots:
    void storedSizeIsReadAfterStart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing stored") << QVariant() << 0;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("1") << QVariant(1) << 1;
        QTest::newRow("2") << QVariant(2) << 2;
        QTest::newRow("3") << QVariant(3) << 0;
        QTest::newRow("-1") << QVariant(-1) << 0;
        QTest::newRow("text") << QVariant(QStringLiteral("besar")) << 0;
    }

    void storedSizeIsReadAfterStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, size);
        MemoryPreferenceStore preferences;
        // The "nothing stored" row carries an invalid QVariant, so the key stays out of the store
        // altogether instead of holding an empty value.
        if (stored.isValid())
            preferences.values.insert(ukuran_tampilan::preferenceKey, stored);
        UkuranTampilanNotifier notifier(&preferences);
        // Attached before the event loop runs, so that it catches the change made by the queued
        // read.
        QSignalSpy changed(&notifier, &UkuranTampilanNotifier::stateChanged);
        // At once the default; the stored size after the queued read.
        QCOMPARE(notifier.state(), UkuranTampilan::kecil);
        QCoreApplication::processEvents();
        QCOMPARE(int(notifier.state()), size);
        // A signal is due only when the state really moves: a stored 2 gives one, while a stored 3
        // ends at the default and gives none.
        QCOMPARE(changed.size(), size == 0 ? 0 : 1);
    }

    void aChoiceIsPublishedAtOnceAndStored()
    {
        MemoryPreferenceStore preferences;
        {
            UkuranTampilanNotifier notifier(&preferences);
            // Lets the initial read finish first, so the spy below counts nothing but the choice.
            QCoreApplication::processEvents();
            QSignalSpy changed(&notifier, &UkuranTampilanNotifier::stateChanged);
            // The task is held back here: state and signal must already be right before it has
            // been run to its end, and only the stored value is checked after that.
            auto choosing = notifier.setUkuran(UkuranTampilan::besar);
            QCOMPARE(notifier.state(), UkuranTampilan::besar);
            QCOMPARE(changed.size(), 1);
            runTask(std::move(choosing));
            QCOMPARE(preferences.values.value(ukuran_tampilan::preferenceKey), QVariant(2));
        }
        // The next run starts small and switches once the preference is read.
        UkuranTampilanNotifier next(&preferences);
        // The first notifier is gone with its scope, so the size can reach this one only through
        // the store.
        QCOMPARE(next.state(), UkuranTampilan::kecil);
        QTRY_COMPARE(next.state(), UkuranTampilan::besar);
    }

    void metrics_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("tablet");
        // horizontal, vertical, text, emoji, handle, mark, label, gap
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("kecil") << 0 << false << QList<int>{12, 8, 14, 20, 20, 22, 11, 16};
        QTest::newRow("sedang") << 1 << false << QList<int>{16, 12, 16, 22, 24, 26, 12, 16};
        QTest::newRow("besar") << 2 << false << QList<int>{20, 16, 18, 24, 28, 30, 13, 16};
        QTest::newRow("kecil, tablet") << 0 << true << QList<int>{12, 8, 14, 20, 20, 22, 11, 14};
        // A tablet changes only the vertical padding and the gap: here 12 becomes 10 and 16
        // becomes 14. The small size keeps its vertical padding of 8, so only its gap shrinks.
        QTest::newRow("sedang, tablet") << 1 << true << QList<int>{16, 10, 16, 22, 24, 26, 12, 14};
        QTest::newRow("besar, tablet") << 2 << true << QList<int>{20, 10, 18, 24, 28, 30, 13, 14};
    }

    void metrics()
    {
        QFETCH(int, size);
        QFETCH(bool, tablet);
        QFETCH(QList<int>, expected);
        const CardMetrics m = ukuran_tampilan::metricsFor(UkuranTampilan(size), tablet);
        QCOMPARE((QList<int>{m.horizontalPadding, m.verticalPadding, m.textSize, m.emojiSize, m.handleSize,
                             m.prologueMarkSize, m.dayLabelSize, m.cardGap}),
                 expected);
    }

    void theMenuPageFollowsTheSettingsPage()
    {
        SessionFixture session;
        // Registered before the page state exists, so a request for the readings is answered with
        // an empty list.
        session.server.onJson("GET", "/api/v1/admin/menu-readings", 200, QJsonObject{{"data", QJsonArray{}}});
        auto& navigator = session.platform.navigator;
        const PageId menuId = navigator.startWith(Route(routes::menuBacaan));
        MenuBacaanPageState menu(session.container(), navigator, session.platform.notices);
        menu.setPageId(menuId);
        // Queued start-up work has to be over before the spy is attached, or it could be counted
        // as a redraw.
        QCoreApplication::processEvents();
        QSignalSpy redraws(&menu, &MenuBacaanPageState::ukuranChanged);
        // Both pages get the same container, which is the only link between them in this test.
        PengaturanTampilanPageState settings(session.container(), navigator, session.platform.notices);
        QCOMPARE(settings.ukuran(), 0);
        QCOMPARE(settings.options().size(), 3);
        QCOMPARE(settings.options().at(0).toMap().value("label"), QVariant("Kecil (Default)"));
        // No event loop runs from here to the end, so the other page and the store must both have
        // the new size by the time choose() returns.
        settings.choose(2);
        QCOMPARE(settings.ukuran(), 2);
        QCOMPARE(menu.ukuran(), 2);
        QCOMPARE(redraws.size(), 1);
        // The window width picks the column of the table above: for the large size 900 counts as a
        // tablet and gives 10, 500 is narrow and gives 16.
        QCOMPARE(menu.metricsFor(menu.ukuran(), 900).verticalPadding, 10);
        QCOMPARE(menu.metricsFor(menu.ukuran(), 500).verticalPadding, 16);
        // The key is spelled out instead of taken from the constant, so renaming it, which would
        // lose stored choices, fails here.
        QCOMPARE(session.platform.preferences->values.value("ukuran_tampilan_pref"), QVariant(2));
        // There are three options, so 7 names no size; it is ignored and the earlier choice stays.
        settings.choose(7);
        QCOMPARE(menu.ukuran(), 2);
    }
};

QTEST_MAIN(UkuranTampilanTest)
#include "tst_ukuran_tampilan.moc"
