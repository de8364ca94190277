#pragma once

#include <QString>

// Files that ship beside the App library (the camera's library, the bundled
// typefaces) are looked up from the folder the library was loaded from, then
// from the install folder.
namespace library_folder {
// The folder of the loaded App library; empty when it cannot be told.
QString own();
// The first of `own() + "/" + relativePath` and `installed + "/" +
// relativePath` that exists (a file or a folder); empty when neither does.
QString find(const QString& relativePath, const QString& installed);
} // namespace library_folder
