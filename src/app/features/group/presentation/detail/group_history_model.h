#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The loaded history of a group page, newest first: live entries go in at
// row 0, older pages are appended at the end, and no row is ever removed.
// Each row is the normalised history item; ids compare as JSON values, so 7
// and "7" are two different entries.
class GroupHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the group page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int dividerIndex READ dividerIndex NOTIFY dividerIndexChanged)
public:
    enum Role {
        HistoryIdRole = Qt::UserRole + 1,
        TypeRole,
        UserNameRole,
        ContentRole,
        CreatedAtRole,
        IsMineRole,
        ShowsDividerRole,
        KindRole,            // chat_rows::Kind as int
        DayHeaderRole,       // "" unless the row opens a day
        DividerTextRole,     // the divider's label on the divider's row
        ClockTextRole,
        AvatarUrlRole,
        AvatarInitialRole,
        AuthorRole,          // the author line of others' bubbles ("" for none)
        JoinedTextRole,      // "<name> bergabung sebagai anggota."
        HasReplyRole,
        ReplyAuthorRole,
        ReplyContentRole,
        ReplyIdRole,         // -1 when the quote names no id
        MentionNamesRole,
        HighlightedRole,     // the highlight pulse marks this row
        SearchHighlightRole, // the query to mark in the text ("" for none)
        ReactionEmojisRole,  // the distinct emojis of the reactions, in order
        ReactionCountRole,   // how many reactions the message has
    };
    Q_ENUM(Role)

    // The entry kinds for QML (`GroupHistoryModel.Chat`).
    enum EntryKind { Chat, MemberJoined, System };
    Q_ENUM(EntryKind)

    explicit GroupHistoryModel(QObject* parent = nullptr);
    ~GroupHistoryModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(items_.size()); }
    const QList<QJsonObject>& items() const { return items_; }
    const QJsonObject& at(int row) const { return items_.at(row); }

    // Replaces every row (the first page of a load).
    void reset(QList<QJsonObject> items);
    // A live entry at the top.
    void prepend(QJsonObject item);
    // The entries of `page` whose id is not loaded yet, at the end, in order;
    // how many were added.
    int appendNew(const QList<QJsonObject>& page);
    // Whether an entry with this id (by JSON value and type) is loaded.
    bool containsId(const QJsonValue& id) const;
    // Sets "reactions" of the first entry with this id; false when none has it.
    bool setReactions(const QJsonValue& id, const QJsonValue& reactions);

    // Whose entries count as one's own (none: nobody's).
    void setCurrentUserId(std::optional<QString> id);
    const std::optional<QString>& currentUserId() const { return currentUserId_; }

    // The unread divider stands above the entry of this row (-1: none).
    int dividerIndex() const { return dividerIndex_; }
    void setDividerIndex(int index);
    // The count the divider shows.
    void setDividerCount(int count);

    // Relative avatar paths are read under this API address.
    void setApiBaseUrl(QString url) { apiBaseUrl_ = std::move(url); }
    // The message whose row pulses (none: no row).
    void setHighlightedId(std::optional<qint64> id);
    // The search query every bubble marks ("": none).
    void setSearchHighlight(const QString& query);
    // The row of the loaded entry with this id, -1 when none.
    int rowOfId(qint64 id) const;

signals:
    void countChanged();
    void dividerIndexChanged();

private:
    bool isMine(const QJsonObject& item) const;

    void emitRow(int row, const QList<int>& roles);
    // The loaded ids by JSON value and type, so that appending a page does not
    // walk the whole history for every entry.
    static QString idKey(const QJsonValue& id);
    void rebuildIdKeys();

    QList<QJsonObject> items_;
    QSet<QString> idKeys_;
    std::optional<QString> currentUserId_;
    int dividerIndex_ = -1;
    int dividerCount_ = 0;
    QString apiBaseUrl_;
    std::optional<qint64> highlightedId_;
    QString searchHighlight_;
};
