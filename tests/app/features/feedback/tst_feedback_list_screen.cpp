// The ticket list's state against the fake server: what members and
// administrators load and see, which filter changes ask the server, the
// selection across reloads, and which of overlapping loads decides.
#include "features/feedback/presentation/screens/feedback_list_screen.h"

#include "core/navigation/app_routes.h"
#include "session_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString listPath = QStringLiteral("/api/v1/feedbacks");

// All tickets carry the same dates, so a date filter keeps or drops them together. The
// images_count of 1.9 shows how a fraction is read: the card has 1, cut off and not rounded.
QJsonObject ticket(int id, bool closed = false, bool replied = false)
{
    return {{"id", id},
            {"title", QStringLiteral("Tiket %1").arg(id)},
            {"description", "Isi"},
            {"is_closed", closed},
            {"has_admin_reply", replied},
            {"created_at", "2026-03-10T05:00:00Z"},
            {"last_activity_at", "2026-03-11T05:00:00Z"},
            {"user", QJsonObject{{"name", "Sari"}}},
            {"messages_count", 2},
            {"images_count", 1.9}};
}

FakeResponse listReply(const QJsonArray& tickets)
{
    return FakeResponse::json(200, QJsonObject{{"data", tickets}});
}

// The constructor only signs the user in. A test then sets the server's answers with serve() and
// calls open() last, because creating the state already starts the first load.
struct Harness
{
    explicit Harness(const QString& role = QStringLiteral("member"))
    {
        // The role has to be stored before open(), since the first load takes its scope from it.
        runTask(f.store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, role));
    }
    ~Harness() { state.reset(); }

    // A later call replaces the answer for the loads that follow, while loads() goes on counting
    // across all answers.
    void serve(const QJsonArray& tickets)
    {
        f.server.on("GET", listPath, [tickets](const RecordedRequest&) { return listReply(tickets); });
    }
    void open() { state = std::make_unique<FeedbackListScreenState>(f.container(), f.platform.navigator, f.platform.notices); }
    int loads() const { return f.server.countOf("GET", listPath); }
    QString lastScope() const
    {
        // Needs at least one load to have reached the server, as last() must not be called on an
        // empty list.
        return f.server.requestsTo(listPath).last().query.queryItemValue(QStringLiteral("scope"));
    }
    // Reads the rows of the model in order, so it gives what is left after the search and filters,
    // as a view would show it.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < state->items()->count(); ++row)
            ids << state->items()->get(row).value<FeedbackCard>().ticketId;
        return ids;
    }
    // Plays a whole visit to the filter sheet. The edits wait until it is open because opening
    // sets the drafts back to the filters in force, and finish(true) is what applies them. The
    // effect can come a little later, so callers poll for it.
    void applySheet(const std::function<void()>& edit)
    {
        state->openFilterSheet();
        QTRY_VERIFY(state->sheets()->isOpen());
        edit();
        state->sheets()->finish(true);
    }

    SessionFixture f;
    std::unique_ptr<FeedbackListScreenState> state;
};

} // namespace

class FeedbackListScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void membersAndAdministrators_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("member") << "member" << false;
        // A moderator is treated like a member here: own tickets only, and no sender on the card.
        QTest::newRow("moderator") << "moderator" << false;
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("developer") << "developer" << true;
    }
    void membersAndAdministrators()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        Harness h(role);
        h.serve({ticket(1)});
        h.open();
        // Until the first load lands the page speaks to a member.
        QCOMPARE(h.state->searchHint(), QStringLiteral("Cari judul atau isi..."));
        // The state is busy from its creation on, before any reply has come.
        QVERIFY(h.state->loading());
        QTRY_VERIFY(!h.state->loading());

        QCOMPARE(h.lastScope(), admin ? QStringLiteral("all") : QStringLiteral("mine"));
        QCOMPARE(h.state->isAdmin(), admin);
        QCOMPARE(h.state->searchHint(),
                 admin ? QStringLiteral("Cari judul, isi, atau pengirim...") : QStringLiteral("Cari judul atau isi..."));
        const FeedbackCard card = h.state->items()->get(0).value<FeedbackCard>();
        QCOMPARE(card.showSender, admin);
        QCOMPARE(card.senderName, QStringLiteral("Sari"));
        QCOMPARE(card.imagesCount, 1);
        QCOMPARE(card.messagesCount, 2);
        QCOMPARE(card.statusText, QStringLiteral("Terbuka"));

        // The second round, with the role known by now, shows that a reload keeps the same scope
        // and that the text for an empty list depends on the role as well.
        h.serve({});
        h.state->reload();
        // The count rises when the request arrives, which is before the reply is taken in, so the
        // empty list is waited for separately.
        QTRY_COMPARE(h.loads(), 2);
        QCOMPARE(h.lastScope(), admin ? QStringLiteral("all") : QStringLiteral("mine"));
        QTRY_VERIFY(!h.state->hasTickets());
        QCOMPARE(h.state->emptyText(),
                 admin ? QStringLiteral("Belum ada kritik & saran.") : QStringLiteral("Anda belum mengirim kritik & saran."));
    }

    // Status, reply and dates act on the loaded list; only the scope asks.
    void onlyTheScopeAsksTheServer()
    {
        Harness h(QStringLiteral("admin"));
        // Ticket 1 is open without a reply, 2 is closed and replied, 3 is open and replied.
        h.serve({ticket(1), ticket(2, true, true), ticket(3, false, true)});
        h.open();
        QTRY_COMPARE(h.shownIds(), (QList<qint64>{1, 2, 3}));

        h.applySheet([&] {
            h.state->setDraftStatus(QStringLiteral("open"));
            h.state->setDraftReply(QStringLiteral("replied"));
            h.state->draftTo()->setDate(QDate(2030, 1, 1));
        });
        // "open" drops ticket 2 and "replied" drops ticket 1; the end date of 2030 lies after all
        // of them and drops none, so 3 is left.
        QTRY_COMPARE(h.shownIds(), (QList<qint64>{3}));
        // Leaves time for a request to show up, since one sent by mistake would arrive only after
        // the list had changed.
        QTest::qWait(100);
        QCOMPARE(h.loads(), 1);
        // Status, reply and dates count as one each, although only the end of the date range is
        // set.
        QCOMPARE(h.state->activeCount(), 3);
        QCOMPARE(h.state->chips().size(), 3);

        h.state->removeChip(QStringLiteral("reply"));
        // With the reply filter gone ticket 1 is back, while 2 stays out because the status filter
        // still holds.
        QCOMPARE(h.shownIds(), (QList<qint64>{1, 3}));
        h.state->removeChip(QStringLiteral("dates"));
        QCOMPARE(h.state->filters().to, std::nullopt);
        QCOMPARE(h.loads(), 1);

        h.applySheet([&] { h.state->setDraftScope(QStringLiteral("mine")); });
        QTRY_COMPARE(h.loads(), 2);
        QCOMPARE(h.lastScope(), QStringLiteral("mine"));
        // Deleting "Milik Saya" goes back to everyone's tickets with a load.
        h.state->removeChip(QStringLiteral("scope"));
        QTRY_COMPARE(h.loads(), 3);
        QCOMPARE(h.lastScope(), QStringLiteral("all"));
    }

    void aSheetClosedAnyOtherWayChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("dragged away") << "drag";
        QTest::newRow("dismissed") << "dismiss";
    }
    void aSheetClosedAnyOtherWayChangesNothing()
    {
        QFETCH(QString, how);
        Harness h(QStringLiteral("admin"));
        h.serve({ticket(1), ticket(2, true)});
        h.open();
        QTRY_COMPARE(h.shownIds().size(), 2);
        // Opened by hand, because applySheet() would end with finish(true) and so apply the
        // drafts.
        h.state->openFilterSheet();
        QTRY_VERIFY(h.state->sheets()->isOpen());
        h.state->setDraftStatus(QStringLiteral("closed"));
        // The scope is the draft that would ask the server if it were applied, so the single load
        // counted below shows that it was dropped.
        h.state->setDraftScope(QStringLiteral("mine"));
        if (how == "drag")
            QVERIFY(h.state->sheets()->dragEnded(400, 500));
        else
            h.state->sheets()->dismiss();
        QTRY_VERIFY(!h.state->sheets()->isOpen());
        QTest::qWait(50);
        QCOMPARE(h.state->filters(), FeedbackFilters{});
        QCOMPARE(h.state->activeCount(), 0);
        QCOMPARE(h.shownIds().size(), 2);
        QCOMPARE(h.loads(), 1);

        // The next opening starts from the filters in force.
        h.state->openFilterSheet();
        // The abandoned "closed" and "mine" are gone from the drafts too, not only from the
        // filters.
        QCOMPARE(h.state->draftStatus(), QStringLiteral("all"));
        QCOMPARE(h.state->draftScope(), QStringLiteral("all"));
    }

    void aReloadWithoutTheSelectedTicketClearsTheSelection()
    {
        Harness h;
        h.serve({ticket(1), ticket(2)});
        h.open();
        QTRY_COMPARE(h.shownIds().size(), 2);
        // Ticket 2 is still in the answer to the next reload, so this selection has to survive it.
        h.state->selection()->setValueSilently(2);
        h.state->reload();
        QTRY_COMPARE(h.loads(), 2);
        QTRY_VERIFY(!h.state->loading());
        QVERIFY(h.state->selection()->hasValue());

        // Created only now, so it counts the clearing alone and nothing from the steps before.
        QSignalSpy cleared(h.state->selection(), &MasterDetailController::valueChanged);
        h.serve({ticket(1)});
        h.state->detailChanged();  // the silent reload of two panes
        QTRY_COMPARE(cleared.size(), 1);
        QVERIFY(!h.state->selection()->hasValue());
        // Filtered out is not gone: the selection stays.
        h.state->selection()->setValueSilently(1);
        // No ticket matches this text, so no row is shown, yet ticket 1 is still in the server's
        // answer. The selection is judged by what was loaded and not by what is visible.
        h.state->setQuery(QStringLiteral("tidak ada"));
        h.state->reload();
        // The fourth load: the opening, the first reload, the silent one and this one. Changing
        // the search text adds none.
        QTRY_COMPARE(h.loads(), 4);
        QTRY_VERIFY(!h.state->loading());
        QVERIFY(h.state->selection()->hasValue());
    }

    // Typing in the search narrows and widens the shown cards in place: the
    // cards that still match stay the same rows (no reset), which a view
    // keeps with their delegates.
    void theSearchKeepsTheCardsThatStillMatch()
    {
        Harness h;
        h.serve({ticket(1), ticket(2), ticket(10), ticket(11), ticket(20)});
        h.open();
        QTRY_COMPARE(h.shownIds().size(), 5);
        // Checks the model's signals and indexes during the row changes below, and reports a
        // broken rule as a test failure.
        QAbstractItemModelTester tester(h.state->items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(h.state->items(), &QAbstractItemModel::modelReset);
        // Points at ticket 10 in the third row. A persistent index follows its row through inserts
        // and removals but would become invalid in a reset, so it can tell the two apart.
        const QPersistentModelIndex ten = h.state->items()->index(2);

        h.state->setQuery(QStringLiteral("Tiket 1"));
        // The text is matched anywhere in the title, so "Tiket 1" also finds 10 and 11.
        QCOMPARE(h.shownIds(), (QList<qint64>{1, 10, 11}));
        // Ticket 2 was taken out above it, which moves the same row from 2 to 1.
        QCOMPARE(ten.row(), 1);
        h.state->setQuery(QStringLiteral("Tiket 11"));
        QCOMPARE(h.shownIds(), QList<qint64>{11});
        QVERIFY(!ten.isValid());
        h.state->setQuery({});
        // The returning cards go back to their loaded places between the others and are not added
        // at the end.
        QCOMPARE(h.shownIds(), (QList<qint64>{1, 2, 10, 11, 20}));
        QCOMPARE(resets.size(), 0);
    }

    // A load started before a later one that has landed changes nothing
    // when it lands: neither the list, nor the busy flag, nor the failure.
    void aStaleLoadNeverOverwritesANewerOne_data()
    {
        QTest::addColumn<bool>("staleSilent");
        QTest::addColumn<int>("staleStatus");
        QTest::newRow("silent reload lands late") << true << 200;
        QTest::newRow("visible reload lands late") << false << 200;
        // A late failure must be ignored just like a late success, or it would put an error over
        // the newer list.
        QTest::newRow("visible reload fails late") << false << 422;
    }
    void aStaleLoadNeverOverwritesANewerOne()
    {
        QFETCH(bool, staleSilent);
        QFETCH(int, staleStatus);
        // An administrator starts with the scope "all" and can change to "mine", which gives two
        // loads the server can tell apart.
        Harness h(QStringLiteral("admin"));
        h.serve({ticket(1), ticket(2), ticket(3)});
        h.open();
        QTRY_COMPARE(h.shownIds().size(), 3);

        // The old scope's reload is held back by the server ...
        h.f.server.on("GET", listPath, [staleStatus](const RecordedRequest& request) {
            // One route answers both loads by their scope: "all" is held back, "mine" is answered
            // at once, so the load that started second lands first.
            if (request.query.queryItemValue(QStringLiteral("scope")) == QLatin1String("all")) {
                return FakeResponse::withheld(staleStatus == 200
                                                  ? listReply({ticket(1), ticket(2), ticket(3)})
                                                  : FakeResponse::json(staleStatus, QJsonObject{{"message", "Gagal."}}));
            }
            return listReply({ticket(2)});
        });
        if (staleSilent)
            h.state->detailChanged();
        else
            h.state->reload();
        // The old request must have reached the server before the scope changes, or the order of
        // the two loads would be left to chance.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);

        // ... while the administrator chooses "Milik Saya".
        h.applySheet([&] { h.state->setDraftScope(QStringLiteral("mine")); });
        QTRY_COMPARE(h.shownIds(), QList<qint64>{2});
        // The older reload is still waiting, yet the busy flag is already down: the newest load
        // alone decides it.
        QVERIFY(!h.state->loading());

        QCOMPARE(h.f.server.releaseWithheld(), 1);
        QTest::qWait(300);
        QCOMPARE(h.shownIds(), QList<qint64>{2});
        // The newer load's single ticket, not the three of the late reply.
        QCOMPARE(h.state->tickets().size(), 1);
        QVERIFY(!h.state->loading());
        QVERIFY(!h.state->hasError());
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void failedLoads_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("visible") << false;
        QTest::newRow("silent") << true;
    }
    void failedLoads()
    {
        QFETCH(bool, silent);
        Harness h;
        h.serve({ticket(1)});
        h.open();
        QTRY_COMPARE(h.shownIds().size(), 1);
        // Takes the place of the working answer, so the first load succeeds and the next one fails
        // with a ticket already on the page.
        h.f.server.onJson("GET", listPath, 401, QJsonObject{{"message", "Unauthenticated."}});
        if (silent)
            h.state->detailChanged();
        else
            h.state->reload();
        QTRY_COMPARE(h.loads(), 2);
        QTest::qWait(100);
        // Only a visible reload reports its failure. After a silent one the page looks as before,
        // and in both cases the loaded ticket stays.
        QCOMPARE(h.state->hasError(), !silent);
        QCOMPARE(h.state->error(), silent ? QString() : QStringLiteral("Unauthenticated."));
        QVERIFY(!h.state->loading());
        QCOMPARE(h.state->tickets().size(), 1);
        // A 401 on this route does not sign the user out.
        QVERIFY(!h.f.sessionCleared());
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void theFormReloadsOnlyWhenATicketWasSent_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("loads");
        QTest::newRow("sent") << QVariant(true) << 2;
        // The form hands back true only after a sent ticket. The empty value of the back arrow
        // must not cause a load.
        QTest::newRow("back arrow") << QVariant() << 1;
    }
    void theFormReloadsOnlyWhenATicketWasSent()
    {
        QFETCH(QVariant, result);
        QFETCH(int, loads);
        Harness h;
        h.serve({ticket(1)});
        h.open();
        QTRY_VERIFY(!h.state->loading());
        h.state->openCreate();
        QCOMPARE(h.f.platform.navigator.operations.last().route.name, routes::feedbackForm);
        // Closing the form is what lets openCreate() go on and look at the result.
        h.f.platform.navigator.pop(result);
        QTRY_COMPARE(h.loads(), loads);
        // For the back arrow the count is already 1 and the check above passes at once, so only
        // this wait would reveal an unwanted second load.
        QTest::qWait(100);
        QCOMPARE(h.loads(), loads);
    }

    void detailRoutesFollowThePanes()
    {
        Harness h;
        h.serve({});
        h.open();
        // Without a selected ticket there is no route, even with two panes.
        QCOMPARE(h.state->detailRoute(QVariant(), true), QVariant());
        const Route wide = h.state->detailRoute(7, true).value<Route>();
        QCOMPARE(wide, routes::to(FeedbackDetailArgs{7, true}));
        // The id may also come as a floating-point number, as it can from QML, and gives the same
        // route.
        QCOMPARE(h.state->detailRoute(7.0, false).value<Route>(), routes::to(FeedbackDetailArgs{7, false}));
        // A row is marked only if its id equals the selected one and the last argument is true: on
        // a single pane nothing is marked.
        QVERIFY(h.state->isMarked(7, 7, true));
        QVERIFY(!h.state->isMarked(7, 7, false));
        QVERIFY(!h.state->isMarked(7, 8, true));
    }

    void aPageClosedDuringALoadShowsNothing()
    {
        Harness h;
        h.f.server.on("GET", listPath, [](const RecordedRequest&) { return FakeResponse::withheld(listReply({ticket(1)})); });
        h.open();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state->dispose();
        QCOMPARE(h.f.server.releaseWithheld(), 1);
        QTest::qWait(200);
        QCOMPARE(h.state->items()->count(), 0);
        // Still busy, because the reply that would end the load is dropped once the page is
        // disposed.
        QVERIFY(h.state->loading());
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
        // A destroyed page with a request under way does not crash either.
        h.state->reload();
        // Destroys the state right after the reload was started, so whatever comes back finds no
        // page.
        h.state.reset();
        QTest::qWait(100);
    }
};

QTEST_MAIN(FeedbackListScreenTest)
#include "tst_feedback_list_screen.moc"
