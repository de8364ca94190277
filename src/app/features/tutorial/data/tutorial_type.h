#pragma once

#include <QString>

#include <array>

// The two tutorials the server publishes, in this order.
enum class TutorialType
{
    Video,
    Pdf,
};

namespace tutorial_type {

inline constexpr std::array<TutorialType, 2> all{TutorialType::Video, TutorialType::Pdf};

// The kind's name in paths and keys ("video", "pdf").
QString name(TutorialType type);
// The extension of its cached file ("mp4", "pdf").
QString extension(TutorialType type);

} // namespace tutorial_type
