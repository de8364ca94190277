// The features that need Qt Multimedia, in a library of their own: the host
// loads it on first use (media_library.h), so the start does not load the
// multimedia stack and its codecs.
#include <QCameraDevice>
#include <QMediaDevices>

extern "C" Q_DECL_EXPORT bool tavelin_media_has_video_input()
{
    return !QMediaDevices::videoInputs().isEmpty();
}
