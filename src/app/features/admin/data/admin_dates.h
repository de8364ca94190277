#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates of the administration pages: the server's ISO-8601 texts and their
// Indonesian display form.
namespace admin_dates {

// An ISO-8601 date-time ("2026-12-01T08:30:00.000000Z", with or without a
// fraction of any length or a zone); none when the text is not one.
std::optional<QDateTime> parse(const QString& text);

// "1 Des 2026 15:30": local time, Indonesian month abbreviations.
QString format(const QDateTime& time);

} // namespace admin_dates
