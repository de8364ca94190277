// The awaitable answers of bottom sheets and confirmation dialogs, the
// sheet's drag-to-dismiss distance, and pull-to-refresh running its action
// once per pull.
#include "core/navigation/screen_state.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/pull_to_refresh_controller.h"
#include "console_capture.h"
#include "fakes.h"
#include "task_runner.h"

#include <QCoro/QCoroSignal>

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// An action the test ends by hand: it counts its runs and ends with the
// failure it is given, if any.
class GatedAction : public QObject
{
    Q_OBJECT
public:
    int runs = 0;
    // Read only after the action resumes, so a test may set it at any time before release().
    enum class Ending { Normally, Failing, ScreenClosing } ending = Ending::Normally;

    QCoro::Task<> run()
    {
        // Counted before the wait, so a test sees the run while the action is still pending.
        ++runs;
        co_await qCoro(this, &GatedAction::released);
        if (ending == Ending::Failing)
            throw std::runtime_error("offline");
        if (ending == Ending::ScreenClosing)
            throw ScreenClosed{};
    }
    // Flushes queued calls after the signal so that the waiting run() has ended when this returns.
    // The tests check isRefreshing() right after it, without waiting.
    void release()
    {
        emit released();
        flushQueuedCalls();
    }

signals:
    void released();
};

} // namespace

class BottomSheetHostTest : public QObject
{
    Q_OBJECT
private slots:
    // The ending column names the branch that sheetAnswers() takes. An invalid QVariant is the
    // answer of a sheet that closes without a choice.
    void sheetAnswers_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("chosen") << "finish" << QVariant(QStringLiteral("terbaru"));
        QTest::newRow("dismissed") << "dismiss" << QVariant();
        QTest::newRow("closed by its own sheet") << "closed same" << QVariant();
        QTest::newRow("another sheet closing leaves it open") << "closed other" << QVariant(QStringLiteral("terbaru"));
        QTest::newRow("dragged far enough") << "drag far" << QVariant();
        QTest::newRow("dragged too little") << "drag short" << QVariant(QStringLiteral("terbaru"));
        // The host shows one sheet at a time, so presenting another ends the first with no answer
        // instead of leaving its caller waiting.
        QTest::newRow("another sheet presented") << "present again" << QVariant();
        // Destroying the host must also complete the pending task; otherwise the coroutine
        // awaiting it would stay suspended.
        QTest::newRow("host gone") << "destroy" << QVariant();
    }

    void sheetAnswers()
    {
        QFETCH(QString, ending);
        QFETCH(QVariant, expected);
        // Held by pointer so that the last branch can destroy the host while its answer is still
        // awaited.
        auto host = std::make_unique<BottomSheetHost>();
        QSignalSpy changes(host.get(), &BottomSheetHost::changed);
        const QVariantMap arguments{{QStringLiteral("scope"), QStringLiteral("aktif")}};
        // present() opens the sheet before it first suspends, so the checks below need no turn of
        // the event loop.
        auto outcome = startTask(host->present(QStringLiteral("filter"), arguments));
        QVERIFY(host->isOpen());
        QCOMPARE(host->sheet(), QStringLiteral("filter"));
        QCOMPARE(host->arguments(), arguments);
        // Opening sets the sheet's name and arguments together but signals the change once.
        QCOMPARE(changes.count(), 1);

        std::shared_ptr<TaskOutcome<QVariant>> second;
        if (ending == "finish") {
            host->finish(QStringLiteral("terbaru"));
        } else if (ending == "dismiss") {
            host->dismiss();
        } else if (ending == "closed same") {
            host->sheetClosed(QStringLiteral("filter"));
        } else if (ending == "closed other") {
            // A close report for a different sheet name is ignored, so the filter sheet can still
            // be answered afterwards.
            host->sheetClosed(QStringLiteral("sort"));
            QVERIFY(host->isOpen());
            host->finish(QStringLiteral("terbaru"));
        } else if (ending == "drag far") {
            // At a height of 400 the 30 % rule gives 120 pixels, the same as the fixed limit, so
            // 130 dismisses the sheet and the 100 of the next branch does not.
            QVERIFY(host->dragEnded(130, 400));
        } else if (ending == "drag short") {
            QVERIFY(!host->dragEnded(100, 400));
            QVERIFY(host->isOpen());
            host->finish(QStringLiteral("terbaru"));
        } else if (ending == "present again") {
            second = startTask(host->present(QStringLiteral("sort")));
            QCOMPARE(host->sheet(), QStringLiteral("sort"));
        } else {
            host.reset();
        }
        // Lets a coroutine that is resumed by a queued call run to its end before its outcome is
        // read.
        flushQueuedCalls();
        QVERIFY(outcome->done);
        QCOMPARE(outcome->value.value(), expected);
        if (second) {
            // The later sheet is still open and answers for itself.
            QVERIFY(!second->done);
            QVERIFY(host->isOpen());
            host->finish(2);
            flushQueuedCalls();
            QCOMPARE(second->value.value(), QVariant(2));
        }
        // The host is null after the destroy branch. In the present-again branch the second sheet
        // was finished just above, so the host is closed there as well.
        if (host) {
            QVERIFY(!host->isOpen());
            // A late answer of the closed sheet changes nothing.
            const int seen = changes.count();
            host->finish(QStringLiteral("late"));
            host->dismiss();
            QCOMPARE(changes.count(), seen);
        }
    }

    void dragDismissDistance_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("dismisses");
        // A short sheet needs 30 % of its height, a tall one 120 pixels.
        QTest::newRow("short sheet, just under 30 %") << 59.0 << 200.0 << false;
        // 30 % of 200 is 60, and reaching the limit exactly is enough. At a height of 800 the
        // share would be 240, so the 120 pixel limit applies in the rows below.
        QTest::newRow("short sheet, 30 %") << 60.0 << 200.0 << true;
        QTest::newRow("tall sheet, 119 px") << 119.0 << 800.0 << false;
        QTest::newRow("tall sheet, 120 px") << 120.0 << 800.0 << true;
        // The limit of a sheet without height is 0, which a distance of 0 would reach, so a sheet
        // that was not moved has to be ruled out separately.
        QTest::newRow("no movement, sheet of no height") << 0.0 << 0.0 << false;
        QTest::newRow("dragged upwards") << -50.0 << 300.0 << false;
    }

    void dragDismissDistance()
    {
        QFETCH(double, distance);
        QFETCH(double, height);
        QFETCH(bool, dismisses);
        QCOMPARE(BottomSheetHost::dragDismisses(distance, height), dismisses);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("expected");
        QTest::newRow("confirmed") << "yes" << true;
        QTest::newRow("cancelled") << "no" << false;
        // A new question replaces the open one, whose caller gets false, the same answer as a
        // cancel. An interrupted question thus never counts as a confirmation.
        QTest::newRow("another question") << "ask again" << false;
        QTest::newRow("host gone") << "destroy" << false;
    }

    void confirmAnswers()
    {
        QFETCH(QString, ending);
        QFETCH(bool, expected);
        auto host = std::make_unique<ConfirmDialogHost>();
        ConfirmDialogHost::Request request;
        request.title = QStringLiteral("Hapus Catatan");
        request.text = QStringLiteral("Apakah Anda yakin ingin menghapus catatan ini secara permanen?");
        request.confirmLabel = QStringLiteral("Hapus");
        request.tone = ConfirmDialogHost::Tone::Error;
        request.closesOnOutsideTap = false;
        auto outcome = startTask(host->ask(request));
        QVERIFY(host->isOpen());
        QCOMPARE(host->title(), request.title);
        QCOMPARE(host->text(), request.text);
        QCOMPARE(host->confirmLabel(), QStringLiteral("Hapus"));
        // The request sets no cancel label, so this is the default one.
        QCOMPARE(host->cancelLabel(), QStringLiteral("Batal"));
        QCOMPARE(host->tone(), ConfirmDialogHost::Tone::Error);
        QVERIFY(!host->closesOnOutsideTap());

        if (ending == "yes")
            host->answer(true);
        else if (ending == "no")
            host->answer(false);
        else if (ending == "ask again")
            startTask(host->ask(ConfirmDialogHost::Request{QStringLiteral("Keluar dari grup?"), {}, {}}));
        else
            host.reset();
        flushQueuedCalls();
        QVERIFY(outcome->done);
        QCOMPARE(outcome->value.value(), expected);
        // After asking again the second question is still open, so the checks for a closed dialog
        // do not apply to that row.
        if (host && ending != "ask again") {
            QVERIFY(!host->isOpen());
            host->answer(true);   // nothing open: ignored
            QVERIFY(!host->isOpen());
        }
    }

    // Each step reports a pull (distance, dragging); "=N" checks the runs so far.
    void pullRunsActionOncePerPull_data()
    {
        // A number with d is a pull with the finger down, one without d is the list moving by
        // itself, and R ends the running action.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("enabled");
        // Passing the threshold while dragging runs nothing yet. The first report without d, still
        // at 120, starts the run, and the way back over 60 to 0 adds none.
        QTest::newRow("drag past threshold, release") << "30d 80d 120d =0 120 =1 60 0 =1" << true;
        // The distance at release decides, not the furthest one: 100 was reached, but 50 is let
        // go.
        QTest::newRow("drag past threshold and back under it, release") << "100d 50d =0 50 0 =0" << true;
        QTest::newRow("released short, rebound passes nothing") << "40d 40 20 0 =0" << true;
        // The first pull is released short at 40. The new drag starts at 100 before the list has
        // come back to 0, and still counts as a pull of its own.
        QTest::newRow("a new drag while the list springs back is a new pull") << "40d 40 20 100d 100 =1 0 =1" << true;
        // Without a drag there is no release to wait for, so the run starts as soon as the
        // distance reaches 72; 71 is not enough.
        QTest::newRow("touchpad overshoot runs at the threshold") << "20 50 71 =0 72 =1 140 100 30 =1 0 =1" << true;
        // The end of the action does not make the controller ready for another run. Until the
        // distance returns to 0, the later 120 and 90 belong to the pull that has already run.
        QTest::newRow("an overshoot outlasting the action runs it once") << "50 80 =1 R 120 90 =1 0 =1" << true;
        QTest::newRow("a drag held past the action's end runs it once") << "100d 100 =1 R 100 150 80 =1 0 =1" << true;
        QTest::newRow("two pulls run twice once the list rests") << "100d 100 0 =1 R 90d 90 0 =2" << true;
        // There is no R between the pulls, so the first action is still running; the second pull
        // is dropped, not saved for later.
        QTest::newRow("a second pull while running runs nothing") << "100d 100 0 =1 100d 100 0 =1" << true;
        QTest::newRow("off: no run") << "100d 100 0 200 0 =0" << false;
    }

    void pullRunsActionOncePerPull()
    {
        QFETCH(QString, steps);
        QFETCH(bool, enabled);
        // Declared before the controller and so destroyed after it, because the controller's
        // action refers to it.
        GatedAction action;
        PullToRefreshController refresher;
        refresher.setEnabled(enabled);
        refresher.setAction([&action] { return action.run(); });
        // Counts the R steps. The number of runs is one higher while an action is pending: after
        // the second pull of the two-pull row, 2 runs stand against 1 release.
        int released = 0;
        for (const QString& step : steps.split(' ')) {
            if (step.startsWith('=')) {
                QVERIFY2(action.runs == step.mid(1).toInt(), qPrintable(step));
                // Refreshing from the start of a run until the action ends.
                QCOMPARE(refresher.isRefreshing(), action.runs > released);
            } else if (step == "R") {
                action.release();
                QVERIFY(!refresher.isRefreshing());
                released += 1;
            } else {
                const bool dragging = step.endsWith('d');
                // The d is cut off before the conversion: 120d becomes 120.0 with dragging true,
                // while 120 keeps its full length and dragging is false.
                refresher.setPull(QStringView(step).left(step.size() - (dragging ? 1 : 0)).toDouble(), dragging);
            }
        }
        // Each row ends with the list back at 0, so no progress may be left, even if the action is
        // still pending.
        QCOMPARE(refresher.progress(), 0.0);
    }

    void refreshKeyRunsOnceAndEndsWithTheAction_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("console");
        QTest::newRow("loaded") << int(GatedAction::Ending::Normally) << QString();
        QTest::newRow("load failed") << int(GatedAction::Ending::Failing)
                                     << QStringLiteral("[PullToRefresh] refresh failed: offline");
        // ScreenClosed is an expected end of the action, so it stops the refresh without a console
        // line, unlike other exceptions such as the one above.
        QTest::newRow("page closed meanwhile") << int(GatedAction::Ending::ScreenClosing) << QString();
    }

    void refreshKeyRunsOnceAndEndsWithTheAction()
    {
        QFETCH(int, ending);
        QFETCH(QString, console);
        ConsoleCapture capture;
        GatedAction action;
        action.ending = GatedAction::Ending(ending);
        PullToRefreshController refresher;
        QVERIFY(!refresher.refresh());   // no action yet
        refresher.setAction([&action] { return action.run(); });
        QVERIFY(refresher.refresh());
        QVERIFY(refresher.isRefreshing());
        QVERIFY(!refresher.refresh());
        refresher.setPull(200, false);   // a pull meanwhile adds nothing
        QCOMPARE(action.runs, 1);
        action.release();
        QVERIFY(!refresher.isRefreshing());
        // Compared before the second run below, which keeps the same ending and could write its
        // own line.
        QCOMPARE(capture.lines, console.isEmpty() ? QStringList() : QStringList{console});
        refresher.setPull(0, false);
        QVERIFY(refresher.refresh());
        QCOMPARE(action.runs, 2);
        // Switched off while the second run is pending. That run may still end, but afterwards
        // refresh() is refused although nothing is running.
        refresher.setEnabled(false);
        action.release();
        QVERIFY(!refresher.refresh());
        QCOMPARE(action.runs, 2);
    }
};

QTEST_MAIN(BottomSheetHostTest)
#include "tst_bottom_sheet_host.moc"
