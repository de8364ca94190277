#pragma once

#include "core/navigation/screen_state.h"

#include <QtQml/qqmlregistration.h>

// The full-page picture of a ticket or a chat message: black, with a back
// arrow; the picture pans by dragging and zooms by wheel or pinch within
// [minScale, maxScale].
class FeedbackImageViewerState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(qreal minScale READ minScale CONSTANT)
    Q_PROPERTY(qreal maxScale READ maxScale CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    FeedbackImageViewerState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString url,
                             QObject* parent = nullptr);
    ~FeedbackImageViewerState() override;

    QString url() const { return url_; }
    static constexpr qreal minimumScale = 1.0;
    static constexpr qreal maximumScale = 5.0;
    qreal minScale() const { return minimumScale; }
    qreal maxScale() const { return maximumScale; }
    QString backLabel() const { return QStringLiteral("Kembali"); }

    // The scale after one wheel step (up zooms in by 1.2, down out), kept
    // in the range.
    Q_INVOKABLE qreal zoomedByWheel(qreal current, qreal angleDelta) const;
    Q_INVOKABLE void goBack();

private:
    QString url_;
};
