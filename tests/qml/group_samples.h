#pragma once

// A group of the server's group list, as the window tests serve it.
#include <QJsonObject>
#include <QString>

namespace group_samples {

inline QJsonObject group(int id, const QString& name, int unread, const QString& start, bool owner)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("description"), QStringLiteral("Membaca Injil bersama setiap pagi sebelum bekerja.")},
            {QStringLiteral("member_count"), 24},
            {QStringLiteral("moderator_count"), 2},
            {QStringLiteral("is_owner"), owner},
            {QStringLiteral("unread_chat_count"), unread},
            {QStringLiteral("start_date"), start}};
}

} // namespace group_samples
