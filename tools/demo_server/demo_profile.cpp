/*
 * Serves the signed-in account's own data: devices, notification settings, name, number, picture
 * and account deletion. A handler first resolves the request to a DemoAccount, and a null result
 * ends it with the unauthenticated reply. Profile changes are written through that account
 * pointer, and userReply then builds the user record from the changed account. Settings live
 * apart, in a hash by account id that is filled with defaults on first use, while the device
 * record is computed afresh for each request.
 */
#include "demo_profile.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_storage.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// These keys are also the list of names the settings PUT accepts, since it refuses a key the
// stored object lacks. The object must not be empty: settingsOf takes an empty one to mean that
// the account has no settings yet.
QJsonObject defaultSettings()
{
    return QJsonObject{{"reading_notification_time", "06:00"}, {"chat_notification_enabled", true},
                       {"mention_notification_enabled", true},  {"quiet_enabled", true},
                       {"quiet_start", "21:00"},                {"quiet_end", "05:00"},
                       {"quiet_saturday", false},               {"quiet_sunday", true},
                       {"follows_system_defaults", true}};
}

QString iso(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// Three devices and 45 sessions, relative to now.
QJsonObject deviceRecord()
{
    // Read once, so that the times in one reply are all offsets from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonArray devices{
        QJsonObject{{"status", "active"},         {"platform", "android"},
                    {"model", "Samsung Galaxy A54"}, {"os_version", "Android 14"},
                    {"app_version", "2.4.0"},     {"app_build", 58},
                    {"last_seen_at", iso(now.addSecs(-4 * 60))},
                    {"first_seen_at", iso(now.addDays(-120))},
                    {"session_count", 214},       {"push_enabled", true}},
        QJsonObject{{"status", "uninstalled"},    {"platform", "ios"},
                    {"model", "iPhone 12"},       {"os_version", "iOS 17.5"},
                    {"app_version", "2.2.1"},     {"app_build", 51},
                    {"last_seen_at", iso(now.addDays(-41))},
                    {"first_seen_at", iso(now.addDays(-300))},
                    {"session_count", 88},        {"push_enabled", false},
                    {"uninstalled_at", iso(now.addDays(-35))}},
        QJsonObject{{"status", "logged_out"},     {"platform", "android"},
                    {"model", "Xiaomi Redmi Note 11"}, {"app_version", "2.0.0"},
                    {"last_seen_at", iso(now.addDays(-90))},
                    {"first_seen_at", iso(now.addDays(-400))},
                    {"session_count", 12},        {"push_enabled", true},
                    {"logged_out_at", iso(now.addDays(-90))}},
    };
    QJsonArray sessions;
    QDateTime start = now.addSecs(-10 * 60);
    for (int i = 0; i < 45; ++i) {
        // Spreads the lengths over 5 to 134 minutes without randomness: session 0 lasts 5 minutes,
        // session 7 lasts 5 + 119 = 124, and session 8 wraps round to 5 + 136 % 130 = 11.
        const int minutes = 5 + (i * 17) % 130;
        sessions << QJsonObject{{"started_at", iso(start)},
                                {"last_seen_at", iso(start.addSecs(minutes * 60))},
                                {"duration_minutes", minutes},
                                {"platform", i % 9 == 8 ? "ios" : "android"},
                                {"model", i % 9 == 8 ? "iPhone 12" : "Samsung Galaxy A54"},
                                {"app_version", i < 30 ? "2.4.0" : "2.3.2"}};
        // Steps back 3 to 13 hours, so the list runs from newest to oldest: 3 hours after session
        // 0, 10 after session 1, 6 after session 2. The smallest step, 180 minutes, exceeds the
        // longest session, 134, so sessions don't overlap. The 44 steps between them add up to 352
        // hours, a little under 15 days.
        start = start.addSecs(-(3 + (i * 7) % 11) * 3600);
    }
    return QJsonObject{{"device_status", "active"},
                       {"device_model", "Samsung Galaxy A54"},
                       {"device_platform", "android"},
                       {"last_seen_at", iso(now.addSecs(-4 * 60))},
                       {"devices", devices},
                       {"sessions", sessions}};
}

// The bytes of the multipart part `name`.
QByteArray partOf(const RecordedRequest& request, const QByteArray& name)
{
    const QByteArray type = request.header("content-type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    // In the body each delimiter is the header's boundary with two dashes in front. The header may
    // quote the value, the body doesn't, so the quotes are removed.
    const QByteArray boundary = "--" + type.mid(at + 9).replace('"', "");
    const int header = request.body.indexOf("name=\"" + name + "\"");
    if (header < 0)
        return {};
    const int start = request.body.indexOf("\r\n\r\n", header);
    // The line break before the delimiter belongs to the delimiter, not to the content. With the
    // blank line found at 100 and this match at 150, the content is the 46 bytes from 104. A part
    // that isn't found and an empty part both give empty bytes, which the caller handles with one
    // test.
    const int end = request.body.indexOf("\r\n" + boundary, start);
    if (start < 0 || end < 0)
        return {};
    return request.body.mid(start + 4, end - start - 4);
}

} // namespace

void installDemoProfile(FakeApiServer& server)
{
    // Each account's notification settings once read or changed, by account id.
    auto settings = std::make_shared<QHash<int, QJsonObject>>();
    // Returns a reference into the hash, so edits through it are stored without writing back. It
    // must not be kept across another insertion, which can move the entries.
    const auto settingsOf = [settings](const DemoAccount& account) -> QJsonObject& {
        QJsonObject& own = (*settings)[account.id];
        if (own.isEmpty())
            own = defaultSettings();
        return own;
    };
    const auto userReply = [](const DemoAccount& account, const RecordedRequest& request, const QString& message) {
        return ok(QJsonObject{{"user", demoUserRecord(account, request)}}, message);
    };

    server.on("GET", "/api/v1/user/devices", [](const RecordedRequest& request) {
        return demoAccountOf(request) ? ok(deviceRecord()) : unauthenticated();
    });

    server.on("GET", "/api/v1/user/notification-settings", [settingsOf](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        return account ? ok(settingsOf(*account)) : unauthenticated();
    });
    server.on("PUT", "/api/v1/user/notification-settings", [settingsOf](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        QJsonObject& own = settingsOf(*account);
        const QJsonObject changes = request.json().toObject();
        // The names are all checked before one is stored, so a request with a good and an unknown
        // key changes neither. The follows_system_defaults flag is refused as input because the
        // server sets it itself.
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!own.contains(it.key()) || it.key() == "follows_system_defaults")
                return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Pengaturan tidak dikenal.")}});
        }
        for (auto it = changes.begin(); it != changes.end(); ++it)
            own.insert(it.key(), it.value());
        // Happens even for an empty body; only the reset below turns the flag back to true.
        own.insert("follows_system_defaults", false);
        return ok(own, "Pengaturan disimpan.");
    });
    server.on("POST", "/api/v1/user/notification-settings/reset", [settings](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        settings->insert(account->id, defaultSettings());
        return ok(settings->value(account->id), "Pengaturan dikembalikan.");
    });

    // The name alone, or (with the code sent to it) a new number together
    // with the name typed beside it.
    server.on("PUT", "/api/v1/user/profile", [userReply](const RecordedRequest& request) {
        DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const QString name = body.value("name").toString().trimmed();
        // The presence of the key decides, not its value: an empty otp_code takes the number path
        // and fails the code test, while a phone_number sent without the key is ignored.
        if (!body.contains("otp_code")) {
            if (name.isEmpty())
                return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Nama wajib diisi.")}});
            account->name = name;
            return userReply(*account, request, "Profil diperbarui.");
        }
        if (body.value("otp_code").toString() != demoOtpCode)
            return wrongOtpCode();
        const QString phone = body.value("phone_number").toString().trimmed();
        if (phone.isEmpty())
            return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Nomor WhatsApp wajib diisi.")}});
        // Finding the account itself is no conflict, so saving one's present number again
        // succeeds.
        if (const DemoAccount* other = demoAccountByPhone(phone); other && other != account)
            return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Nomor WhatsApp sudah terdaftar.")}});
        account->phone = phone;
        // Beside a new number a blank name keeps the old one, whereas alone it is refused above.
        if (!name.isEmpty())
            account->name = name;
        return userReply(*account, request, "Profil diperbarui.");
    });

    // An uploaded picture is stored as the real server stores it, under
    // "profile/" in the storage folder, with a new name for each upload.
    server.on("POST", "/api/v1/user/profile-picture", [userReply](const RecordedRequest& request) {
        DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const QByteArray bytes = partOf(request, "profile_picture");
        if (bytes.isEmpty())
            return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Foto tidak terbaca.")}});
        static int uploads = 0;
        // One counter serves all accounts and moves only when bytes arrived. If the third upload
        // of the run comes from account 7, its path is "profile/upload-7-3.jpg". The ending is
        // .jpg whatever the bytes are.
        account->picture = QStringLiteral("profile/upload-%1-%2.jpg").arg(account->id).arg(++uploads);
        putDemoStorageFile(account->picture, bytes);
        return userReply(*account, request, "Foto profil diperbarui.");
    });
    server.on("DELETE", "/api/v1/user/profile-picture", [userReply](const RecordedRequest& request) {
        DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        // Only the account's path is cleared; this handler doesn't touch the stored file.
        account->picture.clear();
        return userReply(*account, request, "Foto profil dihapus.");
    });

    server.on("DELETE", "/api/v1/user/account", [](const RecordedRequest& request) {
        const DemoAccount* account = demoAccountOf(request);
        if (!account)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        // The word must match exactly, in capitals, and either mismatch gives the same reply.
        if (body.value("confirmation").toString() != "HAPUS" || body.value("password").toString() != account->password)
            return FakeResponse::json(403, QJsonObject{{"meta", meta(403, "Password salah.")}});
        return ok(QJsonValue::Null, "Akun dihapus.");
    });
}
