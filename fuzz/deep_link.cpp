// Deep links are outside input: any text handed to the app as a link must be
// classified without crashing, and only well-formed links may ask for a page.
#include "main/deep_link_router.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// A strict stand-in for the join-code parser: eight characters of A-Z and
// 0-9 in the last path segment, with an optional hyphen after four.
std::optional<QString> parseCode(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("([A-Z0-9]{4})-?([A-Z0-9]{4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + match.captured(2);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const deep_links::Action action = deep_links::classify(link, parseCode);
    switch (action.kind) {
    case deep_links::Action::Kind::None:
        if (!action.value.isEmpty())
            std::abort();
        break;
    case deep_links::Action::Kind::Join:
        if (action.value.size() != 8 || !link.startsWith(QLatin1String("tvl:"), Qt::CaseInsensitive))
            std::abort();
        break;
    case deep_links::Action::Kind::Register:
        if (action.value.isEmpty() || !link.startsWith(QLatin1String("tvl:"), Qt::CaseInsensitive))
            std::abort();
        break;
    }
    return 0;
}
