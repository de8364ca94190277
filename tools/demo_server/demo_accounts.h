#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct RecordedRequest;

// The accounts the demo server knows, one table for every route: the three
// built-in ones and every account made while the server runs (registration
// by code or by WhatsApp), kept in memory for the server's run.
//
//   member     6281100000001  anggota123    token demo-member-token
//   admin      6281100000002  admin123      token demo-admin-token
//   developer  6281100000003  developer123  token demo-developer-token
struct DemoAccount
{
    int id = 0;
    QString phone;
    QString name;
    QString role = QStringLiteral("member");
    QString password;  // empty: none set yet
    QByteArray token;  // the bearer token of its session
    QString picture;   // a path under the storage folder ("profile/2.jpg"); empty: none
};

// The account whose token the request carries, or none.
DemoAccount* demoAccountOf(const RecordedRequest& request);
// Its id; 0 for a request without a known token.
int demoAccountIdOf(const RecordedRequest& request);
DemoAccount* demoAccountByPhone(const QString& phone);
DemoAccount* demoAccountById(int id);
// A new member account with an id and a token of its own and no password.
DemoAccount& addDemoAccount(const QString& phone, const QString& name);

// The account's user record as the sign-in and profile replies carry it, its
// picture as an address on the server the request went to.
QJsonObject demoUserRecord(const DemoAccount& account, const RecordedRequest& request);

// A person of the demo's groups and chats by user id: the accounts (with
// their names as they stand) and the other members the demo data names.
QString demoPersonName(int id);
// Their picture as a path under the storage folder; empty: none.
QString demoPersonPicture(int id);
