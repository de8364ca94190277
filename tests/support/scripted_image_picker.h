#pragma once

#include "core/platform/image_picker.h"

#include <QList>
#include <QStringList>

// An image picker that answers from a script: each request takes the next
// answer (the source files the "user" chose; an empty list cancels) and
// prepares those files as the real picker does, into `folder`. Every
// request's options are kept.
class ScriptedImagePicker final : public ImagePicker
{
public:
    QCoro::Task<QStringList> pickImages(ImagePickOptions options) override;

    QList<QStringList> answers;
    QList<ImagePickOptions> requests;
    QString folder;  // the app's temporary folder when empty
};
