/*
 * Sorts a link into a join, a register or no action, returning None at the first check that fails.
 */
#include "deep_link_router.h"

#include <QUrl>
#include <QUrlQuery>

namespace deep_links {

namespace {
constexpr qsizetype kMaxLinkLength = 4096;
}

Action classify(const QString& link, const JoinCodeParser& parseJoinCode)
{
    // Counted in UTF-16 units: 4096 still passes, 4097 does not.
    if (link.isEmpty() || link.size() > kMaxLinkLength)
        return {};
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("tvl"))
        return {};

    if (url.host() == QLatin1String("join")) {
        if (!parseJoinCode)
            return {};
        const std::optional<QString> code = parseJoinCode(link);
        if (!code || code->isEmpty())
            return {};
        return {Action::Kind::Join, *code};
    }
    if (url.host() == QLatin1String("register")) {
        const QUrlQuery query(url);
        if (!query.hasQueryItem(QStringLiteral("phone")))
            return {};
        // Percent codes are decoded, so "%2B62" gives "+62".
        const QString phone = query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
        if (phone.isEmpty())
            return {};
        return {Action::Kind::Register, phone};
    }
    return {};
}

} // namespace deep_links
