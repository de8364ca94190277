#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>

// What every list of the app shows to QML: a QAbstractListModel whose rows
// are values of one Q_GADGET type. Each property of the gadget is a role of
// the same name (in declaration order, from Qt::UserRole + 1), so a delegate
// declares `required property string label` for the row's `label`.
// `count` follows the rows; `get(row)` gives the whole row as its gadget.
//
// The typed operations live in ListModel<Row> below; this base is what views
// and properties name (`Q_PROPERTY(ListModelBase* items ...)`).
class ListModelBase : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the state that owns the list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    ~ListModelBase() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    // The row as its gadget value; an invalid value outside the rows.
    Q_INVOKABLE QVariant get(int row) const;
    // The role of a row property ("label"), or -1.
    int roleOf(const QByteArray& property) const;

signals:
    void countChanged();

protected:
    ListModelBase(const QMetaObject& rowType, QMetaType rowMetaType, QObject* parent);

    // The row's gadget object; `row` is in range.
    virtual const void* rowAt(int row) const = 0;
    virtual int size() const = 0;

private:
    const QMetaObject& rowType_;
    QMetaType rowMetaType_;
};

// A list model over rows of the gadget type `Row`, each known by a text key
// (an id from the server, a route...). Keys are expected to be unique; the
// operations by key act on the first row with that key.
//
//   struct GroupRow { Q_GADGET  Q_PROPERTY(QString id MEMBER id) ... };
//   ListModel<GroupRow> groups{[](const GroupRow& g) { return g.id; }};
//   groups.reset(firstPage);       // a new list
//   groups.assign(filtered);       // the same list narrowed, widened or reordered
//   groups.appendPage(nextPage);   // more rows at the end
//   groups.prepend(created);       // a new row at the top
//   groups.update(changed);        // the row with changed's key, in place
//   groups.remove(id);
template <typename Row>
class ListModel final : public ListModelBase
{
public:
    using KeyOf = std::function<QString(const Row&)>;

    explicit ListModel(KeyOf keyOf, QObject* parent = nullptr)
        : ListModelBase(Row::staticMetaObject, QMetaType::fromType<Row>(), parent), keyOf_(std::move(keyOf))
    {
    }

    const QList<Row>& rows() const { return rows_; }
    const Row& at(int row) const { return rows_.at(row); }

    // The position of the row with this key, or -1.
    int indexOf(const QString& key) const
    {
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            if (keyOf_(rows_.at(i)) == key)
                return int(i);
        }
        return -1;
    }

    // Replaces every row (one model reset).
    void reset(QList<Row> rows)
    {
        const int before = size();
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        if (before != size())
            emit countChanged();
    }

    // Brings the rows to `rows` by key, keeping the rows that stay: those
    // whose key is gone are removed, new keys inserted, kept rows moved where
    // their order changed and reported changed only where their value did.
    // Each contiguous run is one remove, move or insert, so a view keeps the
    // delegates of the kept rows and its scroll position (unlike reset(),
    // which also puts a view back at its top). With a key twice in either
    // list there is no telling rows apart: that is a reset.
    void assign(QList<Row> rows)
        requires std::equality_comparable<Row>
    {
        QHash<QString, qsizetype> wanted;  // key -> position in `rows`
        wanted.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (wanted.contains(keyOf_(rows.at(i)))) {
                reset(std::move(rows));
                return;
            }
            wanted.insert(keyOf_(rows.at(i)), i);
        }
        QList<qsizetype> target;  // of each current row: its position in `rows`, -1 when gone
        target.reserve(rows_.size());
        QSet<QString> seen;  // the keys of the current rows
        seen.reserve(rows_.size());
        for (const Row& row : std::as_const(rows_)) {
            const QString key = keyOf_(row);
            if (seen.contains(key)) {
                reset(std::move(rows));
                return;
            }
            seen.insert(key);
            target.append(wanted.value(key, -1));
        }
        const int before = size();

        // Rows that went, from the end so that earlier positions hold.
        for (qsizetype last = target.size() - 1; last >= 0;) {
            if (target.at(last) >= 0) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && target.at(first - 1) < 0)
                --first;
            beginRemoveRows({}, int(first), int(last));
            rows_.remove(first, last - first + 1);
            target.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }

        // Kept rows into the new order: at each position the row that
        // belongs there comes up, with the run that follows it in order.
        QList<qsizetype> order = target;
        std::sort(order.begin(), order.end());
        for (qsizetype at = 0; at < target.size(); ++at) {
            if (target.at(at) == order.at(at))
                continue;
            const qsizetype from = std::find(target.cbegin() + at, target.cend(), order.at(at)) - target.cbegin();
            qsizetype end = from + 1;
            while (end < target.size() && end - from + at < order.size() && target.at(end) == order.at(end - from + at))
                ++end;
            beginMoveRows({}, int(from), int(end - 1), {}, int(at));
            std::rotate(rows_.begin() + at, rows_.begin() + from, rows_.begin() + end);
            std::rotate(target.begin() + at, target.begin() + from, target.begin() + end);
            endMoveRows();
        }

        // New rows, a run at a time, between the kept ones.
        for (qsizetype at = 0; at < rows.size();) {
            if (at < target.size() && target.at(at) == at) {
                ++at;
                continue;
            }
            qsizetype end = at;
            while (end < rows.size() && !seen.contains(keyOf_(rows.at(end))))
                ++end;
            beginInsertRows({}, int(at), int(end - 1));
            rows_.insert(at, end - at, Row{});
            std::copy(rows.cbegin() + at, rows.cbegin() + end, rows_.begin() + at);
            target.insert(at, end - at, -1);
            for (qsizetype i = at; i < end; ++i)
                target[i] = i;
            endInsertRows();
            at = end;
        }

        // Kept rows whose value changed, a run at a time.
        for (qsizetype at = 0; at < rows.size();) {
            if (rows_.at(at) == rows.at(at)) {
                ++at;
                continue;
            }
            qsizetype end = at;
            while (end < rows.size() && !(rows_.at(end) == rows.at(end))) {
                rows_[end] = rows.at(end);
                ++end;
            }
            emit dataChanged(index(int(at)), index(int(end - 1)));
            at = end;
        }
        if (before != size())
            emit countChanged();
    }

    // A new row at the top.
    void prepend(Row row)
    {
        beginInsertRows({}, 0, 0);
        rows_.prepend(std::move(row));
        endInsertRows();
        emit countChanged();
    }

    // A batch of rows at the end (the next page); nothing for an empty one.
    void appendPage(QList<Row> page)
    {
        if (page.isEmpty())
            return;
        const int first = size();
        beginInsertRows({}, first, first + int(page.size()) - 1);
        rows_.append(std::move(page));
        endInsertRows();
        emit countChanged();
    }

    // Puts `row` in place of the row with the same key (that row alone is
    // reported changed). False when no row has the key.
    bool update(Row row)
    {
        const int i = indexOf(keyOf_(row));
        if (i < 0)
            return false;
        rows_[i] = std::move(row);
        const QModelIndex changed = index(i);
        emit dataChanged(changed, changed);
        return true;
    }

    // Removes the row with this key. False when none has it.
    bool remove(const QString& key)
    {
        const int i = indexOf(key);
        if (i < 0)
            return false;
        beginRemoveRows({}, i, i);
        rows_.removeAt(i);
        endRemoveRows();
        emit countChanged();
        return true;
    }

protected:
    const void* rowAt(int row) const override { return &rows_.at(row); }
    int size() const override { return int(rows_.size()); }

private:
    KeyOf keyOf_;
    QList<Row> rows_;
};
