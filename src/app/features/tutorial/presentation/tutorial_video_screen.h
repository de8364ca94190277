#pragma once

#include "video_player.h"

#include "core/navigation/screen_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class AppTimer;
class TimerScheduler;

namespace tutorial_video_screen {
inline constexpr std::chrono::milliseconds flashDuration{700};
inline constexpr int maxWidth = 900;
inline const QString closeLabel = QStringLiteral("Tutup");
inline const QString playPauseLabel = QStringLiteral("Putar atau jeda");
// Whole minutes (not limited to 60), ":" and the seconds as two digits.
QString formatTime(qint64 milliseconds);
} // namespace tutorial_video_screen

// The video viewer's logic over a VideoPlayer: set-up (ready, then playing
// from the start), play and pause with the symbol's 700 ms flash, the
// slider's value while dragged, the times, and the release at close.
class TutorialVideoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the video viewer")
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool flash READ flash NOTIFY changed)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(double sliderMax READ sliderMax NOTIFY changed)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
public:
    explicit TutorialVideoController(TimerScheduler& timers, QObject* parent = nullptr);
    ~TutorialVideoController() override;

    // Takes the player and runs the set-up.
    void setPlayer(std::unique_ptr<VideoPlayer> player);
    VideoPlayer* player() const { return player_.get(); }

    bool ready() const { return ready_; }
    bool playing() const { return player_ && player_->isPlaying(); }
    bool flash() const { return flash_; }
    // The centred symbol: when ready and not playing, or while flashing.
    bool showsBadge() const { return (ready_ && !playing()) || flash_; }
    bool dragging() const { return dragMs_.has_value(); }
    std::optional<double> dragMs() const { return dragMs_; }
    double sliderMax() const;
    double sliderValue() const;
    QString elapsedText() const;
    QString durationText() const;

    Q_INVOKABLE void toggle();
    // The user drags the slider to `value` (ms).
    Q_INVOKABLE void dragTo(double value);
    // The drag ended: seek to the whole milliseconds, then let go.
    Q_INVOKABLE void endDrag();

    // The viewer closed: the flash timer stops, the player is released.
    void dispose();
    bool isDisposed() const { return disposed_; }

signals:
    void changed();

private:
    static QCoro::Task<> setUp(QPointer<TutorialVideoController> self);
    qint64 durationMs() const;

    TimerScheduler& timers_;
    std::unique_ptr<VideoPlayer> player_;
    std::unique_ptr<AppTimer> flashTimer_;
    bool ready_ = false;
    bool flash_ = false;
    bool disposed_ = false;
    std::optional<double> dragMs_;
};

// The video tutorial: the page's media player, driven by the controller.
class TutorialVideoScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString file READ file CONSTANT)
    Q_PROPERTY(TutorialVideoController* controller READ controller CONSTANT)
    Q_PROPERTY(int maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString playPauseLabel READ playPauseLabel CONSTANT)
public:
    QString closeLabel() const { return tutorial_video_screen::closeLabel; }
    QString playPauseLabel() const { return tutorial_video_screen::playPauseLabel; }
    TutorialVideoScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString file,
                             QObject* parent = nullptr);
    ~TutorialVideoScreenState() override;

    QString file() const { return file_; }
    TutorialVideoController* controller() const { return controller_; }
    int maxWidth() const { return tutorial_video_screen::maxWidth; }

    // The page's MediaPlayer (a QML object): wrapped and set up.
    Q_INVOKABLE void attachPlayer(QObject* mediaPlayer);
    // Any other player (tests).
    void usePlayer(std::unique_ptr<VideoPlayer> player);
    Q_INVOKABLE void close();

protected:
    void onDispose() override;

private:
    QString file_;
    TutorialVideoController* controller_;
};
