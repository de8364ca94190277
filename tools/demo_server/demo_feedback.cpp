/*
 * Runs a small feedback desk in memory: tickets with pictures and a chat between the sender and
 * administrators. The route handlers share one desk, filled with sample tickets before the first
 * route is installed, so a ticket, upload or message posted through one route shows up in the
 * others. A handler first resolves the user, then finds the ticket and checks access, and changes
 * the desk only after the input has passed. Pictures are stored once under a key; tickets and
 * messages hold only keys, which become addresses when a reply is built.
 */
#include "demo_feedback.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_storage.h"
#include "fake_api_server.h"
#include "multipart_reader.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>

#include <memory>
#include <optional>

namespace {

// A person as the desk sees them, made anew at each lookup, so a changed name or role shows in the
// next reply.
struct DeskUser
{
    int id;
    QString name;
    bool admin;
};

// The desk's people: the demo's accounts (demo_accounts.h) and two members
// without an account who sent feedback too.
std::optional<DeskUser> userById(int id)
{
    // Accounts are asked first, so the two extra members apply only when no account has that id.
    // Any role other than "member" counts as administrator.
    if (const DemoAccount* account = demoAccountById(id))
        return DeskUser{id, account->name, account->role != QLatin1String("member")};
    if (id == 4 || id == 5)
        return DeskUser{id, demoPersonName(id), false};
    // Callers must cope with an unknown id: it is shown as "-" and never counts as an
    // administrator.
    return std::nullopt;
}

// One chat entry. It may have text, a picture or both; empty strings mark what is absent.
struct Message
{
    int authorId;
    QString content;
    QString imageKey;  // "" when none
    QDateTime at;
};

// A request to the desk with its chat. Messages are kept oldest first, which the last-activity
// time relies on.
struct Ticket
{
    int id;
    int ownerId;
    QString title;
    QString description;
    bool closed;
    QDateTime createdAt;
    // Keys into the desk's files. Two tickets may name the same key, as some samples do, so
    // removing a file for one would affect the other.
    QStringList imageKeys;
    QList<Message> messages;
};

// The desk's state for one run of the demo server.
struct Desk
{
    QList<Ticket> tickets;
    QHash<QString, QByteArray> files;  // key -> JPEG or PNG bytes
    // Starts well above the sample tickets, which end at 112, so new ids cannot collide with them.
    int nextTicketId = 200;
    // Shared by sample pictures and uploads. The five samples take 1 to 5, so the first upload is
    // "upload-6.jpg".
    int nextFileId = 1;

    // Returns null when no ticket has the id. The pointer leads into the list, so use it within
    // the request and do not hold it while tickets are added.
    Ticket* find(int id)
    {
        for (Ticket& ticket : tickets) {
            if (ticket.id == id)
                return &ticket;
        }
        return nullptr;
    }
};

// A made-up phone screenshot: a bar, a few cards, in the given hue.
QByteArray screenshot(int hue, int cards)
{
    QImage image(360, 640, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 20, 250));
    QPainter painter(&image);
    painter.fillRect(0, 0, 360, 64, QColor::fromHsv(hue, 160, 120));
    for (int index = 0; index < cards; ++index) {
        // Cards are 92 high and start every 110 pixels, leaving gaps of 18. With five cards the
        // last one starts at 88 + 4 * 110 = 528.
        const QRect card(16, 88 + index * 110, 328, 92);
        painter.fillRect(card, QColor::fromHsv(hue, 60 + index * 20, 230));
        painter.fillRect(card.adjusted(12, 12, -160, -64), QColor::fromHsv(hue, 180, 140));
        painter.fillRect(card.adjusted(12, 40, -40, -40), QColor::fromHsv(hue, 40, 190));
    }
    // Drawn last because a fifth card reaches below 580 and would otherwise cover this button. The
    // remainder keeps the shifted hue within the 0 to 359 that HSV colours accept.
    painter.fillRect(40, 580, 280, 40, QColor::fromHsv((hue + 40) % 360, 170, 170));
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString isoTime(const QDateTime& time)
{
    // Times are held in local time and converted only here, so replies carry UTC with a "Z": 13:00
    // at UTC+7 is sent as 06:00.
    return time.toUTC().toString(Qt::ISODate);
}

std::optional<DeskUser> deskUserOf(const RecordedRequest& request)
{
    const int id = demoAccountIdOf(request);
    // Id 0 stands for no account and gives no user, which the handlers answer with 401.
    return id ? userById(id) : std::nullopt;
}

QString fileUrl(const RecordedRequest& request, const QString& key)
{
    // Built from the request, so the address leads back to the server root that the client itself
    // used.
    return demoServerRoot(request) + QStringLiteral("/demo-files/feedback/") + key;
}

// Looks at who wrote, not at whether it was an answer: an administrator's message on their own
// ticket counts as well.
bool hasAdminReply(const Ticket& ticket)
{
    for (const Message& message : ticket.messages) {
        const std::optional<DeskUser> author = userById(message.authorId);
        if (author && author->admin)
            return true;
    }
    return false;
}

QDateTime lastActivity(const Ticket& ticket)
{
    // The chat is in time order, so its last message is the newest. Closing a ticket or adding a
    // picture to it does not move this time.
    return ticket.messages.isEmpty() ? ticket.createdAt : ticket.messages.last().at;
}

QJsonObject userObject(int id)
{
    const std::optional<DeskUser> user = userById(id);
    return {{"name", user ? user->name : QStringLiteral("-")}};
}

// The short form for the list, with counts in place of the messages and pictures themselves.
QJsonObject listRecord(const Ticket& ticket)
{
    return {{"id", ticket.id},
            {"title", ticket.title},
            {"description", ticket.description},
            {"is_closed", ticket.closed},
            {"has_admin_reply", hasAdminReply(ticket)},
            {"created_at", isoTime(ticket.createdAt)},
            {"last_activity_at", isoTime(lastActivity(ticket))},
            {"user", userObject(ticket.ownerId)},
            {"messages_count", int(ticket.messages.size())},
            {"images_count", int(ticket.imageKeys.size())}};
}

// The chat rules of the demo: administrators always see the chat and may
// write while the ticket is open; the sender sees it once anybody wrote and
// may write once an administrator has replied.
QJsonObject detailRecord(const Ticket& ticket, const DeskUser& viewer, const RecordedRequest& request)
{
    QJsonArray images;
    for (const QString& key : ticket.imageKeys)
        images.append(QJsonObject{{"url", fileUrl(request, key)}});
    QJsonArray messages;
    for (const Message& message : ticket.messages) {
        const std::optional<DeskUser> author = userById(message.authorId);
        // "is_me" depends on the viewer, so the same message is marked differently for sender and
        // administrator and the record cannot be reused between them.
        QJsonObject record{{"is_me", message.authorId == viewer.id},
                           {"is_admin", author && author->admin},
                           {"user", userObject(message.authorId)},
                           {"created_at", isoTime(message.at)},
                           {"image_url", message.imageKey.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(fileUrl(request, message.imageKey))}};
        // A message with only a picture has no "content" key at all, whereas a missing picture is
        // sent as null.
        if (!message.content.isEmpty())
            record.insert("content", message.content);
        messages.append(record);
    }
    // For a sender who is not an administrator: ticket 102 has no messages, so the chat is hidden;
    // ticket 104 has only the sender's own message, so it is visible but not writable.
    const bool showChat = viewer.admin || !ticket.messages.isEmpty();
    // The message route enforces the same conditions itself, so a change to this rule has to be
    // made in both places.
    const bool canChat = !ticket.closed && (viewer.admin || hasAdminReply(ticket));
    return {{"id", ticket.id},
            {"title", ticket.title},
            {"description", ticket.description},
            {"is_closed", ticket.closed},
            {"created_at", isoTime(ticket.createdAt)},
            {"user", userObject(ticket.ownerId)},
            {"images", images},
            {"messages", messages},
            {"show_chat", showChat},
            {"can_chat", canChat}};
}

// Passes one status to both the HTTP reply and the "meta", for replies such as 201 where the fixed
// 200 of ok() does not fit.
FakeResponse deskReply(int status, const QJsonValue& data, const QString& message = QStringLiteral("OK"))
{
    return FakeResponse::json(status, envelope(data, message, status));
}

// An uploaded picture above this size is refused, as the real desk does.
constexpr qsizetype maxUploadBytes = 2 * 1024 * 1024;

void seed(Desk& desk)
{
    // Taken once, so the sample times keep their exact distances from each other.
    const QDateTime now = QDateTime::currentDateTime();
    // Negative hours move forward again: ago(6, -1) is one hour after ago(6), which puts a reply
    // after its ticket. ago(0, 20) is simply 20 hours back.
    auto ago = [&now](int days, int hours = 0) { return now.addDays(-days).addSecs(-hours * 3600); };
    auto file = [&desk](int hue, int cards) {
        // Numbering follows the order of the calls below, giving "shot-1.png" to "shot-5.png". The
        // suffix matters, as the download route reads the content type from it.
        const QString key = QStringLiteral("shot-%1.png").arg(desk.nextFileId++);
        desk.files.insert(key, screenshot(hue, cards));
        return key;
    };
    const QString shotA = file(210, 4);
    const QString shotB = file(20, 3);
    const QString shotC = file(130, 5);
    const QString shotD = file(280, 2);
    const QString chatShot = file(45, 3);

    // The samples cover the cases the page must show: open and closed, with and without pictures,
    // no chat, a chat without an answer, and a message with only a picture. Their order here is
    // free, since the list route sorts.
    desk.tickets = {
        {101, 1, QStringLiteral("Tombol absen tidak berfungsi"),
         QStringLiteral("Saat menekan tombol absen pada bacaan hari ini, tidak terjadi apa-apa. Sudah dicoba keluar "
                        "dan masuk kembali, hasilnya tetap sama."),
         false, ago(6), {shotA, shotB},
         {{1, QStringLiteral("Ini tampilan layar saya waktu menekan tombol."), chatShot, ago(6, -1)},
          {2, QStringLiteral("Terima kasih laporannya. Kami sedang memeriksa masalah ini."), QString(), ago(5)},
          {1, QStringLiteral("Baik, saya tunggu kabarnya."), QString(), ago(5, -2)}}},
        {102, 1, QStringLiteral("Usul: mode gelap untuk pembaca Alkitab"),
         QStringLiteral("Akan sangat membantu bila pembaca punya tema gelap sendiri untuk membaca malam hari."), false,
         ago(3), {}, {}},
        {103, 1, QStringLiteral("Notifikasi bacaan datang terlambat"),
         QStringLiteral("Pengingat bacaan pagi baru muncul siang hari."), true, ago(40), {shotC},
         {{2, QStringLiteral("Sudah kami perbaiki pada versi terbaru. Terima kasih!"), QString(), ago(38)}}},
        {104, 1, QStringLiteral("Grup tidak muncul di daftar"),
         QStringLiteral("Saya sudah bergabung dengan grup Pemuda Sion tetapi grupnya belum terlihat."), false, ago(1),
         {}, {{1, QStringLiteral("Mohon dibantu ya, admin."), QString(), ago(0, 20)}}},
        {105, 4, QStringLiteral("Ukuran huruf terlalu kecil"),
         QStringLiteral("Di layar laptop saya huruf ayat terasa kecil walau pengaturan sudah diperbesar."), false,
         ago(2), {shotD}, {}},
        {106, 5, QStringLiteral("Terima kasih untuk fitur rekap"),
         QStringLiteral("Rekap bulanan sangat memotivasi anggota kelompok kami."), true, ago(60), {},
         {{3, QStringLiteral("Senang mendengarnya, terima kasih!"), QString(), ago(59)}}},
        {107, 4, QStringLiteral("Gagal mengunggah foto profil"),
         QStringLiteral("Muncul pesan kesalahan setiap kali saya memilih foto dari galeri."), false, ago(9),
         {shotB},
         {{4, QStringLiteral("Fotonya sekitar 8 MB."), QString(), ago(9, -1)},
          {2, QStringLiteral("Coba pilih foto yang lebih kecil dari 2 MB, ya."), QString(), ago(8)},
          {4, QString(), chatShot, ago(8, -3)}}},
        {108, 5, QStringLiteral("Chat grup tidak bisa digulir"),
         QStringLiteral("Pada grup besar, riwayat chat berhenti dimuat setelah beberapa halaman."), false, ago(0, 5),
         {shotA, shotC, shotD}, {}},
        {109, 2, QStringLiteral("Catatan admin: uji kirim gambar"),
         QStringLiteral("Tiket uji dari admin untuk memeriksa unggahan gambar."), false, ago(15), {shotC},
         {{3, QStringLiteral("Unggahan berhasil di sisi developer."), QString(), ago(14)}}},
        {110, 4, QStringLiteral("Saran: jadwal bacaan bisa diekspor"),
         QStringLiteral("Agar bisa dicetak untuk anggota yang tidak memakai aplikasi."), true, ago(90), {}, {}},
        {111, 5, QStringLiteral("Kode undangan kedaluwarsa terlalu cepat"),
         QStringLiteral("Kode undangan grup sudah tidak berlaku setelah satu hari."), false, ago(20), {},
         {{5, QStringLiteral("Apakah bisa diperpanjang?"), QString(), ago(19)}}},
        {112, 1, QStringLiteral("Tampilan kalender terpotong"),
         QStringLiteral("Pada jendela kecil, tombol bulan berikutnya tidak terlihat."), true, ago(120), {shotD},
         {}},
    };
}

std::optional<int> idIn(const RecordedRequest& request)
{
    bool ok = false;
    const int id = request.match.captured(1).toInt(&ok);
    // Digits alone do not guarantee an int: a number too large for it fails to convert and yields
    // no id, which the handlers answer with 404.
    return ok ? std::optional<int>(id) : std::nullopt;
}

// Covers reading and writing messages. Adding pictures to a ticket is stricter and is left to its
// owner.
bool mayOpen(const Ticket& ticket, const DeskUser& user)
{
    return user.admin || ticket.ownerId == user.id;
}

} // namespace

void installDemoFeedback(FakeApiServer& server)
{
    // Each handler holds a share of the desk, which keeps it alive after this function returns; a
    // reference to a local desk would dangle.
    auto desk = std::make_shared<Desk>();
    seed(*desk);
    const QString prefix = QStringLiteral("/api/v1/feedbacks");

    server.on("GET", prefix, [desk](const RecordedRequest& request) {
        const std::optional<DeskUser> user = deskUserOf(request);
        if (!user)
            return unauthenticated();
        // The wider scope is granted to administrators only. Anyone else who asks for it gets
        // their own tickets and no error.
        const bool all = user->admin && request.query.queryItemValue(QStringLiteral("scope")) == QLatin1String("all");
        // Pointers avoid copying whole tickets for sorting. They are valid because the ticket list
        // does not change within this handler.
        QList<const Ticket*> shown;
        for (const Ticket& ticket : desk->tickets) {
            if (all || ticket.ownerId == user->id)
                shown.append(&ticket);
        }
        // Most recent activity first, so an old ticket with a new message rises above a newer,
        // silent one.
        std::sort(shown.begin(), shown.end(),
                  [](const Ticket* a, const Ticket* b) { return lastActivity(*a) > lastActivity(*b); });
        QJsonArray records;
        for (const Ticket* ticket : shown)
            records.append(listRecord(*ticket));
        return deskReply(200, records);
    });

    server.on("POST", prefix, [desk](const RecordedRequest& request) {
        const std::optional<DeskUser> user = deskUserOf(request);
        if (!user)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const QString title = body.value("title").toString().trimmed();
        const QString description = body.value("description").toString().trimmed();
        // Both texts were trimmed above, so spaces alone do not count as filled in.
        if (title.isEmpty() || description.isEmpty())
            return metaReply(422, QStringLiteral("Judul dan penjelasan wajib diisi."));
        // A ticket starts open and without pictures. Those are sent afterwards to the images
        // route, using the id returned here.
        Ticket ticket{desk->nextTicketId++, user->id, title, description, false, QDateTime::currentDateTime(), {}, {}};
        desk->tickets.prepend(ticket);
        return deskReply(201, QJsonObject{{"id", ticket.id}}, QStringLiteral("Kritik & saran terkirim."));
    });

    server.onPattern("GET", prefix + QStringLiteral("/(\\d+)"), [desk](const RecordedRequest& request) {
        const std::optional<DeskUser> user = deskUserOf(request);
        if (!user)
            return unauthenticated();
        Ticket* ticket = idIn(request) ? desk->find(*idIn(request)) : nullptr;
        // Someone else's ticket gets the same 404 as one that does not exist.
        if (!ticket || !mayOpen(*ticket, *user))
            return metaReply(404, QStringLiteral("Kritik & saran tidak ditemukan."));
        return deskReply(200, detailRecord(*ticket, *user, request));
    });

    server.onPattern("POST", prefix + QStringLiteral("/(\\d+)/images"), [desk](const RecordedRequest& request) {
        const std::optional<DeskUser> user = deskUserOf(request);
        if (!user)
            return unauthenticated();
        Ticket* ticket = idIn(request) ? desk->find(*idIn(request)) : nullptr;
        // Only the owner may add pictures; an administrator who can open the ticket still gets the
        // 404 here.
        if (!ticket || ticket->ownerId != user->id)
            return metaReply(404, QStringLiteral("Kritik & saran tidak ditemukan."));
        const auto parts = multipart_reader::read(request.header("content-type"), request.body);
        const auto image = parts ? multipart_reader::find(*parts, QStringLiteral("image")) : std::nullopt;
        // A body that cannot be read as multipart, a missing "image" part and an empty one all end
        // here.
        if (!image || image->data.isEmpty())
            return metaReply(422, QStringLiteral("Gambar wajib diisi."));
        // The limit itself is allowed: 2097152 bytes pass and one more is refused.
        if (image->data.size() > maxUploadBytes)
            return metaReply(422, QStringLiteral("Ukuran gambar maksimal 2 MB."));
        // The counter never goes back, so a new upload cannot replace an existing file.
        const QString key = QStringLiteral("upload-%1.jpg").arg(desk->nextFileId++);
        desk->files.insert(key, image->data);
        ticket->imageKeys.append(key);
        return deskReply(201, QJsonObject{{"url", fileUrl(request, key)}});
    });

    server.onPattern("POST", prefix + QStringLiteral("/(\\d+)/messages"), [desk](const RecordedRequest& request) {
        const std::optional<DeskUser> user = deskUserOf(request);
        if (!user)
            return unauthenticated();
        Ticket* ticket = idIn(request) ? desk->find(*idIn(request)) : nullptr;
        if (!ticket || !mayOpen(*ticket, *user))
            return metaReply(404, QStringLiteral("Kritik & saran tidak ditemukan."));
        // Comes before the role check, so a closed ticket takes no messages from administrators
        // either until it is reopened.
        if (ticket->closed)
            return metaReply(422, QStringLiteral("Kritik & saran ini sudah ditutup."));
        // The sender's first message has to wait for an administrator, and so does a further one
        // on a ticket where only the sender has written.
        if (!user->admin && !hasAdminReply(*ticket))
            return metaReply(403, QStringLiteral("Menunggu tanggapan admin."));
        const auto parts = multipart_reader::read(request.header("content-type"), request.body);
        if (!parts)
            return metaReply(422, QStringLiteral("Pesan atau gambar wajib diisi."));
        const auto content = multipart_reader::find(*parts, QStringLiteral("content"));
        const auto image = multipart_reader::find(*parts, QStringLiteral("image"));
        const QString text = content ? QString::fromUtf8(content->data).trimmed() : QString();
        // Either part is enough on its own. The text is trimmed first, so a message of spaces
        // needs a picture.
        if (text.isEmpty() && !image)
            return metaReply(422, QStringLiteral("Pesan atau gambar wajib diisi."));
        if (image && image->data.size() > maxUploadBytes)
            return metaReply(422, QStringLiteral("Ukuran gambar maksimal 2 MB."));
        QString key;
        // The file is stored only after the checks have passed, so a refused message leaves
        // nothing behind. Without a picture the key stays empty, which the detail record turns
        // into null.
        if (image) {
            key = QStringLiteral("upload-%1.jpg").arg(desk->nextFileId++);
            desk->files.insert(key, image->data);
        }
        // Appending with the current time keeps the chat in time order.
        ticket->messages.append({user->id, text, key, QDateTime::currentDateTime()});
        return deskReply(201, QJsonObject{{"content", text}});
    });

    // One handler body serves both actions. The flag is captured by value, so each route keeps its
    // own after the loop has moved on.
    for (const bool closing : {true, false}) {
        const QString action = closing ? QStringLiteral("close") : QStringLiteral("reopen");
        server.onPattern("POST", prefix + QStringLiteral("/(\\d+)/") + action, [desk, closing](const RecordedRequest& request) {
            const std::optional<DeskUser> user = deskUserOf(request);
            if (!user)
                return unauthenticated();
            if (!user->admin)
                return metaReply(403, QStringLiteral("Hanya admin yang dapat mengubah status."));
            Ticket* ticket = idIn(request) ? desk->find(*idIn(request)) : nullptr;
            if (!ticket)
                return metaReply(404, QStringLiteral("Kritik & saran tidak ditemukan."));
            // Sets the state instead of toggling it, so repeating the action does no harm. The
            // reply is built afterwards and therefore shows the new state and whether writing is
            // now possible.
            ticket->closed = closing;
            return deskReply(200, detailRecord(*ticket, *user, request));
        });
    }

    server.onPattern("GET", QStringLiteral("/demo-files/feedback/([A-Za-z0-9.-]+)"), [desk](const RecordedRequest& request) {
        const QString key = request.match.captured(1);
        // The key is checked before the lookup, because a missing entry would read as empty bytes
        // and be sent as a picture with status 200.
        if (!desk->files.contains(key))
            return FakeResponse::text(404, "not found");
        const QByteArray bytes = desk->files.value(key);
        // The content type follows the suffix of the key and not the bytes: the drawn samples end
        // in ".png", the uploads in ".jpg".
        return FakeResponse::text(200, bytes, key.endsWith(QLatin1String(".png")) ? "image/png" : "image/jpeg");
    });
}
