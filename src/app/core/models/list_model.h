#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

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
