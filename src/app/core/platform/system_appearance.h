#pragma once

#include <QObject>

// The desktop's colour-scheme preference, for the theme mode "system".
// Where the desktop says nothing, it prefers light.
class SystemAppearance : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SystemAppearance() override;

    virtual bool prefersDark() const = 0;

signals:
    void changed();
};
