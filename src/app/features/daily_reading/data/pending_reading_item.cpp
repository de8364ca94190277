/*
 * Turns one loosely typed pending entry into a checked, immutable reading and writes it back out
 * as a chat line or a confirmation element. fromJson() tells a missing value, which gets a
 * default, from one of the wrong type, which throws through wrongType(), so no partly read item is
 * ever returned.
 */
#include "features/daily_reading/data/pending_reading_item.h"

#include "features/group/data/json_values.h"
#include "features/group/data/reading_item.h"

#include <climits>
#include <cmath>

namespace {

[[noreturn]] void wrongType(const QString& key)
{
    throw ReadingFormatException(QStringLiteral("pending entry: \"%1\" has the wrong type").arg(key));
}

std::optional<QString> optionalText(const QVariantMap& json, const QString& key)
{
    const QVariant v = json.value(key);
    if (json_values::isNull(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QString)
        wrongType(key);
    return v.toString();
}

} // namespace

PendingReadingItem::PendingReadingItem() : PendingReadingItem(QStringLiteral("daily"), 0, {}, std::nullopt, false, QStringLiteral("📖"))
{
}

PendingReadingItem::PendingReadingItem(QString type, qint64 id, QString label, std::optional<QString> menuText,
                                       bool hasOpened, QString icon)
    : type_(std::move(type)), id_(id), label_(std::move(label)), menuText_(std::move(menuText)),
      hasOpened_(hasOpened), icon_(std::move(icon))
{
}

PendingReadingItem PendingReadingItem::fromJson(const QVariantMap& json)
{
    const QString idKey = QStringLiteral("id");
    const QVariant idValue = json.value(idKey);
    qint64 id = 0;
    if (json_values::isInteger(idValue) && idValue.typeId() != QMetaType::Double) {
        // A larger unsigned value would turn negative in the signed id.
        if (idValue.typeId() == QMetaType::ULongLong && idValue.toULongLong() > quint64(LLONG_MAX))
            wrongType(idKey);
        id = idValue.toLongLong();
    } else if (idValue.typeId() == QMetaType::Double) {
        // 7.9 becomes 7 and -7.9 becomes -7. NaN and infinity are refused, and the bound lies just
        // under the qint64 limit of about 9.22e18, so the cast below cannot overflow.
        const double whole = std::trunc(idValue.toDouble());
        if (!std::isfinite(whole) || std::abs(whole) >= 9.2e18)
            wrongType(idKey);
        id = qint64(whole);
    } else if (!json_values::isNull(idValue)) {
        wrongType(idKey);
    }

    const QString openedKey = QStringLiteral("has_opened");
    const QVariant opened = json.value(openedKey);
    // Absent or null passes this check, and toBool() below then gives false.
    if (!json_values::isNull(opened) && opened.typeId() != QMetaType::Bool)
        wrongType(openedKey);

    const std::optional<QString> icon = optionalText(json, QStringLiteral("icon"));
    return PendingReadingItem(optionalText(json, QStringLiteral("type")).value_or(QStringLiteral("daily")), id,
                              optionalText(json, QStringLiteral("label")).value_or(QString()),
                              optionalText(json, QStringLiteral("menu_text")), opened.toBool(),
                              icon && !icon->isEmpty() ? *icon : QStringLiteral("📖"));
}

QString PendingReadingItem::chatLine() const
{
    // Menu text " Kejadian 1 " with label "Hari 3" gives "📖 Kejadian 1 (Hari 3)"; for
    // "kata_pengantar" the bracketed label is left out.
    const QString trimmed = menuText_ ? menuText_->trimmed() : QString();
    const QString name = trimmed.isEmpty() ? label_ : trimmed;
    if (type_ == QLatin1String("kata_pengantar"))
        return icon_ + u' ' + name;
    return icon_ + u' ' + name + QLatin1String(" (") + label_ + u')';
}

QVariantMap PendingReadingItem::toConfirmationJson() const
{
    return {{QStringLiteral("type"), type_}, {QStringLiteral("id"), id_}};
}
