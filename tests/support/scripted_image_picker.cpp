/*
 * Answers each pick request with the next scripted list of files, prepared into a folder.
 */
#include "scripted_image_picker.h"

QCoro::Task<QStringList> ScriptedImagePicker::pickImages(ImagePickOptions options)
{
    requests << options;
    const QStringList chosen = answers.isEmpty() ? QStringList() : answers.takeFirst();
    const QString target = folder.isEmpty() ? image_picking::temporaryFolder() : folder;
    QStringList prepared;
    for (const QString& path : chosen) {
        if (const auto file = image_picking::prepare(path, options, target))
            prepared << *file;
        // A single pick stops after the first chosen file, even when preparing it gave nothing.
        if (!options.multiple)
            break;
    }
    co_return prepared;
}
