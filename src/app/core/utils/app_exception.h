#pragma once

#include <QString>

#include <exception>

// Base of every failure the app raises itself. `message()` is the text a user
// may see; `what()` gives the same text for generic handlers and logs.
class AppException : public std::exception
{
public:
    explicit AppException(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    ~AppException() override;

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
