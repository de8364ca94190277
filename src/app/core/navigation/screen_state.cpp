/*
 * Ties a screen's coroutines to the life of its page. The navigator's pageClosed signal leads to
 * dispose(), which clears the flag that guarded awaits test on resuming. The exception they then
 * throw ends in the wrapper that launch() puts round the task.
 */
#include "screen_state.h"

#include "notice_area.h"
#include "core/utils/async.h"

NoticeArea::~NoticeArea() = default;

ScreenState::ScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                         QObject* parent)
    : QObject(parent), container_(container), navigator_(&navigator), notices_(notices)
{
    connect(&navigator, &Navigator::pageClosed, this, [this](PageId page) {
        // Id 0 means no page is assigned yet, so no closing page matches before setPageId().
        if (pageId_ != 0 && page == pageId_)
            dispose();
    });
}

ScreenState::~ScreenState() = default;

void ScreenState::setPageId(PageId page)
{
    pageId_ = page;
}

void ScreenState::dispose()
{
    if (!mounted_)
        return;
    // Cleared before onDispose(), so a nested dispose() returns at once.
    mounted_ = false;
    onDispose();
    emit mountedChanged();
}

namespace {
QCoro::Task<> endingQuietlyWhenClosed(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const ScreenClosed&) {
        // The page closed: nothing is left to do or to say.
    }
}
} // namespace

void ScreenState::launch(QCoro::Task<> task)
{
    fireAndForget(endingQuietlyWhenClosed(std::move(task)),
                  QStringLiteral("[%1] ").arg(QString::fromLatin1(metaObject()->className())));
}
