/*
 * Publishes the properties of a row type as model roles through Qt's meta-object system. Roles
 * count up from Qt::UserRole + 1 in declaration order, and data(), roleNames() and roleOf() must
 * keep to the same numbering.
 */
#include "list_model.h"

#include <QMetaProperty>

ListModelBase::ListModelBase(const QMetaObject& rowType, QMetaType rowMetaType, QObject* parent)
    : QAbstractListModel(parent), rowType_(rowType), rowMetaType_(rowMetaType)
{
}

ListModelBase::~ListModelBase() = default;

int ListModelBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

QVariant ListModelBase::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Inherited properties are skipped: with an offset of 2, Qt::UserRole + 1 reads property 2.
    const int property = role - Qt::UserRole - 1 + rowType_.propertyOffset();
    if (role <= Qt::UserRole || property >= rowType_.propertyCount())
        return {};
    return rowType_.property(property).readOnGadget(rowAt(index.row()));
}

QHash<int, QByteArray> ListModelBase::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = rowType_.propertyOffset(); i < rowType_.propertyCount(); ++i)
        names.insert(Qt::UserRole + 1 + i - rowType_.propertyOffset(), rowType_.property(i).name());
    return names;
}

int ListModelBase::roleOf(const QByteArray& property) const
{
    const int i = rowType_.indexOfProperty(property.constData());
    // An unknown name gives index -1, which is below any offset, so it ends as -1 just like an
    // inherited property.
    return i < rowType_.propertyOffset() ? -1 : Qt::UserRole + 1 + i - rowType_.propertyOffset();
}

QVariant ListModelBase::get(int row) const
{
    if (row < 0 || row >= size())
        return {};
    // The variant holds a copy of the row, so later model changes do not reach it.
    return QVariant(rowMetaType_, rowAt(row));
}
