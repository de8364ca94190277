/*
 * Drives a Qt Multimedia player through its meta-object alone: state is read from named
 * properties, commands are invoked by name, and its signals are relayed as changed() and
 * statusChanged(). initialize() sets the source, then waits on statusChanged() and reads the state
 * again at each wake-up. After release() the reads fall back to defaults and the commands do
 * nothing.
 */
#include "video_player.h"

#include "core/utils/signal_wait.h"

#include <QMetaMethod>
#include <QVariant>

VideoPlayer::~VideoPlayer() = default;

namespace {
// QMediaPlayer's enumerators, by number.
constexpr int playingState = 1;
constexpr int loadedMedia = 2;
constexpr int bufferingMedia = 4;
constexpr int bufferedMedia = 5;
constexpr int endOfMedia = 6;
constexpr int invalidMedia = 7;

// Status 3 is not in the list, so initialize() keeps waiting on it.
bool canPlay(int status)
{
    return status == loadedMedia || status == bufferingMedia || status == bufferedMedia || status == endOfMedia;
}
} // namespace

namespace media_backend {
void preferFfmpeg()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}
} // namespace media_backend

MediaObjectPlayer::MediaObjectPlayer(QObject* mediaPlayer, QUrl source, QObject* parent)
    : VideoPlayer(parent), player_(mediaPlayer), source_(std::move(source))
{
    if (!player_)
        return;
    forward("positionChanged(qint64)", "changed()");
    forward("durationChanged(qint64)", "changed()");
    // A playable status is not enough for initialize(), which also needs a duration: a late one
    // has to wake it.
    forward("durationChanged(qint64)", "statusChanged()");
    forward("playbackStateChanged(QMediaPlayer::PlaybackState)", "changed()");
    forward("mediaStatusChanged(QMediaPlayer::MediaStatus)", "statusChanged()");
    forward("errorChanged()", "statusChanged()");
}

MediaObjectPlayer::~MediaObjectPlayer()
{
    release();
}

void MediaObjectPlayer::forward(const char* signal, const char* slot)
{
    const QMetaObject* meta = player_->metaObject();
    const int signalIndex = meta->indexOfSignal(QMetaObject::normalizedSignature(signal));
    const int slotIndex = metaObject()->indexOfSignal(QMetaObject::normalizedSignature(slot));
    // An index of -1 means the name was not found; that pair is skipped silently.
    if (signalIndex >= 0 && slotIndex >= 0)
        QObject::connect(player_, meta->method(signalIndex), this, metaObject()->method(slotIndex));
}

int MediaObjectPlayer::mediaStatus() const
{
    return player_ ? player_->property("mediaStatus").toInt() : invalidMedia;
}

QCoro::Task<bool> MediaObjectPlayer::initialize()
{
    QPointer<MediaObjectPlayer> self(this);
    if (!player_)
        co_return false;
    player_->setProperty("source", source_);
    // The state is read before each wait, so a change made while the source was being set is not
    // missed. Status 2 with duration 0 waits; when the duration becomes 5000, the result is true.
    // The object may be gone after a wait, hence the test of self.
    while (self && self->player_) {
        const int status = self->mediaStatus();
        if (status == invalidMedia || self->player_->property("error").toInt() != 0)
            co_return false;
        if (canPlay(status) && self->duration() > 0)
            co_return true;
        co_await nextEmission(self.data(), &MediaObjectPlayer::statusChanged);
    }
    co_return false;
}

bool MediaObjectPlayer::isPlaying() const
{
    return player_ && player_->property("playbackState").toInt() == playingState;
}

qint64 MediaObjectPlayer::position() const
{
    return player_ ? player_->property("position").toLongLong() : 0;
}

qint64 MediaObjectPlayer::duration() const
{
    return player_ ? player_->property("duration").toLongLong() : 0;
}

void MediaObjectPlayer::play()
{
    if (player_)
        QMetaObject::invokeMethod(player_, "play");
}

void MediaObjectPlayer::pause()
{
    if (player_)
        QMetaObject::invokeMethod(player_, "pause");
}

void MediaObjectPlayer::seek(qint64 positionMs)
{
    if (player_)
        QMetaObject::invokeMethod(player_, "setPosition", Q_ARG(qint64, positionMs));
}

void MediaObjectPlayer::release()
{
    if (!player_)
        return;
    QObject* player = player_;
    // Cleared before the calls below, so a nested or second release() returns at once.
    player_ = nullptr;
    // Cut before the stop, whose signals would otherwise still be relayed.
    player->disconnect(this);
    QMetaObject::invokeMethod(player, "stop");
    player->setProperty("source", QUrl());
    emit statusChanged();  // a waiting initialize() ends
}
