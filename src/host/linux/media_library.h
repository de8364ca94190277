#pragma once

#include <QString>

// The media features library (Qt Multimedia), loaded on first use: beside
// the program, else in the installed library folder.
namespace media_library {
// The library's file as found, empty when it is nowhere.
QString location();
// Whether the desktop has a camera; false when the library cannot load.
bool hasVideoInput();
} // namespace media_library
