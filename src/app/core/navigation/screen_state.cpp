#include "screen_state.h"

#include "notice_area.h"
#include "core/utils/async.h"

NoticeArea::~NoticeArea() = default;

ScreenState::ScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                         QObject* parent)
    : QObject(parent), container_(container), navigator_(&navigator), notices_(notices)
{
    connect(&navigator, &Navigator::pageClosed, this, [this](PageId page) {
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
    mounted_ = false;
    onDispose();
    emit mountedChanged();
}

void ScreenState::launch(QCoro::Task<> task)
{
    fireAndForget(std::move(task), QStringLiteral("[%1] ").arg(QString::fromLatin1(metaObject()->className())));
}
