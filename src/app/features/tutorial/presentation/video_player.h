#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

// What the video viewer needs of a media player. `changed()` on every change
// of position, duration or playing state.
class VideoPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~VideoPlayer() override;

    // Loads the source; true once it can play, false when it cannot be read.
    virtual QCoro::Task<bool> initialize() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 position() const = 0;   // ms
    virtual qint64 duration() const = 0;   // ms, 0 while unknown
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // Stops and lets go of the media; the player is unusable afterwards.
    virtual void release() = 0;

signals:
    void changed();
};

// The player over a Qt Multimedia media player object (the page's
// `MediaPlayer`, or a `QMediaPlayer`), reached through its properties,
// slots and signals, so that the app's own library need not link Qt
// Multimedia. The ffmpeg backend is asked for before the first player is
// made (media_backend::preferFfmpeg).
class MediaObjectPlayer final : public VideoPlayer
{
    Q_OBJECT
public:
    MediaObjectPlayer(QObject* mediaPlayer, QUrl source, QObject* parent = nullptr);
    ~MediaObjectPlayer() override;

    QCoro::Task<bool> initialize() override;
    bool isPlaying() const override;
    qint64 position() const override;
    qint64 duration() const override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void release() override;

    // The media status as its enumerator number (QMediaPlayer::MediaStatus).
    int mediaStatus() const;

signals:
    void statusChanged();

private:
    void forward(const char* signal, const char* slot);

    QPointer<QObject> player_;
    QUrl source_;
};

namespace media_backend {
// Asks Qt Multimedia for its ffmpeg backend (the other backend installed
// here cannot read MP4), unless the environment already chose one. Takes
// effect only before the first media object of the process exists.
void preferFfmpeg();
} // namespace media_backend
