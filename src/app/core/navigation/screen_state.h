#pragma once

#include "navigator.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

class NoticeArea;
class ProviderContainer;

// Base of every screen's state: the container, the navigator and notice area
// of the window it is shown in, and whether it is still shown (`mounted`).
//
// A screen coroutine takes a guard before its first await and stops silently
// once the guard is false, because the page may close (and the state be
// destroyed) while a request runs:
//
//     auto alive = guard();
//     auto reply = co_await client.get(...);
//     if (!alive) co_return;
class ScreenState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool mounted READ mounted NOTIFY mountedChanged)
public:
    ScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                QObject* parent = nullptr);
    ~ScreenState() override;

    ProviderContainer& container() const { return container_; }
    Navigator& navigator() const { return *navigator_; }
    NoticeArea& notices() const { return notices_; }

    bool mounted() const { return mounted_; }

    // The page this state belongs to; when the navigator closes that page the
    // state unmounts itself.
    PageId pageId() const { return pageId_; }
    void setPageId(PageId page);

    // The page closed: stop every running task at its next check.
    Q_INVOKABLE void dispose();

    class Guard
    {
    public:
        explicit Guard(const ScreenState* state) : state_(state) {}
        explicit operator bool() const { return state_ && state_->mounted(); }

    private:
        QPointer<const ScreenState> state_;
    };
    Guard guard() const { return Guard(this); }

signals:
    void mountedChanged();

protected:
    // Runs work that belongs to this screen; a failure that escapes it is
    // written to the console and never reaches the user as a crash.
    void launch(QCoro::Task<> task);
    virtual void onDispose() {}

private:
    ProviderContainer& container_;
    QPointer<Navigator> navigator_;
    NoticeArea& notices_;
    PageId pageId_ = 0;
    bool mounted_ = true;
};
