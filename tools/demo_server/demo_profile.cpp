#include "demo_profile.h"

#include "demo_common.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

struct ProfileUser
{
    int id;
    QString phone;
    QString password;
    QString name;
    QString role;
    QByteArray token;
    QJsonValue picture = QJsonValue::Null;
    QByteArray pictureBytes = {};
    int pictureVersion = 0;
    QJsonObject settings = {};
};

// Demo data only: the same three accounts as the demo sign-in.
QList<ProfileUser> demoUsers()
{
    return {
        {1, "6281100000001", "anggota123", "Dewi Anggota", "member", "demo-member-token"},
        {2, "6281100000002", "admin123", "Budi Admin", "admin", "demo-admin-token"},
        {3, "6281100000003", "developer123", "Citra Developer", "developer", "demo-developer-token"},
    };
}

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

QJsonObject userJson(const ProfileUser& user)
{
    return QJsonObject{{"id", user.id},     {"name", user.name},      {"phone", user.phone},
                       {"role", user.role}, {"profile_picture", user.picture}};
}

// Three devices and 45 sessions, relative to now.
QJsonObject deviceRecord()
{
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
        const int minutes = 5 + (i * 17) % 130;
        sessions << QJsonObject{{"started_at", iso(start)},
                                {"last_seen_at", iso(start.addSecs(minutes * 60))},
                                {"duration_minutes", minutes},
                                {"platform", i % 9 == 8 ? "ios" : "android"},
                                {"model", i % 9 == 8 ? "iPhone 12" : "Samsung Galaxy A54"},
                                {"app_version", i < 30 ? "2.4.0" : "2.3.2"}};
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
    const QByteArray boundary = "--" + type.mid(at + 9).replace('"', "");
    const int header = request.body.indexOf("name=\"" + name + "\"");
    if (header < 0)
        return {};
    const int start = request.body.indexOf("\r\n\r\n", header);
    const int end = request.body.indexOf("\r\n" + boundary, start);
    if (start < 0 || end < 0)
        return {};
    return request.body.mid(start + 4, end - start - 4);
}

} // namespace

void installDemoProfile(FakeApiServer& server)
{
    auto users = std::make_shared<QList<ProfileUser>>(demoUsers());
    const auto find = [users](const RecordedRequest& request) -> ProfileUser* {
        for (auto& user : *users) {
            if (request.header("authorization") == "Bearer " + user.token)
                return &user;
        }
        return nullptr;
    };

    server.on("GET", "/api/v1/user/devices", [find](const RecordedRequest& request) {
        return find(request) ? ok(deviceRecord()) : unauthenticated();
    });

    server.on("GET", "/api/v1/user/notification-settings", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        if (user->settings.isEmpty())
            user->settings = defaultSettings();
        return ok(user->settings);
    });
    server.on("PUT", "/api/v1/user/notification-settings", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        if (user->settings.isEmpty())
            user->settings = defaultSettings();
        const QJsonObject changes = request.json().toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (!user->settings.contains(it.key()) || it.key() == "follows_system_defaults")
                return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Pengaturan tidak dikenal.")}});
            user->settings.insert(it.key(), it.value());
        }
        user->settings.insert("follows_system_defaults", false);
        return ok(user->settings, "Pengaturan disimpan.");
    });
    server.on("POST", "/api/v1/user/notification-settings/reset", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        user->settings = defaultSettings();
        return ok(user->settings, "Pengaturan dikembalikan.");
    });

    server.on("PUT", "/api/v1/user/profile", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        const QString name = request.json().toObject().value("name").toString().trimmed();
        if (name.isEmpty())
            return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Nama wajib diisi.")}});
        user->name = name;
        return ok(QJsonObject{{"user", userJson(*user)}}, "Profil diperbarui.");
    });

    FakeApiServer* self = &server;
    server.on("POST", "/api/v1/user/profile-picture", [find, self](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        const QByteArray bytes = partOf(request, "profile_picture");
        if (bytes.isEmpty())
            return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Foto tidak terbaca.")}});
        user->pictureBytes = bytes;
        ++user->pictureVersion;
        user->picture = QStringLiteral("%1/api/v1/demo/pictures/%2.jpg?v=%3")
                            .arg(self->baseUrl())
                            .arg(user->id)
                            .arg(user->pictureVersion);
        return ok(QJsonObject{{"user", userJson(*user)}}, "Foto profil diperbarui.");
    });
    server.on("DELETE", "/api/v1/user/profile-picture", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        user->picture = QJsonValue::Null;
        user->pictureBytes.clear();
        return ok(QJsonObject{{"user", userJson(*user)}}, "Foto profil dihapus.");
    });
    server.onPattern("GET", "/api/v1/demo/pictures/([0-9]+)\\.jpg", [users](const RecordedRequest& request) {
        const int id = request.match.captured(1).toInt();
        for (const auto& user : *users) {
            if (user.id == id && !user.pictureBytes.isEmpty())
                return FakeResponse::text(200, user.pictureBytes, "image/jpeg");
        }
        return FakeResponse::text(404, "not found");
    });

    server.on("DELETE", "/api/v1/user/account", [find](const RecordedRequest& request) {
        ProfileUser* user = find(request);
        if (!user)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        if (body.value("confirmation").toString() != "HAPUS" || body.value("password").toString() != user->password)
            return FakeResponse::json(403, QJsonObject{{"meta", meta(403, "Password salah.")}});
        return ok(QJsonValue::Null, "Akun dihapus.");
    });
}
