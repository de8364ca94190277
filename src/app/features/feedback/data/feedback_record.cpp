#include "feedback_record.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace feedback_record {

namespace {
bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

const QLocale& indonesian()
{
    static const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    return locale;
}
} // namespace

std::optional<QString> textOf(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return value.toString();
}

bool isTrue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

int countOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double whole = std::trunc(value.toDouble());
        if (!std::isfinite(whole))
            return 0;
        return int(qBound(double(std::numeric_limits<int>::min()), whole, double(std::numeric_limits<int>::max())));
    }
    default:
        return 0;
    }
}

std::optional<qint64> idOf(const QVariantMap& record)
{
    const QVariant id = record.value(u"id"_s);
    switch (id.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return id.toLongLong();
    case QMetaType::Double: {
        const double number = id.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> senderName(const QVariantMap& record)
{
    const QVariant user = record.value(u"user"_s);
    if (user.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return textOf(user.toMap().value(u"name"_s));
}

std::optional<QDateTime> localTime(const QVariant& value)
{
    const QString text = textOf(value).value_or(QString());
    if (text.isEmpty())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toLocalTime();
}

QString formatTime(const QVariant& value)
{
    const auto time = localTime(value);
    return time ? indonesian().toString(*time, u"d MMM yyyy, HH.mm"_s) : QString();
}

QString shortDate(QDate date)
{
    return indonesian().toString(date, u"d MMM yyyy"_s);
}

} // namespace feedback_record

int FeedbackFilters::activeCount() const
{
    return int(scope != all) + int(status != all) + int(reply != all) + int(from.has_value() || to.has_value());
}

namespace feedback_filters {

QList<Chip> chips(const FeedbackFilters& filters, bool isAdmin)
{
    QList<Chip> row;
    if (isAdmin && filters.scope == u"mine"_s)
        row.append({u"scope"_s, u"Milik Saya"_s});
    if (filters.status == u"open"_s)
        row.append({u"status"_s, u"Terbuka"_s});
    else if (filters.status == u"closed"_s)
        row.append({u"status"_s, u"Ditutup"_s});
    if (filters.reply == u"replied"_s)
        row.append({u"reply"_s, u"Sudah Ditanggapi"_s});
    else if (filters.reply == u"waiting"_s)
        row.append({u"reply"_s, u"Belum Ditanggapi"_s});
    if (filters.from || filters.to) {
        const QString from = filters.from ? feedback_record::shortDate(*filters.from) : u"\u2026"_s;
        const QString to = filters.to ? feedback_record::shortDate(*filters.to) : u"\u2026"_s;
        row.append({u"dates"_s, from + u" \u2013 "_s + to});
    }
    return row;
}

QString normalisedQuery(const QString& query)
{
    return query.trimmed().toLower();
}

TicketKey TicketKey::of(const QVariantMap& ticket)
{
    using namespace feedback_record;
    TicketKey key;
    key.closed = isTrue(ticket.value(u"is_closed"_s));
    key.replied = isTrue(ticket.value(u"has_admin_reply"_s));
    if (const auto sent = localTime(ticket.value(u"created_at"_s)))
        key.sentDay = sent->date();
    QStringList parts;
    parts.reserve(3);
    if (auto title = textOf(ticket.value(u"title"_s)))
        parts.append(*title);
    if (auto description = textOf(ticket.value(u"description"_s)))
        parts.append(*description);
    if (auto name = senderName(ticket))
        parts.append(*name);
    key.searchText = parts.join(u' ').toLower();
    return key;
}

bool isVisible(const TicketKey& ticket, const FeedbackFilters& filters, const QString& q)
{
    if (filters.status == u"open"_s && ticket.closed)
        return false;
    if (filters.status == u"closed"_s && !ticket.closed)
        return false;
    if (filters.reply == u"replied"_s && !ticket.replied)
        return false;
    if (filters.reply == u"waiting"_s && ticket.replied)
        return false;
    if (!q.isEmpty() && !ticket.searchText.contains(q))
        return false;
    if (filters.from || filters.to) {
        if (!ticket.sentDay)
            return false;
        if (filters.from && *ticket.sentDay < *filters.from)
            return false;
        if (filters.to && *ticket.sentDay > *filters.to)
            return false;
    }
    return true;
}

bool isVisible(const QVariantMap& ticket, const FeedbackFilters& filters, const QString& q)
{
    return isVisible(TicketKey::of(ticket), filters, q);
}

QList<qsizetype> visibleRows(const QList<TicketKey>& tickets, const FeedbackFilters& filters, const QString& query)
{
    const QString q = normalisedQuery(query);
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        if (isVisible(tickets.at(i), filters, q))
            rows.append(i);
    }
    return rows;
}

QList<QVariantMap> visible(const QList<QVariantMap>& tickets, const FeedbackFilters& filters, const QString& query)
{
    const QString q = normalisedQuery(query);
    QList<QVariantMap> shown;
    for (const QVariantMap& ticket : tickets) {
        if (isVisible(ticket, filters, q))
            shown.append(ticket);
    }
    return shown;
}

} // namespace feedback_filters

namespace feedback_colors {

QColor statusChipFill(const QColor& base)
{
    QColor fill = base;
    fill.setAlphaF(0.1f);
    return fill;
}

QColor statusChipForeground(const QColor& base, const QColor& onSurface)
{
    constexpr double t = 0.35;
    auto mix = [](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(base.redF(), onSurface.redF())), float(mix(base.greenF(), onSurface.greenF())),
                            float(mix(base.blueF(), onSurface.blueF())), float(mix(base.alphaF(), onSurface.alphaF())));
}

} // namespace feedback_colors
