#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The edited fields of one account as the editor saves them, written as a
// JSON object in this key order: name, phone_number, role, is_blocked,
// block_reason.
struct AdminUserUpdate
{
    QString name;
    QString phoneNumber;
    QString role;
    bool isBlocked = false;
    QString blockReason;

    QByteArray json() const;
    QJsonObject toObject() const;
    bool operator==(const AdminUserUpdate&) const = default;
};
