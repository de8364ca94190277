#pragma once

#include "notice_area.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppTimer;
class TimerScheduler;

// The notice area of a window, shown by NoticeHost.qml. One notice shows at a
// time, and it shows at once: a notice belongs to the moment it is raised, so
// a newer one takes the place of the one showing instead of waiting behind it
// (and arriving late, on a page it was not meant for). A notice goes when its
// time is up, when its action is pressed, when the user dismisses it, when a
// newer one comes, or on hideCurrent().
class QmlNoticeArea : public QObject, public NoticeArea
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the root view")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool hasBackgroundColor READ hasBackgroundColor NOTIFY currentChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY currentChanged)
    Q_PROPERTY(bool hasTextColor READ hasTextColor NOTIFY currentChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
    Q_PROPERTY(bool floating READ floating NOTIFY currentChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY currentChanged)
    Q_PROPERTY(bool hasCornerRadius READ hasCornerRadius NOTIFY currentChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
public:
    explicit QmlNoticeArea(TimerScheduler& timers, QObject* parent = nullptr);
    ~QmlNoticeArea() override;

    void show(Notice notice) override;
    void hideCurrent() override;

    // The notice showing now, if any.
    const std::optional<Notice>& current() const { return current_; }

    bool showing() const { return current_.has_value(); }
    QString text() const { return current_ ? current_->text : QString(); }
    bool hasBackgroundColor() const { return current_ && current_->backgroundColor; }
    QColor backgroundColor() const { return hasBackgroundColor() ? *current_->backgroundColor : QColor(); }
    bool hasTextColor() const { return current_ && current_->textColor; }
    QColor textColor() const { return hasTextColor() ? *current_->textColor : QColor(); }
    bool floating() const { return current_ && current_->floating; }
    bool bold() const { return current_ && current_->bold; }
    bool hasCornerRadius() const { return current_ && current_->cornerRadius; }
    qreal cornerRadius() const { return hasCornerRadius() ? *current_->cornerRadius : 0.0; }
    QString actionLabel() const { return current_ && current_->action ? current_->action->label : QString(); }

    // The user pressed the notice's action: run it, then the notice goes.
    Q_INVOKABLE void triggerAction();
    Q_INVOKABLE void dismiss() { hideCurrent(); }

signals:
    void currentChanged();

private:
    TimerScheduler& timers_;
    std::unique_ptr<AppTimer> timer_;
    std::optional<Notice> current_;
};
