/*
 * Declares the state that a single ticket's page binds to. The record last stored in feedback_
 * decides whether the page counts as loaded, and the properties drawn from it share one change
 * signal, while sending, toggling, the message text and the attachment each notify on their own.
 * QML starts work through invokable methods that hand back nothing to wait for, and the same work
 * is declared a second time as tasks for callers that can await it. Chat rows travel separately,
 * through a list model that lives as long as the state does.
 */
#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace feedback_detail_screen {
// Being inline, each text is one object for the whole program, however many sources include this
// header. Texts such as chatClosed or reopenLabel have no property under their own name, so QML
// can't bind to them directly.
inline const QString title = QStringLiteral("Kritik & Saran");
// Same words as title, yet a constant of its own: the two can be changed independently.
inline const QString detailTab = QStringLiteral("Kritik & Saran");
inline const QString closedNotice = QStringLiteral("Kritik & saran ini sudah ditutup.");
inline const QString noMessages = QStringLiteral("Belum ada pesan. Tanggapi kritik & saran ini.");
inline const QString chatClosed = QStringLiteral("Kritik & saran ini sudah ditutup. Chat tidak bisa diisi lagi.");
inline const QString waitingForAdmin = QStringLiteral("Menunggu tanggapan admin.");
inline const QString attachTooltip = QStringLiteral("Lampirkan gambar");
inline const QString messageHint = QStringLiteral("Tulis pesan...");
inline const QString reopenLabel = QStringLiteral("Buka");
inline const QString closeLabel = QStringLiteral("Tutup");
inline const QString sendLabel = QStringLiteral("Kirim pesan");
inline const QString removeAttachmentLabel = QStringLiteral("Hapus lampiran");
inline const QString backLabel = QStringLiteral("Kembali");
} // namespace feedback_detail_screen

// One chat message, as the view reads it.
struct FeedbackMessageRow
{
    // A gadget and not a QObject: rows are copied by value and have no signals, so a changed row
    // has to reach the view through the model.
    Q_GADGET
    QML_VALUE_TYPE(feedbackMessageRow)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool isMe MEMBER isMe)
    Q_PROPERTY(QString authorLine MEMBER authorLine)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString timeText MEMBER timeText)
public:
    QString key;  // its place in the conversation
    bool isMe = false;
    QString authorLine;  // the author's name, " (Admin)" for administrators
    QString imageUrl;    // "" when none
    QString content;
    QString timeText;

    // Takes the index along with the map because a row's key stands for its place in the
    // conversation.
    static FeedbackMessageRow of(const QVariantMap& message, int index);
    // Compares member by member, so a row counts as different as soon as one field differs, even
    // if only timeText has changed.
    bool operator==(const FeedbackMessageRow&) const = default;
};

// One feedback ticket: its details, its screenshots and, when the server
// offers it, its chat with a composer; administrators close and reopen it.
// Beside the list (`twoPane`) it signals `changed()` after a message was sent
// or the ticket was closed or reopened.
class FeedbackDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool twoPane READ twoPane CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY feedbackChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY feedbackChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool toggling READ toggling NOTIFY togglingChanged)
    Q_PROPERTY(QString ticketTitle READ ticketTitle NOTIFY feedbackChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY feedbackChanged)
    Q_PROPERTY(QString description READ description NOTIFY feedbackChanged)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY feedbackChanged)
    Q_PROPERTY(bool showChat READ showChat NOTIFY feedbackChanged)
    Q_PROPERTY(bool canChat READ canChat NOTIFY feedbackChanged)
    Q_PROPERTY(QStringList images READ images NOTIFY feedbackChanged)
    // The chat, newest message first.
    Q_PROPERTY(ListModelBase* messages READ messages CONSTANT)
    Q_PROPERTY(QString chatTabLabel READ chatTabLabel NOTIFY feedbackChanged)
    Q_PROPERTY(bool showToggle READ showToggle NOTIFY feedbackChanged)
    Q_PROPERTY(QString toggleLabel READ toggleLabel NOTIFY feedbackChanged)
    Q_PROPERTY(QString toggleIcon READ toggleIcon NOTIFY feedbackChanged)
    Q_PROPERTY(QString composerNotice READ composerNotice NOTIFY feedbackChanged)
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath NOTIFY attachmentChanged)
    Q_PROPERTY(QUrl attachmentUrl READ attachmentUrl NOTIFY attachmentChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY attachmentChanged)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detailTab READ detailTab CONSTANT)
    Q_PROPERTY(QString closedNotice READ closedNotice CONSTANT)
    Q_PROPERTY(QString noMessages READ noMessages CONSTANT)
    Q_PROPERTY(QString attachTooltip READ attachTooltip CONSTANT)
    Q_PROPERTY(QString messageHint READ messageHint CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
    Q_PROPERTY(QString removeAttachmentLabel READ removeAttachmentLabel CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    // The ticket id and the pane mode are stored in const fields, so showing another ticket takes
    // a new state object.
    FeedbackDetailScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                              qint64 feedbackId, bool twoPane, QObject* parent = nullptr);
    ~FeedbackDetailScreenState() override;

    qint64 feedbackId() const { return feedbackId_; }
    bool twoPane() const { return twoPane_; }
    // Presence of the record is the flag itself, so loaded() can't disagree with feedback_.
    bool loaded() const { return feedback_.has_value(); }
    // The failure of the last load; the page shows it only while no ticket is loaded.
    QString error() const { return error_.value_or(QString()); }
    bool isAdmin() const { return isAdmin_; }
    bool sending() const { return sending_; }
    bool toggling() const { return toggling_; }
    QString ticketTitle() const;
    QString metaLine() const;
    QString description() const;
    bool isClosed() const;
    bool showChat() const;
    bool canChat() const;
    QStringList images() const;
    // Points at a member, so it is valid only while this state lives and must not be deleted by
    // the caller. The property is CONSTANT because the model object stays the same while its rows
    // change.
    ListModelBase* messages() { return &messages_; }
    QString chatTabLabel() const;
    // Needs both the role and a ticket: an administrator whose ticket has not arrived yet gets
    // false, since there is nothing to close or reopen.
    bool showToggle() const { return isAdmin_ && loaded(); }
    QString toggleLabel() const;
    // Shows the action on offer and not the present state: a closed ticket gives lock_open, an
    // open one gives lock.
    QString toggleIcon() const { return isClosed() ? QStringLiteral("lock_open") : QStringLiteral("lock"); }
    QString composerNotice() const;
    QString messageText() const { return messageText_; }
    void setMessageText(const QString& text);
    // Gives an empty string when nothing is attached; hasAttachment() is the direct test.
    QString attachmentPath() const { return attachmentPath_.value_or(QString()); }
    QUrl attachmentUrl() const;
    bool hasAttachment() const { return attachmentPath_.has_value(); }
    PullToRefreshController* refresher() { return &refresher_; }
    // Refers to the live member, so what the caller sees changes with the next stored ticket.
    // Check has_value() before reading the map.
    const std::optional<QVariantMap>& feedback() const { return feedback_; }

    // QML reads properties of an object and can't see variables in a C++ namespace, hence these
    // forwarding getters.
    QString title() const { return feedback_detail_screen::title; }
    QString detailTab() const { return feedback_detail_screen::detailTab; }
    QString closedNotice() const { return feedback_detail_screen::closedNotice; }
    QString noMessages() const { return feedback_detail_screen::noMessages; }
    QString attachTooltip() const { return feedback_detail_screen::attachTooltip; }
    QString messageHint() const { return feedback_detail_screen::messageHint; }
    QString sendLabel() const { return feedback_detail_screen::sendLabel; }
    QString removeAttachmentLabel() const { return feedback_detail_screen::removeAttachmentLabel; }
    QString backLabel() const { return feedback_detail_screen::backLabel; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void send();
    // Return in the message field: sends (true) unless Shift is held, which
    // leaves the key to the field for a line break (false).
    Q_INVOKABLE bool sendOnReturn(int modifiers);
    Q_INVOKABLE void pickAttachment();
    Q_INVOKABLE void clearAttachment();
    Q_INVOKABLE void toggleClosed();
    Q_INVOKABLE void openImage(const QString& url);
    Q_INVOKABLE void goBack();

    // The actions as tasks (tests await them).
    QCoro::Task<> load();
    QCoro::Task<> sendMessage();
    // Takes no argument in spite of its name, so a caller can't choose here between closing and
    // reopening.
    QCoro::Task<> setClosed();
    QCoro::Task<> pick();

signals:
    // A message was sent or the ticket closed or reopened (two panes only).
    void changed();
    // Covers the ticket's properties and isAdmin alike, so a change of role alone must emit it
    // too, or showToggle would go stale in QML.
    void feedbackChanged();
    void errorChanged();
    void sendingChanged();
    void togglingChanged();
    void messageTextChanged();
    void attachmentChanged();

private:
    QCoro::Task<> refresh();
    void setFeedback(QVariantMap feedback);
    void setSending(bool sending);
    void setToggling(bool toggling);
    // An empty optional stands for no attachment.
    void setAttachment(std::optional<QString> path);

    const qint64 feedbackId_;
    const bool twoPane_;
    // Rows are told apart by their place and not by their content, so two messages with equal text
    // and time remain two rows.
    ListModel<FeedbackMessageRow> messages_{[](const FeedbackMessageRow& row) { return row.key; }};
    PullToRefreshController refresher_;
    // Empty means not loaded. A stored map without entries would still count as loaded.
    std::optional<QVariantMap> feedback_;
    // Read through error(), where no failure and a failure with an empty message look the same.
    std::optional<QString> error_;
    bool isAdmin_ = false;
    // Kept apart from toggling_, so a message under way and a close under way are reported
    // independently.
    bool sending_ = false;
    bool toggling_ = false;
    QString messageText_;
    std::optional<QString> attachmentPath_;
};
