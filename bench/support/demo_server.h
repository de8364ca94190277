#pragma once

// The demo server for the benchmarks that run the app signed in: started on
// 127.0.0.1:8000 (the app's address) without its timed realtime demo.
#include <QProcess>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

namespace demo_server {

inline constexpr quint16 kPort = 8000;

inline bool portAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(200);
}

// Starts `binary` in `server`; false, with the reason written to `out`
// after "`name`: ", when there is no binary, the port is taken or the
// server does not answer.
inline bool start(QProcess& server, const QString& binary, QTextStream& out, const char* name)
{
    if (binary.isEmpty()) {
        out << name << ": no demo server binary (build the test tree, or name one)\n";
        return false;
    }
    if (portAnswers(kPort)) {
        out << name << ": 127.0.0.1:" << kPort << " is taken; run the bench in its own network namespace\n";
        return false;
    }
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(binary, {QStringLiteral("--port"), QString::number(kPort), QStringLiteral("--realtime-demo-every"),
                          QStringLiteral("0")});
    for (int i = 0; i < 100 && !portAnswers(kPort); ++i)
        QThread::msleep(50);
    if (!portAnswers(kPort)) {
        out << name << ": the demo server did not start\n";
        return false;
    }
    return true;
}

} // namespace demo_server
