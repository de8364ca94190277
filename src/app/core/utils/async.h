#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Runs `task` without waiting for it. A failure never reaches the caller: it
// is written to the console as `failurePrefix` followed by its message.
void fireAndForget(QCoro::Task<> task, QString failurePrefix);

// The message of an in-flight exception, for console lines.
QString describeCurrentException();
