#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

class QWindow;

// One physical feature of a display: a fold, a hinge or a camera cutout,
// with its rectangle in window coordinates.
struct DisplayFeature
{
    enum class Type { fold, hinge, cutout };
    enum class State { unknown, flat, halfOpened };

    Type type = Type::fold;
    State state = State::unknown;
    QRectF bounds;

    bool operator==(const DisplayFeature&) const = default;
};

// The display features the platform reports for a window. A desktop without
// folds or hinges reports none; `changed` fires when a device folds.
class DisplayFeatures : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DisplayFeatures() override;

    virtual QList<DisplayFeature> featuresFor(const QWindow* window) const = 0;

signals:
    void changed();
};
