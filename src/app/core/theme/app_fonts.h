#pragma once

#include <QString>
#include <QStringList>

// The typefaces of the app: the serif display face for titles, names,
// initials and large figures, the body face for other texts, and the
// scripture reader's default face. All are bundled; a face the system
// already has is used from the system.
namespace app_fonts {
QString displayFamily();  // "Playfair Display"
QString bodyFamily();     // "Lato"
QString readerFamily();   // "Merriweather"
// The other faces the reader settings offer: "Lora", "Open Sans", "Roboto".
QStringList readerChoiceFamilies();

// Registers, once, the bundled files of each face the system lacks, and
// makes the body face the application's default font. Returns the faces now
// available, from the system or from the bundle.
QStringList registerBundledFonts();

// The bundled files (`tavelin-fonts/*.ttf` beside the App library, or in
// the install's data folder) that belong to `family`.
QStringList bundledFilesOf(const QString& family);
} // namespace app_fonts
