/*
 * Plays a local tutorial video and gives the viewer its slider, times and play button. The page
 * hands in a media object, the screen state wraps it as a player, and the controller initializes
 * it, seeks to the start and plays. Until that has succeeded, toggle() does nothing. A drag
 * overrides the shown position and seeks only at its end. dispose() releases the player and may be
 * called repeatedly, since the screen's end and both destructors reach it.
 */
#include "tutorial_video_screen.h"

#include "core/di/provider_container.h"
#include "core/platform/platform_services.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace tutorial_video_screen {
QString formatTime(qint64 milliseconds)
{
    // A negative time counts as 0. 125000 ms is 125 s and gives "2:05"; minutes run on past an
    // hour, so 3725000 ms gives "62:05".
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    return QString::number(seconds / 60) + u':' + QString::number(seconds % 60).rightJustified(2, u'0');
}
} // namespace tutorial_video_screen

TutorialVideoController::TutorialVideoController(TimerScheduler& timers, QObject* parent)
    : QObject(parent), timers_(timers)
{
}

TutorialVideoController::~TutorialVideoController()
{
    dispose();
}

void TutorialVideoController::setPlayer(std::unique_ptr<VideoPlayer> player)
{
    // The first player is kept until dispose(); a later one, or one that comes after dispose(), is
    // destroyed on return.
    if (disposed_ || player_ || !player)
        return;
    player_ = std::move(player);
    // Every change of the player redraws the viewer.
    connect(player_.get(), &VideoPlayer::changed, this, &TutorialVideoController::changed);
    fireAndForget(setUp(QPointer<TutorialVideoController>(this)), u"[Tutorial video] "_s);
}

QCoro::Task<> TutorialVideoController::setUp(QPointer<TutorialVideoController> self)
{
    auto initializing = self->player_->initialize();
    const bool loaded = co_await std::move(initializing);
    // The controller may be deleted or disposed during the wait, so self is tested before its
    // members are read.
    if (!self || self->disposed_ || !loaded || !self->player_)
        co_return;  // a video that cannot be set up keeps its indicator
    self->ready_ = true;
    self->player_->seek(0);
    self->player_->play();
    emit self->changed();
}

qint64 TutorialVideoController::durationMs() const
{
    return player_ ? std::max<qint64>(player_->duration(), 0) : 0;
}

double TutorialVideoController::sliderMax() const
{
    const qint64 duration = durationMs();
    // An unknown duration gives 1.0, so the slider's range is not empty.
    return duration > 0 ? double(duration) : 1.0;
}

double TutorialVideoController::sliderValue() const
{
    // The dragged position wins over playback, so the knob does not jump back during a drag.
    if (dragMs_)
        return *dragMs_;
    const qint64 duration = durationMs();
    if (duration == 0 || !player_)
        return 0.0;
    return double(std::clamp<qint64>(player_->position(), 0, duration));
}

QString TutorialVideoController::elapsedText() const
{
    return tutorial_video_screen::formatTime(qint64(sliderValue()));
}

QString TutorialVideoController::durationText() const
{
    return tutorial_video_screen::formatTime(durationMs());
}

void TutorialVideoController::toggle()
{
    if (!ready_ || !player_ || disposed_)
        return;
    if (player_->isPlaying()) {
        player_->pause();
    } else {
        const qint64 duration = durationMs();
        // At the end of the video, play starts over from 0.
        if (duration > 0 && player_->position() >= duration)
            player_->seek(0);
        player_->play();
    }
    if (flashTimer_)
        flashTimer_->stop();
    flash_ = true;
    flashTimer_ = timers_.createTimer();
    connect(flashTimer_.get(), &AppTimer::timeout, this, [this] {
        // While paused the timeout changes nothing, so the flash stays on until a toggle() to play
        // starts a new timer and that one runs out.
        if (!disposed_ && playing()) {
            flash_ = false;
            emit changed();
        }
    });
    flashTimer_->start(tutorial_video_screen::flashDuration);
    emit changed();
}

void TutorialVideoController::dragTo(double value)
{
    if (disposed_)
        return;
    dragMs_ = value;
    emit changed();
}

void TutorialVideoController::endDrag()
{
    if (!dragMs_ || disposed_)
        return;
    if (player_)
        player_->seek(qint64(*dragMs_));
    dragMs_.reset();
    emit changed();
}

void TutorialVideoController::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    if (flashTimer_)
        flashTimer_->stop();
    flashTimer_.reset();
    if (player_) {
        // Disconnected first, so changes emitted during release() no longer reach the viewer.
        player_->disconnect(this);
        player_->release();
        player_.reset();
    }
}

// ---------------------------------------------------------------------------

TutorialVideoScreenState::TutorialVideoScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, QString file, QObject* parent)
    : ScreenState(container, navigator, notices, parent), file_(std::move(file)),
      controller_(new TutorialVideoController(container.services().require<TimerScheduler>(), this))
{
    // Before the page makes its MediaPlayer.
    media_backend::preferFfmpeg();
}

TutorialVideoScreenState::~TutorialVideoScreenState()
{
    controller_->dispose();
}

void TutorialVideoScreenState::attachPlayer(QObject* mediaPlayer)
{
    if (!mediaPlayer)
        return;
    usePlayer(std::make_unique<MediaObjectPlayer>(mediaPlayer, QUrl::fromLocalFile(file_)));
}

void TutorialVideoScreenState::usePlayer(std::unique_ptr<VideoPlayer> player)
{
    // A player that arrives after the screen has ended is dropped here and does not start.
    if (!mounted())
        return;
    controller_->setPlayer(std::move(player));
}

void TutorialVideoScreenState::close()
{
    navigator().pop();
}

void TutorialVideoScreenState::onDispose()
{
    controller_->dispose();
}
