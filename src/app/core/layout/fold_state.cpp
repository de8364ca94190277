/*
 * Reduces a window's display features to one posture and hinge rectangle, stopping at the first
 * feature that is not a cutout.
 */
#include "fold_state.h"

#include "core/platform/platform_services.h"

FoldState FoldState::fromFeatures(const QList<DisplayFeature>& features)
{
    for (const DisplayFeature& feature : features) {
        if (feature.type == DisplayFeature::Type::cutout)
            continue;
        if (feature.state == DisplayFeature::State::halfOpened) {
            // Bounds with equal sides count as a vertical hinge.
            const bool horizontal = feature.bounds.width() > feature.bounds.height();
            return {horizontal ? FoldPosture::halfOpenHorizontalHinge : FoldPosture::halfOpenVerticalHinge,
                    feature.bounds};
        }
        return {FoldPosture::flat, feature.bounds};
    }
    // Reached with an empty list or cutouts alone: flat, no bounds.
    return {};
}

FoldState FoldState::of(const PlatformServices& services, const QWindow* window)
{
    const auto* features = services.find<DisplayFeatures>();
    return features ? fromFeatures(features->featuresFor(window)) : FoldState{};
}
