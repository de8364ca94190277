#include "group_history_model.h"

#include "features/group/data/group_history.h"

using namespace Qt::StringLiterals;

GroupHistoryModel::GroupHistoryModel(QObject* parent) : QAbstractListModel(parent) {}

GroupHistoryModel::~GroupHistoryModel() = default;

int GroupHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant GroupHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const QJsonObject& item = items_.at(index.row());
    switch (role) {
    case HistoryIdRole:
        return group_history::idOf(item);
    case TypeRole:
        return group_history::textOf(item.value(u"type"_s)).value_or(QString());
    case UserNameRole:
        return group_history::textOf(item.value(u"user_name"_s)).value_or(QString());
    case ContentRole:
        return group_history::textOf(item.value(u"content"_s)).value_or(QString());
    case CreatedAtRole:
        return group_history::textOf(item.value(u"created_at"_s)).value_or(QString());
    case IsMineRole:
        return isMine(item);
    case ShowsDividerRole:
        return index.row() == dividerIndex_;
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupHistoryModel::roleNames() const
{
    return {{HistoryIdRole, "historyId"}, {TypeRole, "type"},         {UserNameRole, "userName"},
            {ContentRole, "content"},     {CreatedAtRole, "createdAt"}, {IsMineRole, "isMine"},
            {ShowsDividerRole, "showsDivider"}};
}

bool GroupHistoryModel::isMine(const QJsonObject& item) const
{
    return currentUserId_ && group_history::textOf(item.value(u"user_id"_s)) == currentUserId_;
}

void GroupHistoryModel::reset(QList<QJsonObject> items)
{
    const int before = count();
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
    if (before != count())
        emit countChanged();
}

void GroupHistoryModel::prepend(QJsonObject item)
{
    beginInsertRows({}, 0, 0);
    items_.prepend(std::move(item));
    endInsertRows();
    emit countChanged();
}

int GroupHistoryModel::appendNew(const QList<QJsonObject>& page)
{
    QList<QJsonObject> fresh;
    for (const QJsonObject& item : page) {
        const QJsonValue id = item.value(u"id"_s);
        if (containsId(id))
            continue;
        fresh << item;
    }
    if (fresh.isEmpty())
        return 0;
    const int first = count();
    beginInsertRows({}, first, first + int(fresh.size()) - 1);
    items_.append(fresh);
    endInsertRows();
    emit countChanged();
    return int(fresh.size());
}

bool GroupHistoryModel::containsId(const QJsonValue& id) const
{
    for (const QJsonObject& item : items_) {
        if (item.value(u"id"_s) == id)
            return true;
    }
    return false;
}

bool GroupHistoryModel::setReactions(const QJsonValue& id, const QJsonValue& reactions)
{
    for (qsizetype row = 0; row < items_.size(); ++row) {
        if (items_.at(row).value(u"id"_s) != id)
            continue;
        items_[row].insert(u"reactions"_s, reactions);
        emit dataChanged(index(int(row)), index(int(row)));
        return true;
    }
    return false;
}

void GroupHistoryModel::setCurrentUserId(std::optional<QString> id)
{
    if (currentUserId_ == id)
        return;
    currentUserId_ = std::move(id);
    if (!items_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {IsMineRole});
}

void GroupHistoryModel::setDividerIndex(int index)
{
    if (dividerIndex_ == index)
        return;
    const int before = dividerIndex_;
    dividerIndex_ = index;
    for (const int row : {before, index}) {
        if (row >= 0 && row < count())
            emit dataChanged(this->index(row), this->index(row), {ShowsDividerRole});
    }
    emit dividerIndexChanged();
}
