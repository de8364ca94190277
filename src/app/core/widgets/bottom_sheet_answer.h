#pragma once

#include <QObject>
#include <QVariant>

// The answer of one opened sheet or dialog: given once, kept by the awaiting
// coroutine after its host has gone (a host that dies answers none).
class BottomSheetAnswer : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    QVariant value;

    void complete(const QVariant& result)
    {
        if (done)
            return;
        done = true;
        value = result;
        emit completed();
    }

signals:
    void completed();
};
