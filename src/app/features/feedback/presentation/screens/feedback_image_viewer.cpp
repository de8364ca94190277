/*
 * Holds one image address for its page and computes the zoom after wheel movement.
 */
#include "feedback_image_viewer.h"

#include <QtGlobal>

FeedbackImageViewerState::FeedbackImageViewerState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, QString url, QObject* parent)
    : ScreenState(container, navigator, notices, parent), url_(std::move(url))
{
}

FeedbackImageViewerState::~FeedbackImageViewerState() = default;

qreal FeedbackImageViewerState::zoomedByWheel(qreal current, qreal angleDelta) const
{
    constexpr qreal step = 1.2;
    // Only the sign of angleDelta counts, and zero keeps the scale. From 4.5, a step up gives 5.4,
    // cut to 5.
    const qreal factor = angleDelta > 0 ? step : (angleDelta < 0 ? 1 / step : 1);
    return qBound(minimumScale, current * factor, maximumScale);
}

void FeedbackImageViewerState::goBack()
{
    if (mounted())
        navigator().pop();
}
