#pragma once

#include <QtGlobal>

// Window classes and page widths. Every width is in logical pixels.

// The class of a window by its width: compact below 600, medium below 840,
// expanded from 840 on.
enum class WindowSize { compact, medium, expanded };

// The widest a page body grows on a window that is not compact.
enum class PageWidth { form, content, wide };

namespace breakpoints {

inline constexpr qreal mediumMinWidth = 600;
inline constexpr qreal expandedMinWidth = 840;
inline constexpr qreal coverScreenMaxWidth = 400;

// WindowSize.of: the class of the window's current width.
WindowSize windowSizeOf(qreal windowWidth);

// A window narrower than 400 (the outer screen of a foldable phone).
bool isCoverScreen(qreal windowWidth);

// 480, 760 or 1080.
int maxWidthOf(PageWidth width);

} // namespace breakpoints
