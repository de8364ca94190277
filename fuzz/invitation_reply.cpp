// The invitation page reads accept and reject replies of any shape: every
// body and status gives exactly one outcome without crashing; a 200 always
// succeeds, and an unreadable reply always carries its description.
#include "features/group/data/invitation_reply.h"

#include "core/network/http_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int status = 200 + data[0] % 300;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto outcome = invitation_reply::judge(HttpReply::received(status, {}, body), QStringLiteral("fallback"));
    using Kind = invitation_reply::Outcome::Kind;
    if ((status == 200) != (outcome.kind == Kind::Success))
        std::abort();
    if (outcome.kind == Kind::Unreadable && outcome.message != invitation_reply::unreadableReply)
        std::abort();
    return 0;
}
