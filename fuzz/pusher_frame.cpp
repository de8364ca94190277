// Frames from the channel server: the frame itself, then every reading of its
// data that the client makes.
#include "core/realtime/pusher_protocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto frame = pusher_protocol::parseFrame(text);
    if (!frame)
        return 0;
    (void)pusher_protocol::parseConnectionEstablished(frame->data);
    (void)pusher_protocol::dataObject(frame->data);
    (void)pusher_protocol::parseError(frame->data);
    (void)pusher_protocol::dataText(frame->data);
    return 0;
}
