// The two viewers' logic: the PDF page arithmetic over documents made by
// QPdfWriter, and the video controller over a scripted player (set-up,
// play and pause with the flash, replay, the slider, the times, release).
#include "test_platform.h"

#include "core/realtime/shared_completion.h"
#include "features/tutorial/presentation/tutorial_pdf_screen.h"
#include "features/tutorial/presentation/tutorial_video_screen.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The page count is part of the file name, so documents of different lengths can share one folder.
QString writePdf(const QTemporaryDir& folder, int pages)
{
    const QString path = folder.filePath(u"pages%1.pdf"_s.arg(pages));
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // QPdfWriter begins with a page already open. Calling newPage before the first text as
        // well would put a blank page in front and make the count one too high.
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(100, 100), u"Halaman %1"_s.arg(page));
    }
    // Ending the painter finishes the PDF, so the file is complete by the time its path is handed
    // out.
    painter.end();
    return path;
}

// A player whose loading the test finishes, with settable position and
// duration; it logs what the controller asks of it.
class ScriptedPlayer final : public VideoPlayer
{
public:
    QCoro::Task<bool> initialize() override
    {
        // The handle is copied into the coroutine before the wait, so resuming does not read a
        // member of a player that may be gone by then. The test that closes the viewer while
        // loading completes it after the player's destruction.
        SharedCompletionOf<bool> gate = loaded;
        co_return co_await gate;
    }
    bool isPlaying() const override { return playing; }
    qint64 position() const override { return positionMs; }
    qint64 duration() const override { return durationMs; }
    // The state changes before the signal goes out, here and in pause and seek, so a listener that
    // reads the player back sees the new values.
    void play() override
    {
        log << u"play"_s;
        playing = true;
        emit changed();
    }
    void pause() override
    {
        log << u"pause"_s;
        playing = false;
        emit changed();
    }
    void seek(qint64 ms) override
    {
        log << u"seek %1"_s.arg(ms);
        positionMs = ms;
        emit changed();
    }
    // Release is logged but emits no change, so the controller gets no call back from a player it
    // is letting go.
    void release() override
    {
        log << u"release"_s;
        released = true;
    }

    // Copies share one completion: a test can keep its own copy and finish the loading from
    // outside, even without the player.
    SharedCompletionOf<bool> loaded;
    bool playing = false;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    bool released = false;
    QStringList log;
};

// Runs the controller on the platform's settable clock, so flash times pass only when a test
// advances them. The controller is declared after the platform and so is destroyed before the
// clock it uses.
struct VideoFixture
{
    TestPlatform platform;
    TutorialVideoController controller{*platform.clock};
    // The controller owns the player. This pointer turns null when the player is deleted, which
    // the tests use to see that it is gone.
    QPointer<ScriptedPlayer> player;

    VideoFixture()
    {
        auto owned = std::make_unique<ScriptedPlayer>();
        player = owned.get();
        controller.setPlayer(std::move(owned));
    }
    // Brings the controller to its ready state. The duration is set before the completion, since
    // the set-up goes on from there. The log is then cleared, so the opening "seek 0" and "play"
    // do not show up in what a test checks.
    void load(qint64 durationMs)
    {
        player->durationMs = durationMs;
        player->loaded.complete(true);
        QTRY_VERIFY(controller.ready());
        player->log.clear();
    }
};

} // namespace

class TutorialViewersTest : public QObject
{
    Q_OBJECT

private slots:
    void pdfPagesAndButtons_data()
    {
        QTest::addColumn<int>("pages");  // 0: a corrupt file
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<bool>("canPrevious");
        QTest::addColumn<bool>("canNext");
        QTest::newRow("one page: 1 / 1, both off") << 1 << 0 << u"1 / 1"_s << false << false;
        QTest::newRow("three pages, first") << 3 << 0 << u"1 / 3"_s << false << true;
        QTest::newRow("three pages, second") << 3 << 1 << u"2 / 3"_s << true << true;
        QTest::newRow("three pages, last") << 3 << 2 << u"3 / 3"_s << true << false;
        // Indexes count from zero, so 7 in a three-page document is limited to 2 and reads "3 /
        // 3".
        QTest::newRow("three pages, past the end is the last") << 3 << 7 << u"3 / 3"_s << true << false;
        QTest::newRow("corrupt: empty text, both off") << 0 << 1 << QString() << false << false;
    }

    void pdfPagesAndButtons()
    {
        QFETCH(int, pages);
        QFETCH(int, shownIndex);
        QFETCH(QString, pageText);
        QFETCH(bool, canPrevious);
        QFETCH(bool, canNext);

        QTemporaryDir folder;
        QString path = folder.filePath(u"corrupt.pdf"_s);
        if (pages > 0) {
            path = writePdf(folder, pages);
        } else {
            // The file starts like a PDF but has no usable structure, so opening it fails while
            // reading the document. Leaving this block closes the file, so its bytes are on disk
            // before the screen state opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\nnot really a document\n");
        }
        TestPlatform platform;
        TutorialPdfScreenState state(*platform.container, platform.navigator, platform.notices, path);
        // Loading is already over when the constructor returns, so the checks that follow need no
        // waiting.
        QVERIFY(!state.loading());
        QCOMPARE(state.failed(), pages == 0);
        QCOMPARE(state.pages(), pages);
        QCOMPARE(state.cannotOpenText(), u"PDF tidak bisa dibuka."_s);
        state.showPageIndex(shownIndex);
        QCOMPARE(state.pageText(), pageText);
        QCOMPARE(state.canPrevious(), canPrevious);
        QCOMPARE(state.canNext(), canNext);
    }

    // The page item draws the document's page (read by the PDF library, loaded
    // on first use) fitted to its size and centred, on white; nothing is
    // drawn for a page the document does not have.
    void pdfPageIsDrawnFittedAndCentred()
    {
        QTemporaryDir folder;
        TestPlatform platform;
        TutorialPdfScreenState state(*platform.container, platform.navigator, platform.notices, writePdf(folder, 2));
        QVERIFY(state.document());
        const QSizeF points = state.document()->pagePointSize(1);
        QVERIFY(!points.isEmpty());

        TutorialPdfPage page;
        page.setSize(QSizeF(400, 400));
        page.setScreenState(&state);
        // The canvas starts fully transparent, so alpha 0 means that nothing was drawn there,
        // which a white background could not tell from the white page.
        const auto draw = [&page] {
            QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            page.paint(&painter);
            return canvas;
        };
        page.setPageIndex(1);
        const QImage drawn = draw();
        // Repeats the fit by hand: a page of 595 by 842 points, for instance, becomes about 283 by
        // 400 and leaves int(58.67) = 58 pixels free at the left.
        const QSizeF fitted = points.scaled(QSizeF(400, 400), Qt::KeepAspectRatio);
        const int left = int((400 - fitted.width()) / 2);
        QVERIFY(left > 2);  // a portrait page leaves room at the sides
        QCOMPARE(drawn.pixelColor(200, 200), QColor(Qt::white));
        // The samples lie a pixel or two outside the page's edges, so rounding or smoothing of the
        // border cannot decide the result.
        QCOMPARE(drawn.pixelColor(left - 2, 200).alpha(), 0);
        QCOMPARE(drawn.pixelColor(400 - left + 1, 200).alpha(), 0);
        // The page's text ("Halaman 2") is drawn near its top left.
        bool inked = false;
        // Looks for one opaque dark pixel in an 80 by 60 area at the page's top left. The alpha
        // test matters, since a transparent pixel also has a grey value of 0.
        for (int y = 0; y < 60 && !inked; ++y)
            for (int x = left; x < left + 80 && !inked; ++x)
                inked = qGray(drawn.pixel(x, y)) < 128 && qAlpha(drawn.pixel(x, y)) == 255;
        QVERIFY(inked);

        // A two-page document has indexes 0 and 1. Index 2 must leave even the middle transparent,
        // without a blank white sheet.
        page.setPageIndex(2);
        QCOMPARE(draw().pixelColor(200, 200).alpha(), 0);
    }

    // The position is a page index with a fraction while a swipe is under way. It is rounded
    // first, then moved by one and kept inside the three pages: 1.4 becomes 1 and gives 0 and 2,
    // while 1.6 becomes 2 and gives 1 and, at the limit, 2.
    void pdfTurnsFromTheNearestPage_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::newRow("on page 2") << 1.0 << 0 << 2;
        QTest::newRow("mid-swipe, nearer page 2") << 1.4 << 0 << 2;
        QTest::newRow("mid-swipe, nearer page 3") << 1.6 << 1 << 2;
        QTest::newRow("first page stays in the document") << 0.0 << 0 << 1;
    }

    void pdfTurnsFromTheNearestPage()
    {
        QFETCH(double, position);
        QFETCH(int, previous);
        QFETCH(int, next);
        QTemporaryDir folder;
        TestPlatform platform;
        TutorialPdfScreenState state(*platform.container, platform.navigator, platform.notices, writePdf(folder, 3));
        QCOMPARE(state.previousIndex(position), previous);
        QCOMPARE(state.nextIndex(position), next);
        QCOMPARE(state.pageTurnMs(), 280);
    }

    void videoTimes_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Minutes are not carried into hours, so a long video reads 75:00 and not 1:15:00.
        QTest::newRow("75 minutes") << qint64(75 * 60 * 1000) << u"75:00"_s;
        QTest::newRow("5 seconds") << qint64(5000) << u"0:05"_s;
        QTest::newRow("zero") << qint64(0) << u"0:00"_s;
        // 61999 ms is 61 whole seconds, hence 1:01. Rounding up would show a second that has not
        // been reached yet.
        QTest::newRow("partial seconds round down") << qint64(61999) << u"1:01"_s;
    }

    void videoTimes()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(tutorial_video_screen::formatTime(ms), text);
    }

    void videoSetUpPlaysFromTheStart()
    {
        VideoFixture f;
        QVERIFY(!f.controller.ready());
        f.controller.toggle();  // nothing until ready
        QVERIFY(f.player->log.isEmpty());
        QVERIFY(!f.controller.showsBadge());

        // A position other than 0 gives the expected "seek 0" something to undo: playback must
        // begin at the start even if the player loaded elsewhere.
        f.player->positionMs = 1200;
        f.player->durationMs = 75 * 60 * 1000;
        f.player->loaded.complete(true);
        QTRY_VERIFY(f.controller.ready());
        QCOMPARE(f.player->log, (QStringList{u"seek 0"_s, u"play"_s}));
        QCOMPARE(f.controller.durationText(), u"75:00"_s);
        QVERIFY(!f.controller.showsBadge());
    }

    void videoThatCannotLoadKeepsItsIndicator()
    {
        VideoFixture f;
        f.player->loaded.complete(false);
        // There is no signal for something that does not happen, so the test gives the event loop
        // a moment to resume the waiting set-up before it checks that nothing followed.
        QTest::qWait(20);
        QVERIFY(!f.controller.ready());
        QVERIFY(f.player->log.isEmpty());
    }

    void videoPauseAndPlayFlash()
    {
        VideoFixture f;
        f.load(60000);
        f.player->playing = true;

        f.controller.toggle();  // pauses; the play symbol stays
        QCOMPARE(f.player->log, QStringList{u"pause"_s});
        QVERIFY(f.controller.flash());
        QVERIFY(f.controller.showsBadge());
        QVERIFY(!f.controller.playing());
        // The flash time has passed, yet the badge stays, because a paused video shows it without
        // a time limit. While playing, it lasts as long as the flash.
        f.platform.clock->advance(700ms);
        QVERIFY(f.controller.showsBadge());

        f.controller.toggle();  // plays; the pause symbol for 700 ms
        QCOMPARE(f.player->log.last(), u"play"_s);
        QVERIFY(f.controller.showsBadge());
        QVERIFY(f.controller.playing());
        // Checks both sides of the limit: still on at 699 ms, off at 700 ms, counted from the
        // second toggle and not from the first.
        f.platform.clock->advance(699ms);
        QVERIFY(f.controller.flash());
        f.platform.clock->advance(1ms);
        QVERIFY(!f.controller.flash());
        QVERIFY(!f.controller.showsBadge());
    }

    void videoAtTheEndStartsAgain()
    {
        VideoFixture f;
        f.load(30000);
        f.player->playing = false;  // played to its end
        // The position equals the duration, so play alone would have nothing left to show. The
        // seek to 0 has to come before the play.
        f.player->positionMs = 30000;
        f.controller.toggle();
        QCOMPARE(f.player->log, (QStringList{u"seek 0"_s, u"play"_s}));
    }

    void videoSlider()
    {
        VideoFixture f;
        // With a duration of 0 the maximum is 1.0, so the slider keeps a usable range before the
        // length is known.
        f.load(0);
        QCOMPARE(f.controller.sliderMax(), 1.0);
        QCOMPARE(f.controller.sliderValue(), 0.0);

        f.player->durationMs = 90000;
        f.player->positionMs = 95000;  // past the end reads as the end
        QCOMPARE(f.controller.sliderMax(), 90000.0);
        QCOMPARE(f.controller.sliderValue(), 90000.0);

        // While dragging, the slider follows the finger, fraction included, and the elapsed text
        // follows it too: 5500.7 ms reads 0:05. The player is asked for nothing until the drag
        // ends.
        f.controller.dragTo(5500.7);
        QCOMPARE(f.controller.sliderValue(), 5500.7);
        QCOMPARE(f.controller.elapsedText(), u"0:05"_s);
        QVERIFY(f.player->log.isEmpty());
        // Ending the drag sends a single seek, cut to whole milliseconds. The slider then reads
        // the player's own position again, so 5500.7 turns into 5500.0.
        f.controller.endDrag();
        QCOMPARE(f.player->log, QStringList{u"seek 5500"_s});
        QVERIFY(!f.controller.dragging());
        QCOMPARE(f.controller.sliderValue(), 5500.0);
    }

    void aViewerClosedWhileLoadingReleasesItsPlayer()
    {
        TestPlatform platform;
        platform.navigator.startWith(Route(u"TutorialVideoScreen"_s, {}));
        auto* state = new TutorialVideoScreenState(*platform.container, platform.navigator, platform.notices,
                                                   u"/tmp/video.mp4"_s);
        auto owned = std::make_unique<ScriptedPlayer>();
        QPointer<ScriptedPlayer> player = owned.get();
        // This copy is taken before the player is handed over, because the player will no longer
        // exist when the test finishes the loading.
        SharedCompletionOf<bool> loaded = owned->loaded;
        state->usePlayer(std::move(owned));

        state->dispose();  // the page closed
        QVERIFY(!player);  // released and gone
        QCOMPARE(platform.clock->activeTimerCount(), 0);
        // The load succeeds after the page has closed. The waiting set-up must neither touch the
        // deleted player nor turn the controller ready.
        loaded.complete(true);
        QTest::qWait(20);
        QVERIFY(!state->controller()->ready());
        // Disposing does not delete the state, which is why the controller could still be asked
        // above; the test frees it itself.
        delete state;
    }

    void closingTheFlashingViewerStopsItsTimer()
    {
        VideoFixture f;
        f.load(60000);
        // The toggle pauses the video and starts the flash, whose timer is the single one running.
        // Disposing must cancel it, or it would fire into a closed viewer.
        f.controller.toggle();
        QCOMPARE(f.platform.clock->activeTimerCount(), 1);
        f.controller.dispose();
        QCOMPARE(f.platform.clock->activeTimerCount(), 0);
        QVERIFY(!f.player);
    }
};

// Drawing text and pages needs fonts and the GUI platform, so this main creates more than a core
// application.
QTEST_MAIN(TutorialViewersTest)
#include "tst_tutorial_viewers.moc"
