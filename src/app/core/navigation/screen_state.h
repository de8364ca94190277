#pragma once

#include "navigator.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <utility>

class NoticeArea;
class ProviderContainer;

// Thrown out of a screen coroutine by `ScreenState::guarded` when the page
// closed while it waited; launch() ends such a coroutine without a word.
struct ScreenClosed
{
};

// Base of every screen's state: the container, the navigator and notice area
// of the window it is shown in, and whether it is still shown (`mounted`).
//
// A screen coroutine awaits everything through guarded(): when the page has
// closed meanwhile (the state unmounted or destroyed), the coroutine ends
// there and runs no further. The awaited task is a local first (g++ 12
// mishandles temporaries in a co_await expression; guarded() takes none):
//
//     auto request = client.get(...);
//     const HttpReply reply = co_await guarded(request);
//     // still shown here
//
// The coroutine ends by a ScreenClosed exception that launch() swallows: a
// `catch (...)` between the await and launch() must let it through
// (`catch (const ScreenClosed&) { throw; }`), or better, turn failures into
// values in a helper coroutine outside the guarded await.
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

    // The page closed: every running task stops at its next guarded await.
    Q_INVOKABLE void dispose();

    template <typename T>
    class Guarded;
    // Awaits `task` (a local of the coroutine: a temporary does not
    // compile); afterwards, if the page has closed, ends the awaiting
    // coroutine (see above) instead of returning the task's value.
    template <typename T>
    Guarded<T> guarded(QCoro::Task<T>& task) const
    {
        return Guarded<T>(this, task);
    }

signals:
    void mountedChanged();

protected:
    // Runs work that belongs to this screen; a failure that escapes it is
    // written to the console and never reaches the user as a crash. Work
    // ended by guarded() because the page closed ends silently.
    void launch(QCoro::Task<> task);
    virtual void onDispose() {}

private:
    ProviderContainer& container_;
    QPointer<Navigator> navigator_;
    NoticeArea& notices_;
    PageId pageId_ = 0;
    bool mounted_ = true;
};

template <typename T>
class ScreenState::Guarded
{
public:
    Guarded(const ScreenState* state, const QCoro::Task<T>& task) : state_(state), awaiter_(task.operator co_await()) {}

    bool await_ready() const noexcept { return awaiter_.await_ready(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { awaiter_.await_suspend(awaiting); }
    T await_resume()
    {
        if (!state_ || !state_->mounted())
            throw ScreenClosed{};
        return awaiter_.await_resume();
    }

private:
    using Awaiter = decltype(std::declval<const QCoro::Task<T>&>().operator co_await());

    QPointer<const ScreenState> state_;
    Awaiter awaiter_;
};
