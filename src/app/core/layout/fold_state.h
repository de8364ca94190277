#pragma once

#include "core/platform/display_features.h"

#include <QList>
#include <QRectF>

#include <optional>

class PlatformServices;
class QWindow;

enum class FoldPosture { flat, halfOpenHorizontalHinge, halfOpenVerticalHinge };

// The posture of a foldable display and the hinge's rectangle in window
// coordinates. On a desktop every fold state is flat without bounds.
struct FoldState
{
    FoldPosture posture = FoldPosture::flat;
    std::optional<QRectF> hingeBounds;

    // The first feature that is not a cutout decides: half opened, the
    // posture follows the hinge's orientation (wider than tall: horizontal);
    // otherwise flat. Its bounds are kept either way.
    static FoldState fromFeatures(const QList<DisplayFeature>& features);

    // The fold state of a window from the platform's display features; flat
    // when the platform reports none or has no such service.
    static FoldState of(const PlatformServices& services, const QWindow* window);

    bool operator==(const FoldState&) const = default;
};
