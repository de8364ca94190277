// Join codes come from typing, scanning and links: any text must parse
// without crashing, and what comes out is always a canonical code that
// parses to itself.
#include "features/group/data/join_code_api.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> code = JoinCodeApi::parse(text);
    if (!code)
        return 0;
    if (code->size() != 8)
        std::abort();
    for (const QChar c : *code) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
            std::abort();
    }
    if (JoinCodeApi::parse(*code) != code)
        std::abort();
    return 0;
}
