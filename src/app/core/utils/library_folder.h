#pragma once

#include <QString>
#include <QStringList>

// Files that ship beside the program's libraries (the camera's, the PDF
// engine's and the media library, the bundled typefaces) are looked up in
// the folder they were built into, then in the install folder.
namespace library_folder {
// The folder of the loaded App library; empty when it cannot be told.
QString own();
// The first `<folder>/<relativePath>` of `folders` that exists (a file or a
// folder), as an absolute path; empty folders are skipped, and none found
// gives an empty text.
QString find(const QString& relativePath, const QStringList& folders);
// The library `fileName` that App loads on first use: beside the App
// library, else in the install folder's library folder; empty when it is a
// file in neither.
QString appLibrary(const QString& fileName);
} // namespace library_folder
