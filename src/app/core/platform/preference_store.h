#pragma once

#include <QString>
#include <QVariant>

// The platform's key-value preference store (not for secrets).
class PreferenceStore
{
public:
    virtual ~PreferenceStore();
    virtual QVariant value(const QString& key, const QVariant& fallback = {}) const = 0;
    virtual bool contains(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};
