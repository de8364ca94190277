#pragma once

#include <QString>

// The two typefaces bundled with the app: the serif display face for titles,
// names, initials and large figures, and the body face for other texts.
namespace app_fonts {
QString displayFamily();  // "Playfair Display"
QString bodyFamily();     // "Lato"

// Loads the bundled font files once; returns the families that loaded.
QStringList registerBundledFonts();
} // namespace app_fonts
