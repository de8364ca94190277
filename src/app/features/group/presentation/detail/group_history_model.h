#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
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
    };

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

signals:
    void countChanged();
    void dividerIndexChanged();

private:
    bool isMine(const QJsonObject& item) const;

    QList<QJsonObject> items_;
    std::optional<QString> currentUserId_;
    int dividerIndex_ = -1;
};
