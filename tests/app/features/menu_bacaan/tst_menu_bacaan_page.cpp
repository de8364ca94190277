// The reading-menu page: loading (200 with and without data, another 2xx, a
// refused status), reordering with its confirmation, save and rollbacks, the
// icon change with its rollback, an icon save pending across a rolled-back
// reorder, the card menu and a page closed while a call runs.
#include "menu_bacaan_test_support.h"

#include "core/navigation/themed_notices.h"
#include "features/group/presentation/utils/reading_day_emoji.h"

using namespace menu_bacaan_test;

// The tests rely on how index, id and day line up in the default list: card 0 is id 11 on day 1,
// card 1 is id 12 on day 2, card 2 is id 13 on day 3. Only card 1 has an icon of its own, 🐑, and
// it has a prologue. A reply is registered on the fake server before the action that calls it.
class MenuBacaanPageTest : public QObject
{
    Q_OBJECT
private slots:
    void loads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("error");
        QTest::newRow("200 with data") << 200 << QJsonValue(QJsonObject{{"data", threeDays()}}) << 3 << QString();
        QTest::newRow("200 without data") << 200 << QJsonValue(QJsonObject{{"meta", QJsonObject{}}}) << 0 << QString();
        // Only 200 counts as a load. Another success status such as 204 leaves no cards and shows
        // its number in the error.
        QTest::newRow("204 is a failed load") << 204 << QJsonValue(QJsonObject{}) << 0
                                              << QStringLiteral("Gagal memuat data: 204");
        QTest::newRow("404 fails the call") << 404 << QJsonValue(QJsonObject{{"message", "x"}}) << 0
                                            << QStringLiteral("Terjadi kesalahan: ");
    }

    void loads()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(int, cards);
        QFETCH(QString, error);
        // The checks below read the state without waiting, so the load must be over when this
        // constructor returns.
        MenuScreen screen(status, body);
        QCOMPARE(screen.state->items()->count(), cards);
        QCOMPARE(screen.state->isEmpty(), cards == 0);
        // An expected text that ends with a space is only a beginning, here "Terjadi kesalahan: ".
        // The error must start with it and go on with some detail; other texts are compared whole.
        if (error.endsWith(u' '))
            QVERIFY2(screen.state->error().startsWith(error) && screen.state->error().size() > error.size(),
                     qPrintable(screen.state->error()));
        else
            QCOMPARE(screen.state->error(), error);
        const RecordedRequest request = screen.session.server.requestsTo(listPath).first();
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        // A 401 is an ordinary failure here.
        QVERIFY(!screen.session.sessionCleared());
    }

    void cardsShowTheRecords()
    {
        MenuScreen screen;
        const auto& cards = screen.state->cards();
        QCOMPARE(cards.at(0).dayLabel, QStringLiteral("Hari ke-1"));
        // Without an icon of its own, a card shows the default emoji of its day, here day 1.
        QCOMPARE(cards.at(0).emoji, reading_day_emoji::readingDayEmoji(1));
        QCOMPARE(cards.at(0).prologueLabel, QStringLiteral("Tambah Prolog"));
        QCOMPARE(cards.at(1).emoji, QStringLiteral("🐑"));
        QVERIFY(cards.at(1).hasPrologue);
        QCOMPARE(cards.at(1).prologueLabel, QStringLiteral("Ubah Prolog"));
        QCOMPARE(cards.at(2).menuText, QString());
        QCOMPARE(cards.at(2).emoji, reading_day_emoji::readingDayEmoji(3));
    }

    void droppingOnItsOwnPlaceDoesNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("same index") << 1 << 1;
        // The target is a gap counted while the card is still in the list. For card 1, gap 1 is
        // just above it and gap 2 just below it, so both leave it where it is.
        QTest::newRow("just below itself") << 1 << 2;
        // Three cards have the gaps 0 to 3, so 7 is refused and not brought down to the last gap.
        QTest::newRow("outside the list") << 0 << 7;
    }

    void droppingOnItsOwnPlaceDoesNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        MenuScreen screen;
        screen.state->moveCard(from, to);
        // Gives a question opened by mistake time to appear before the test looks for it.
        QTest::qWait(20);
        QVERIFY(!screen.state->confirm()->isOpen());
        QCOMPARE(screen.idsInOrder(), (QList<qint64>{11, 12, 13}));
        QCOMPARE(screen.session.server.countOf("POST", reorderPath), 0);
    }

    void firstDayToTheEndIsConfirmedAndSaved()
    {
        MenuScreen screen;
        screen.session.server.onJson("POST", reorderPath, 200, QJsonObject{});
        // Gap 3 lies after the last card. Once card 0 is taken out it ends at index 2, which is
        // why the question names day 3 and not day 4.
        screen.state->moveCard(0, 3);
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        QCOMPARE(screen.state->confirm()->title(), QStringLiteral("Konfirmasi Pindah"));
        QCOMPARE(screen.state->confirm()->text(),
                 QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-1 ke Hari ke-3?"));
        QCOMPARE(screen.state->confirm()->confirmLabel(), QStringLiteral("Ya, Pindahkan"));
        QCOMPARE(screen.state->confirm()->cancelLabel(), QStringLiteral("Batal"));
        // Shown at once: the records move, the days stay with the positions.
        QCOMPARE(screen.idsInOrder(), (QList<qint64>{12, 13, 11}));
        // Each record takes the day of its new position: 12 goes from day 2 to 1, 13 from 3 to 2,
        // and 11 from 1 to 3.
        QCOMPARE(screen.daysInOrder(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(screen.state->cards().at(2).dayLabel, QStringLiteral("Hari ke-3"));

        // The order is already shown, but nothing is sent to the server before this answer.
        screen.state->confirm()->answer(true);
        QTRY_COMPARE(screen.session.server.countOf("POST", reorderPath), 1);
        QTRY_VERIFY(!screen.state->isLoading());
        // The whole list is sent, each id with its new day, and not just the card that was
        // dragged.
        const QJsonArray sent = screen.session.server.requestsTo(reorderPath).first().json()["readings"].toArray();
        QCOMPARE(sent, (QJsonArray{QJsonObject{{"id", 12}, {"day", 1}}, QJsonObject{{"id", 13}, {"day", 2}},
                                   QJsonObject{{"id", 11}, {"day", 3}}}));
        QCOMPARE(screen.session.platform.notices.texts(),
                 QStringList{QStringLiteral("Berhasil menyimpan perubahan urutan ke database")});
        const ThemeData theme = themed_notices::currentTheme(screen.session.container());
        // value_or() turns a colour that was not set into an invalid QColor, so a missing colour
        // fails the comparison and no empty optional is read.
        QCOMPARE(screen.session.platform.notices.shown.front().backgroundColor.value_or(QColor()), theme.brand.brand);
        QCOMPARE(screen.session.platform.notices.shown.front().textColor.value_or(QColor()), theme.brand.onBrand);
        QCOMPARE(screen.idsInOrder(), (QList<qint64>{12, 13, 11}));
        // Only the first load is counted: a saved order stays as shown and is not fetched again.
        QCOMPARE(screen.session.server.countOf("GET", listPath), 1);
    }

    void aMoveThatIsNotSavedRestoresOrderAndDays_data()
    {
        // Status 0 stands for a row that must send nothing. For it no reply is registered, and
        // zero requests are expected at the end.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("Batal") << "no" << 0 << QString();
        QTest::newRow("dialog closed by a newer question") << "superseded" << 0 << QString();
        // The reorder also accepts only 200, so a 204 is rolled back and reported with its number.
        QTest::newRow("204") << "yes" << 204 << QStringLiteral("Gagal menyimpan perubahan: 204");
        QTest::newRow("failure") << "yes" << 500 << QStringLiteral("Terjadi kesalahan saat menyimpan: ");
    }

    void aMoveThatIsNotSavedRestoresOrderAndDays()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, notice);
        MenuScreen screen;
        // A copy of the complete records taken before the move, so the last comparison covers
        // every field and not only ids and days.
        const QList<QVariantMap> before = screen.state->readings();
        if (status)
            screen.session.server.onJson("POST", reorderPath, status, QJsonObject{});
        // The opposite direction: the last card goes to gap 0, so 13 moves from day 3 to day 1 and
        // the other two move down by one day.
        screen.state->moveCard(2, 0);
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        QCOMPARE(screen.state->confirm()->text(),
                 QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-3 ke Hari ke-1?"));
        if (answer == "superseded") {
            // A second question on the same dialog ends the first one without a yes, and the move
            // must then be undone just as after Batal.
            auto other = screen.state->confirm()->ask({});
            Q_UNUSED(other);
        } else {
            screen.state->confirm()->answer(answer == "yes");
        }
        // Polled because the new order is still shown at this point; after a yes, the rollback
        // waits for the server's refusal.
        QTRY_COMPARE(screen.state->readings(), before);
        QTRY_VERIFY(!screen.state->isLoading());
        QCOMPARE(screen.idsInOrder(), (QList<qint64>{11, 12, 13}));
        QCOMPARE(screen.state->cards().at(0).dayLabel, QStringLiteral("Hari ke-1"));
        QCOMPARE(screen.session.server.countOf("POST", reorderPath), status ? 1 : 0);
        const QStringList texts = screen.session.platform.notices.texts();
        // A move the user gave up is undone silently. Only a failed save gives a notice, exactly
        // one, in the error colours of the theme.
        if (notice.isEmpty()) {
            QVERIFY(texts.isEmpty());
        } else {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().startsWith(notice), qPrintable(texts.first()));
            const ThemeData theme = themed_notices::currentTheme(screen.session.container());
            QCOMPARE(screen.session.platform.notices.shown.front().backgroundColor.value_or(QColor()), theme.scheme.error);
            QCOMPARE(screen.session.platform.notices.shown.front().textColor.value_or(QColor()), theme.scheme.onError);
        }
    }

    void iconChanges_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("choice");  // an emoji, "reset" or "dismiss"
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shownAfter");
        // Written with escapes so that the variation selector U+FE0F can be seen. iconChanges()
        // looks the emoji up by exact match; without the selector indexOf() would give -1, and
        // nothing would be chosen.
        const QString dove = QString::fromUtf16(u"\U0001F54A\uFE0F");
        QTest::newRow("recommended emoji") << 0 << dove << 200 << QJsonValue(dove) << dove;
        // After the reset, card 1 shows the default of day 2, since the days count from 1 and the
        // indexes from 0.
        QTest::newRow("reset sends null, default at once")
            << 1 << "reset" << 200 << QJsonValue(QJsonValue::Null) << reading_day_emoji::readingDayEmoji(2);
        QTest::newRow("dismissed sends nothing") << 1 << "dismiss" << 0 << QJsonValue() << "🐑";
        QTest::newRow("failure puts the icon back") << 1 << "📜" << 500 << QJsonValue("📜") << "🐑";
    }

    void iconChanges()
    {
        QFETCH(int, index);
        QFETCH(QString, choice);
        QFETCH(int, status);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shownAfter);
        MenuScreen screen;
        // The default list has the ids 11, 12 and 13, so card 1 is id 12 and its icon goes to
        // iconPath(12).
        const int id = 11 + index;
        // The reply is held back so that the test can look at the card between the choice and the
        // server's answer. A dismissal has status 0 and registers nothing.
        if (status)
            screen.session.server.on("PUT", iconPath(id), [status](const RecordedRequest&) {
                return FakeResponse::withheld(FakeResponse::json(status, QJsonObject{}));
            });
        const QVariantMap before = screen.state->readings().at(index);
        screen.state->pickIcon(index);
        IconPickerSheetState& sheet = *screen.state->iconPicker();
        QTRY_VERIFY(sheet.host()->isOpen());
        // The sheet is opened with the emoji the card shows, whether it is the record's own or the
        // default, and with the default of the day for its reset.
        QCOMPARE(sheet.request().currentIcon, screen.emojiAt(index));
        QCOMPARE(sheet.request().defaultIcon, reading_day_emoji::readingDayEmoji(index + 1));
        // Only card 1 has an icon of its own in these rows, so only there can it be reset.
        QCOMPARE(sheet.canReset(), index == 1);
        if (choice == "dismiss")
            sheet.host()->dismiss();
        else if (choice == "reset")
            sheet.resetToDefault();
        else
            sheet.chooseRecommended(int(menu_reading_recommended().indexOf(choice)));
        if (status) {
            QTRY_COMPARE(screen.session.server.withheldCount(), 1);
            // Shown before the server answers.
            QCOMPARE(screen.emojiAt(index), choice == "reset" ? reading_day_emoji::readingDayEmoji(2) : choice);
            screen.session.server.releaseWithheld();
            // A key missing from the JSON reads as undefined, which is not equal to null, so a
            // reset that left out "icon" would fail here.
            QCOMPARE(screen.session.server.requestsTo(iconPath(id)).first().json()["icon"], sent);
        }
        // Where the icon should stay as chosen, the comparison below would pass at once. The pause
        // lets a late change back show itself.
        QTest::qWait(50);
        QTRY_COMPARE(screen.emojiAt(index), shownAfter);
        if (status == 500) {
            QTRY_COMPARE(screen.session.platform.notices.texts().size(), 1);
            QVERIFY(screen.session.platform.notices.texts().first().startsWith(QStringLiteral("Gagal menyimpan ikon: ")));
            // Unlike a failed order save, this notice sets no background colour of its own.
            QVERIFY(!screen.session.platform.notices.shown.front().backgroundColor.has_value());
            // Compares the whole record, so the rollback may not leave a changed or added field
            // behind.
            QCOMPARE(screen.state->readings().at(index), before);
        } else {
            QVERIFY(screen.session.platform.notices.texts().isEmpty());
        }
        QCOMPARE(screen.session.server.countOf("PUT", iconPath(id)), status ? 1 : 0);
    }

    // An icon refused by the server while a reorder is rolled back: the
    // rollback restores only order and days, and the refused icon goes back
    // into the record with that id, whichever comes first.
    void aRefusedIconDoesNotSurviveARolledBackMove_data()
    {
        QTest::addColumn<bool>("refusalFirst");
        QTest::newRow("reorder cancelled, then the icon refused") << false;
        QTest::newRow("icon refused, then the reorder cancelled") << true;
    }

    void aRefusedIconDoesNotSurviveARolledBackMove()
    {
        QFETCH(bool, refusalFirst);
        MenuScreen screen;
        const QList<QVariantMap> before = screen.state->readings();
        screen.session.server.on("PUT", iconPath(12), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        // Card 1 is id 12 at this moment. Its PUT stays unanswered while the order changes below.
        screen.state->pickIcon(1);
        QTRY_VERIFY(screen.state->iconPicker()->host()->isOpen());
        screen.state->iconPicker()->chooseRecommended(0);
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);

        // The order becomes 12, 13, 11, so the record with the pending icon is now at index 0. An
        // undo by the old index 1 would change id 13, so it has to find the record by id.
        screen.state->moveCard(0, 3);
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        if (refusalFirst) {
            screen.session.server.releaseWithheld();
            // The notice shows that the refusal has been handled, so the cancel that follows
            // really comes second.
            QTRY_COMPARE(screen.session.platform.notices.texts().size(), 1);
            screen.state->confirm()->answer(false);
        } else {
            screen.state->confirm()->answer(false);
            QTRY_COMPARE(screen.idsInOrder(), (QList<qint64>{11, 12, 13}));
            // The icon is still the chosen one: undoing the move must not touch it while the
            // server has not answered. A rollback to a full copy of the records would fail here.
            QCOMPARE(screen.emojiAt(1), menu_reading_recommended().first());
            screen.session.server.releaseWithheld();
            QTRY_COMPARE(screen.session.platform.notices.texts().size(), 1);
        }
        // Either way round, the records must end as they were, with the icon, order and days of
        // the start.
        QTRY_COMPARE(screen.state->readings(), before);
        QCOMPARE(screen.emojiAt(1), QStringLiteral("🐑"));
    }

    void cardMenuOpensThePagesOfTheDay_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("loads");
        QTest::newRow("edit, saved") << 0 << "edit_reading" << routes::ubahMenuBacaan << QVariant(true) << 2;
        QTest::newRow("edit, left") << 0 << "edit_reading" << routes::ubahMenuBacaan << QVariant() << 1;
        QTest::newRow("prologue, saved") << 1 << "edit_prologue" << routes::prologBacaan << QVariant(true) << 2;
        // QVariant(1) would convert to true, yet the page must not reload for it: only a real bool
        // true counts as saved.
        QTest::newRow("prologue, other result") << 1 << "edit_prologue" << routes::prologBacaan << QVariant(1) << 1;
    }

    void cardMenuOpensThePagesOfTheDay()
    {
        QFETCH(int, index);
        QFETCH(QString, entry);
        QFETCH(QString, route);
        QFETCH(QVariant, result);
        QFETCH(int, loads);
        MenuScreen screen;
        auto& navigator = screen.session.platform.navigator;
        screen.state->cardMenuChosen(index, entry);
        QTRY_COMPARE(navigator.operations.size(), 1);
        const Route pushed = navigator.operations.first().route;
        QCOMPARE(pushed.name, route);
        // Read before the pop, because a reload may replace the records the pushed arguments are
        // compared with.
        const QVariantMap record = screen.state->readings().at(index);
        if (route == routes::prologBacaan)
            QCOMPARE(PrologBacaanArgs::fromArguments(pushed.arguments), (PrologBacaanArgs{record, true}));
        else
            QCOMPARE(UbahMenuBacaanArgs::fromArguments(pushed.arguments), (UbahMenuBacaanArgs{record}));
        navigator.pop(result);
        // Where one load is expected, this passes at once. The same count is therefore taken again
        // after 20 ms, when an unwanted reload would have been sent.
        QTRY_COMPARE(screen.session.server.countOf("GET", listPath), loads);
        QTest::qWait(20);
        QCOMPARE(screen.session.server.countOf("GET", listPath), loads);
    }

    void titleMenuOpensTheMenuPages()
    {
        MenuScreen screen;
        // The first page is not popped before the second entry is chosen, so two operations are
        // expected, in the order of the choices.
        screen.state->titleMenuChosen(QStringLiteral("kata_pengantar"));
        screen.state->titleMenuChosen(QStringLiteral("pengaturan_tampilan"));
        const auto& operations = screen.session.platform.navigator.operations;
        QTRY_COMPARE(operations.size(), 2);
        QCOMPARE(operations.at(0).route.name, routes::kataPengantar);
        QCOMPARE(operations.at(1).route.name, routes::pengaturanTampilan);
    }

    void aPageClosedDuringACallShowsNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("load") << "load";
        QTest::newRow("order save") << "reorder";
        QTest::newRow("icon save") << "icon";
    }

    void aPageClosedDuringACallShowsNothing()
    {
        QFETCH(QString, call);
        SessionFixture session;
        // The list reply is held back only in the load case; the other two need loaded cards
        // before they can start their own call.
        session.server.on("GET", listPath, [call](const RecordedRequest&) {
            const auto reply = FakeResponse::json(200, QJsonObject{{"data", threeDays()}});
            return call == "load" ? FakeResponse::withheld(reply) : reply;
        });
        // A refusal would show a notice and roll back on a living page, so a state that still
        // reacted after its end would be seen.
        session.server.on("POST", reorderPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        session.server.on("PUT", iconPath(11), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        const PageId id = session.platform.navigator.startWith(Route(routes::menuBacaan));
        // Built by hand and not through MenuScreen, because in the load case the state must exist
        // while its load is still unanswered.
        auto state = std::make_unique<MenuBacaanPageState>(session.container(), session.platform.navigator,
                                                           session.platform.notices);
        state->setPageId(id);
        if (call == "reorder") {
            // Cards can be moved only when the list is there, so the load has to end first.
            QTRY_VERIFY(!state->isLoading());
            // Gap 2 lies below card 1, so the first two cards swap places. That is a real move and
            // opens the question.
            state->moveCard(0, 2);
            QTRY_VERIFY(state->confirm()->isOpen());
            state->confirm()->answer(true);
        } else if (call == "icon") {
            QTRY_VERIFY(!state->isLoading());
            state->pickIcon(0);
            QTRY_VERIFY(state->iconPicker()->host()->isOpen());
            state->iconPicker()->chooseRecommended(3);
        }
        // Each of the three cases has exactly one unanswered call here. Destroying the state
        // earlier would test nothing.
        QTRY_COMPARE(session.server.withheldCount(), 1);
        // The session outlives the state, so the released reply finds a running server but no
        // page. The wait that follows gives leftover work time to show a notice.
        state.reset();
        session.server.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(session.platform.notices.texts().isEmpty());
    }

private:
    // Declared under private and not under private slots, so Qt Test does not run it as a test.
    static QStringList menu_reading_recommended();
};

#include "features/menu_bacaan/data/menu_reading.h"

// Defined after the include above because it needs menu_reading. The slots can call it earlier,
// since the class already declares it.
QStringList MenuBacaanPageTest::menu_reading_recommended()
{
    return menu_reading::recommendedIcons();
}

QTEST_MAIN(MenuBacaanPageTest)
#include "tst_menu_bacaan_page.moc"
