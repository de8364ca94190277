/*
 * Serves the administration routes from one DemoAdminData object that is filled when the routes
 * are installed and shared by the handlers. The constructor builds the records by arithmetic on
 * the loop index, so names, roles and gaps are the same in each run while the times are counted
 * back from the start. Handlers find a record by the id or key in the path, change a copy and put
 * it back into the array, so later requests see the change. Only the password reset looks at who
 * is asking.
 */
#include "demo_admin.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

namespace {

// The time in UTC as ISO text, counted back from now: isoAgo(3600) is one hour ago.
QString isoAgo(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}

// The state behind the routes. It is separate from the account table in demo_accounts.cpp: editing
// a user here leaves the account that signs in as it was.
struct DemoAdminData
{
    QJsonArray parameters;
    QJsonArray users;
    QJsonArray neverLoggedIn;
    // Counts the password resets so that successive ones give different passwords.
    int resets = 0;

    DemoAdminData()
    {
        // The records differ in shape on purpose of variety: max_group_members has no type,
        // otp_resend_seconds has no label or description, and some have no updated_at. Code that
        // reads them has to cope with absent fields.
        parameters = QJsonArray{
            QJsonObject{{"key", "group_start_min_days"}, {"label", "Minimal hari sebelum grup mulai"},
                        {"type", "integer"}, {"value", 1}, {"min", 0}, {"max", 30}, {"unit", "hari"},
                        {"description", "Jarak minimal antara pembuatan grup dan tanggal mulainya."},
                        {"updated_at", isoAgo(86400 * 3)}, {"updated_by", "Citra Developer"}},
            QJsonObject{{"key", "max_group_members"}, {"label", "Maksimal anggota grup"}, {"value", 50},
                        {"description", "Batas anggota per grup."}},
            QJsonObject{{"key", "registration_open"}, {"label", "Pendaftaran dibuka"}, {"type", "boolean"},
                        {"value", true}, {"description", "Pengguna baru boleh mendaftar sendiri."},
                        {"updated_at", isoAgo(86400 * 12)}, {"updated_by", "Citra Developer"}},
            QJsonObject{{"key", "daily_reminder_time"}, {"label", "Jam pengingat harian"}, {"type", "time"},
                        {"value", "07:5"}, {"description", "Waktu pengingat membaca setiap pagi."}},
            QJsonObject{{"key", "welcome_text"}, {"label", "Teks sambutan"}, {"type", "text"},
                        {"value", "Selamat datang di Tavelin!\nMari membaca firman bersama."},
                        {"description", "Ditampilkan di halaman awal."}},
            QJsonObject{{"key", "announcement"}, {"label", "Pengumuman"}, {"type", "text"}, {"value", ""},
                        {"description", "Pengumuman singkat untuk semua pengguna."}},
            QJsonObject{{"key", "min_app_version"}, {"label", "Versi aplikasi minimal"}, {"type", "version"},
                        {"value", "1.0.15"}, {"description", "Versi di bawah ini wajib memperbarui."},
                        {"updated_at", isoAgo(3600 * 5)}, {"updated_by", "Citra Developer"}},
            QJsonObject{{"key", "otp_resend_seconds"}, {"type", "integer"}, {"value", 60}, {"unit", "detik"},
                        {"min", 30}, {"max", 300}},
        };

        // The loops below index these arrays with fixed divisors: 15 first names, 8 last names, 7
        // statuses, 8 roles and 5 models. Shortening an array without changing its divisor would
        // read past its end.
        const char* first[] = {"Agus", "Sari", "Yohanes", "Maria", "Daniel", "Ruth", "Paulus", "Ester",
                               "Timotius", "Lidia", "Andreas", "Debora", "Stefanus", "Hana", "Yosua"};
        const char* last[] = {"Siregar", "Wijaya", "Simanjuntak", "Pratama", "Lumbantobing", "Halim",
                              "Nainggolan", "Santoso"};
        const char* statuses[] = {"active", "active", "inactive", "uninstalled", "logged_out", "unknown", "active"};
        const char* roles[] = {"member", "member", "member", "moderator", "member", "admin", "member", "developer"};
        const char* models[] = {"Samsung Galaxy A54", "iPhone 13", "Xiaomi Redmi Note 12", "iPhone 15 Pro",
                                "OPPO A78"};
        // The first three users repeat the id, name, phone and role of the built-in accounts, so
        // the lists agree at the start.
        users.append(QJsonObject{{"id", 1}, {"name", "Dewi Anggota"}, {"phone_number", "6281100000001"},
                                 {"role", "member"}, {"is_blocked", false}});
        users.append(QJsonObject{{"id", 2}, {"name", "Budi Admin"}, {"phone_number", "6281100000002"},
                                 {"role", "admin"}, {"is_blocked", false}});
        users.append(QJsonObject{{"id", 3}, {"name", "Citra Developer"}, {"phone_number", "6281100000003"},
                                 {"role", "developer"}, {"is_blocked", false}});
        // Ids 100 to 156, which with the three above makes 60 users.
        for (int i = 0; i < 57; ++i) {
            const int id = 100 + i;
            // is_blocked comes in two JSON types: the number 1 for i = 4, 13, 22 and so on,
            // otherwise a boolean, true for i = 7, 18, 29 and 51. The phone's last part runs from
            // 7000 to 9072, so it stays at four digits.
            QJsonObject user{{"id", id},
                             {"phone_number", QStringLiteral("0812-3456-%1").arg(7000 + i * 37, 4, 10, QLatin1Char('0'))},
                             {"role", roles[i % 8]},
                             {"is_blocked", i % 9 == 4 ? QJsonValue(1) : QJsonValue(i % 11 == 7)}};
            // Users 112, 125, 138 and 151 have no name field. Since 7 and 8 share no divisor, the
            // last names step through the whole array: i = 1 gives "Sari Santoso".
            if (i % 13 != 12)
                user.insert("name", QStringLiteral("%1 %2").arg(first[i % 15], last[(i * 7) % 8]));
            // Both comparisons are needed because a JSON number 1 and a JSON true are not equal.
            // User 104 is blocked by the number, user 107 by the boolean.
            if (user.value("is_blocked") == QJsonValue(1) || user.value("is_blocked") == QJsonValue(true))
                user.insert("block_reason", i % 2 ? "Spam di grup" : "Permintaan pengguna");
            if (i % 10 == 3)
                user.insert("profile_picture", QStringLiteral("http://127.0.0.1:1/avatar-%1.jpg").arg(id));
            // One user in six, starting with 105, has no device at all.
            if (i % 6 != 5) {
                const bool ios = i % 3 == 1;
                // The last-seen time grows with the square of i: 30 seconds ago for i = 0, about
                // 17 minutes for i = 1 and about 35 days for i = 56. When i is a multiple of 4
                // both platforms are listed, whatever the single device_platform below says.
                QJsonObject device{{"device_status", statuses[i % 7]},
                                   {"platforms", i % 4 == 0 ? QJsonArray{"android", "ios"}
                                                            : QJsonArray{ios ? "ios" : "android"}},
                                   {"last_seen_at", isoAgo(qint64(i) * i * 977 + 30)}};
                // For i = 4, 9, 14 and so on the device carries only its status, platforms and
                // last-seen time.
                if (i % 5 != 4) {
                    device.insert("device_model", models[i % 5]);
                    device.insert("device_platform", ios ? "ios" : "android");
                    device.insert("app_version", QStringLiteral("1.0.%1").arg(10 + i % 7));
                }
                user.insert("device", device);
            }
            users.append(user);
        }

        // Ids 900 to 908. These records call the number "phone", where the users above call it
        // "phone_number". Creation times go back a day and an hour further per step: i = 2 is
        // three days and two hours ago.
        for (int i = 0; i < 9; ++i) {
            QJsonObject account{{"id", 900 + i},
                                {"phone", QStringLiteral("62813%1").arg(5550000 + i * 131)},
                                {"created_at", isoAgo(86400 * (i + 1) + 3600 * i)}};
            // Account 904 has no name.
            if (i != 4)
                account.insert("name", QStringLiteral("%1 %2").arg(first[(i * 4) % 15], last[i % 8]));
            // The count is 0 or 1, and absent for 902, 905 and 908.
            if (i % 3 != 2)
                account.insert("active_groups_count", i % 3);
            // Absent for 903 and 907; elsewhere between 0 and 4, for example 4 for account 902.
            if (i % 4 != 3)
                account.insert("pending_invites_count", (i * 2) % 5);
            neverLoggedIn.append(account);
        }
    }

    // Position of the user in the array, or -1. The id is compared as text, so "100" finds
    // position 3 while "0100" finds nothing.
    int indexOfUser(const QString& id) const
    {
        for (qsizetype i = 0; i < users.size(); ++i) {
            if (QString::number(users.at(i).toObject().value("id").toInt()) == id)
                return int(i);
        }
        return -1;
    }

    // Reduces the parameter records to a plain object of key and value, such as max_group_members
    // with 50, without labels, limits or editors.
    QJsonObject publicValues() const
    {
        QJsonObject values;
        for (const QJsonValue& parameter : parameters)
            values.insert(parameter.toObject().value("key").toString(), parameter.toObject().value("value"));
        return values;
    }
};

} // namespace

void installDemoAdmin(FakeApiServer& server)
{
    // Each handler holds a copy of this pointer, so the data lives as long as a handler does and
    // all of them work on the same object.
    auto data = std::make_shared<DemoAdminData>();

    server.on("GET", "/api/v1/system-parameters", [data](const RecordedRequest&) {
        return FakeResponse::json(200, envelope(data->publicValues()));
    });
    server.on("GET", "/api/v1/developer/system-parameters", [data](const RecordedRequest&) {
        return FakeResponse::json(200, envelope(data->parameters));
    });
    // Changes one parameter and answers with the whole list, not just the changed record.
    server.onPattern("PUT", "/api/v1/developer/system-parameters/([^/]+)", [data](const RecordedRequest& request) {
        const QString key = request.match.captured(1);
        const QJsonValue value = request.json().toObject().value("value");
        for (qsizetype i = 0; i < data->parameters.size(); ++i) {
            QJsonObject parameter = data->parameters.at(i).toObject();
            if (parameter.value("key").toString() != key)
                continue;
            // One to four groups of digits joined by dots: "1" and "1.0.15" pass, "1." and
            // "1.0.0.0.1" do not. A value that is not a JSON string reads as empty text and is
            // refused too.
            static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
            // Only the version type is checked; values for other types are stored as they arrive,
            // without regard to min and max.
            if (parameter.value("type").toString() == "version" && !version.match(value.toString()).hasMatch()) {
                // The refusal carries a general message in meta and, under errors, two texts for
                // the one field.
                return FakeResponse::json(
                    422, QJsonObject{{"meta", QJsonObject{{"status", 422}, {"message", "Data tidak valid."}}},
                                     {"errors", QJsonObject{{"value", QJsonArray{"Format versi harus seperti 1.0.15.",
                                                                                 "Versi wajib diisi."}}}}});
            }
            parameter.insert("value", value);
            parameter.insert("updated_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            parameter.insert("updated_by", "Citra Developer");
            // at() gave a copy, so without this the change would be lost when the handler returns.
            data->parameters.replace(i, parameter);
            return FakeResponse::json(200, envelope(data->parameters, QStringLiteral("Parameter diperbarui.")));
        }
        return FakeResponse::json(404, refusal(404, QStringLiteral("Parameter tidak ditemukan.")));
    });

    // One page holds everyone: per_page is 1000, well above the 60 users.
    server.on("GET", "/api/v1/admin/users", [data](const RecordedRequest&) {
        return FakeResponse::json(200, envelope(QJsonObject{{"data", data->users},
                                                            {"current_page", 1},
                                                            {"per_page", 1000},
                                                            {"total", data->users.size()}}));
    });
    server.onPattern("PUT", "/api/v1/admin/users/([^/]+)", [data](const RecordedRequest& request) {
        const int at = data->indexOfUser(request.match.captured(1));
        if (at < 0)
            return FakeResponse::json(404, refusal(404, QStringLiteral("Pengguna tidak ditemukan.")));
        const QJsonObject body = request.json().toObject();
        // A missing name, or one that is not text, reads as empty and is refused before anything
        // changes.
        if (body.value("name").toString().isEmpty())
            return FakeResponse::json(422, refusal(422, QStringLiteral("Nama wajib diisi.")));
        QJsonObject user = data->users.at(at).toObject();
        // A key absent from the body yields an undefined value, and inserting that removes the
        // field from the user. The body therefore has to carry each of these fields that is to
        // stay; leaving out block_reason clears it.
        for (const char* key : {"name", "phone_number", "role", "is_blocked", "block_reason"})
            user.insert(key, body.value(key));
        data->users.replace(at, user);
        return FakeResponse::json(200, envelope(user, QStringLiteral("Pengguna diperbarui.")));
    });
    server.onPattern("GET", "/api/v1/admin/users/([^/]+)/devices", [data](const RecordedRequest& request) {
        const int at = data->indexOfUser(request.match.captured(1));
        // An unknown user and a user without a device get the same answer: status 200 with an
        // empty device list.
        const QJsonObject device = at < 0 ? QJsonObject() : data->users.at(at).toObject().value("device").toObject();
        // The device's fields stand at the top level of the reply and the same device appears
        // again inside "devices".
        QJsonObject summary = device;
        summary.insert("devices", device.isEmpty() ? QJsonArray() : QJsonArray{device});
        return FakeResponse::json(200, envelope(summary));
    });
    server.onPattern("POST", "/api/v1/admin/users/([^/]+)/reset-password", [data](const RecordedRequest& request) {
        const int at = data->indexOfUser(request.match.captured(1));
        if (at < 0)
            return FakeResponse::json(404, refusal(404, QStringLiteral("Pengguna tidak ditemukan.")));
        // A developer's password can be reset only by a developer. A request without a known token
        // counts as someone else, and an unknown user id was already answered with 404.
        const DemoAccount* account = demoAccountOf(request);
        if ((!account || account->role != QLatin1String("developer"))
            && data->users.at(at).toObject().value("role").toString() == "developer")
            return FakeResponse::json(403, refusal(403, QStringLiteral("Hanya developer yang dapat mereset akun ini.")));
        // The remainder is taken before the addition: the first reset gives 48213 + 7919 = 56132,
        // the twelfth 48213 + 5028 = 53241. Nothing but the counter is stored.
        const QString password = QStringLiteral("TVL-%1").arg(48213 + 7919 * ++data->resets % 90000, 5, 10,
                                                              QLatin1Char('0'));
        return FakeResponse::json(200, envelope(QJsonObject{{"temporary_password", password}},
                                                QStringLiteral("Password direset.")));
    });

    server.on("GET", "/api/v1/developer/never-logged-in", [data](const RecordedRequest&) {
        return FakeResponse::json(200, envelope(data->neverLoggedIn));
    });
    server.onPattern("DELETE", "/api/v1/developer/never-logged-in/([^/]+)", [data](const RecordedRequest& request) {
        const QString id = request.match.captured(1);
        // Leaving the handler right after the removal means the shifted positions do not disturb
        // this loop.
        for (qsizetype i = 0; i < data->neverLoggedIn.size(); ++i) {
            const QJsonObject account = data->neverLoggedIn.at(i).toObject();
            if (QString::number(account.value("id").toInt()) != id)
                continue;
            if (account.value("active_groups_count").toInt() > 1)
                return FakeResponse::json(422, refusal(422, QStringLiteral("Akun masih tercatat di grup aktif.")));
            // What decides the form of the reply below is i, the account's position in the list at
            // that moment. Account 901 stands at position 1 and goes without a message; once 900
            // has been deleted it stands at 0 and gets one.
            data->neverLoggedIn.removeAt(i);
            // Every other deletion answers without a message.
            if (i % 2)
                return FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}});
            return FakeResponse::json(200, envelope(QJsonValue::Null, QStringLiteral("Akun %1 dihapus.").arg(id)));
        }
        return FakeResponse::json(404, refusal(404, QStringLiteral("Akun tidak ditemukan.")));
    });
}
