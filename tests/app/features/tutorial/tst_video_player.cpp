// The media player adapter over a real QMediaPlayer on the ffmpeg backend,
// with the demo clip: it loads, knows its duration, hands frames to a video
// sink, and lets go of the media when released.
#include "task_runner.h"

#include "features/tutorial/presentation/video_player.h"
#include "test_paths.h"

#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

using namespace Qt::StringLiterals;

class VideoPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Multimedia picks its backend when it is first used, so the preference has to be set
    // before any test creates a QMediaPlayer.
    void initTestCase() { media_backend::preferFfmpeg(); }

    void theDemoClipLoadsAndPlays()
    {
        const QString clip = test_paths::demoDataDir() + QStringLiteral("/tutorial/tutorial.mp4");
        QVERIFY(QFile::exists(clip));
        // The adapter is handed a plain pointer to this object, which is declared first so that it
        // outlives both the sink and the adapter.
        QMediaPlayer media;
        QVideoSink sink;
        media.setVideoSink(&sink);
        MediaObjectPlayer player(&media, QUrl::fromLocalFile(clip));

        QVERIFY(runTask(player.initialize(), 20000));
        // A loaded clip may already have moved on to buffered by the time this line runs, so both
        // states count as success.
        QVERIFY(player.mediaStatus() == QMediaPlayer::LoadedMedia || player.mediaStatus() == QMediaPlayer::BufferedMedia);
        QTRY_VERIFY(player.duration() > 0);
        // The range leaves half a second on either side of 4000 ms, so small differences in how
        // the length is measured do not fail the test.
        QVERIFY2(player.duration() >= 3500 && player.duration() <= 4500, qPrintable(QString::number(player.duration())));

        QSignalSpy changes(&player, &VideoPlayer::changed);
        player.play();
        QTRY_VERIFY(player.isPlaying());
        // Frames arrive some time after play, once the first one is decoded, hence the longer
        // limit.
        QTRY_VERIFY_WITH_TIMEOUT(sink.videoFrame().isValid(), 10000);
        QCOMPARE(sink.videoFrame().size(), QSize(320, 180));
        QTRY_VERIFY(player.position() > 0);
        QVERIFY(changes.count() > 0);
        player.pause();
        QTRY_VERIFY(!player.isPlaying());

        player.release();
        QVERIFY(media.source().isEmpty());
        QCOMPARE(media.playbackState(), QMediaPlayer::StoppedState);
    }

    void anUnreadableFileDoesNotLoad()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"video.mp4"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a video at all");
        // Closing writes the buffered text to disk; otherwise the player could find an empty file
        // instead of an unreadable one.
        file.close();
        QMediaPlayer media;
        MediaObjectPlayer player(&media, QUrl::fromLocalFile(path));
        QVERIFY(!runTask(player.initialize(), 20000));
    }
};

QTEST_MAIN(VideoPlayerTest)
#include "tst_video_player.moc"
