#pragma once

#include "features/daily_reading/data/pending_reading_item.h"
#include "features/group/data/reading_item.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Confirming a reading ("absen"): the announcement for the group's chat, the
// request body, and the three requests (attendance, chat post, mark-read)
// on one client that belongs to the flow, not to the page: the chat post
// and mark-read finish even after the page closed.
namespace attendance_flow {

inline const QString doneWord = QStringLiteral("SELESAI");
inline const QString lateWord = QStringLiteral("TERTINGGAL");
inline const QString introductionName = QStringLiteral("Kata Pengantar");
inline const QString introductionType = QStringLiteral("kata_pengantar");
inline const QString dailyType = QStringLiteral("daily");
// At most this many earlier readings are confirmed together with the current one.
inline constexpr int maxPendingAtOnce = 2;

// The completion record of an attendance reply ("completion").
struct Completion
{
    qint64 khatamCount = 1;
    std::optional<QString> lastMenuText;
    QString groupName;
    bool operator==(const Completion&) const = default;
};

// The menu text as the announcement uses it: "menu_text" trimmed, or
// "Kata Pengantar" when it is blank.
QString announcedMenuText(const ReadingItem& item);

// The announcement of the current reading alone.
QString singleAnnouncement(const ReadingItem& item, const QString& title, const QString& emoji, bool isLate);

// The announcement after the late-attendance sheet was confirmed: "TERTINGGAL",
// each pending reading's line, then the current reading's line (under
// "SELESAI" unless it is late itself).
QString confirmedAnnouncement(const QList<PendingReadingItem>& pending, const PendingReadingItem& current,
                              bool isLate);

// `announcement`, a blank line and the completion text.
QString withCompletion(const QString& announcement, const Completion& completion);

// The current reading as the sheet lists it. Throws ReadingFormatException
// when the reading's id for the server is not a number.
PendingReadingItem currentItem(const ReadingItem& item, const QString& title, const QString& emoji);

// The map entries of "pending_before" in the server's order (none when it is
// not a list). Throws ReadingFormatException on an entry of the wrong shape.
QList<PendingReadingItem> pendingOf(const ReadingItem& item);

// The attendance request: "group_id", the reading's id under its kind's key
// and, when the sheet was confirmed, "confirmed_reading_ids".
QByteArray requestBody(const ReadingItem& item, const QString& groupId,
                       const std::optional<QList<PendingReadingItem>>& confirmed);

// The name of a reading in the read-first dialog and the sheet: the trimmed
// menu text, or the label when that is blank.
QString nameOf(const PendingReadingItem& item);
// The read-first dialog's name: nameOf, and for a day " (label)" after it.
QString readFirstName(const PendingReadingItem& item);

// The completion record of a successful reply's JSON, when there is one.
std::optional<Completion> completionOf(const QJsonValue& reply);

// The message of a refusal's JSON, or "Absen tidak dapat diproses.".
QString refusalText(const QJsonValue& reply);
inline const QString refusedFallback = QStringLiteral("Absen tidak dapat diproses.");

// What the page hands the flow.
struct Request
{
    QString token;
    QString groupId;
    QByteArray body;
    QString announcement;
    // The attendance was recorded by an earlier press whose chat post
    // failed: only the announcement is posted (with `completion`).
    bool alreadyRecorded = false;
    std::optional<Completion> completion;
};

// What came of it.
struct Outcome
{
    enum class Kind {
        Done,    // recorded and announced
        Refused, // 422 or 403: `refusal` says why; nothing was posted
        Failed,  // anything else
    };
    Kind kind = Kind::Failed;
    QString refusal;
    // The attendance is on the server (also when the chat post failed), with
    // the final announcement and the completion record.
    bool recorded = false;
    QString announcement;
    std::optional<Completion> completion;
};

// Runs the requests of one press. Never throws.
QCoro::Task<Outcome> send(Request request);

} // namespace attendance_flow
