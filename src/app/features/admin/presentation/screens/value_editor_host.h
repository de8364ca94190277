#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class BottomSheetAnswer;

// The one-field editor dialog of a page: a title, a field that starts with a
// text, a suffix, a hint and a line below the field; "Batal" answers none,
// "Simpan" (or Enter in a one-line field) the field's text, trimmed. The
// field's kind says which keyboard and filter it has.
class ValueEditorHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString suffix READ suffix NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString belowText READ belowText NOTIFY changed)
    Q_PROPERTY(int lines READ lines NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    // Free text (several lines), a version number ("1.0.15"), digits only.
    enum class Kind { Text, Version, Digits };
    Q_ENUM(Kind)

    struct Request
    {
        QString title;
        QString text;
        QString suffix;
        QString hint;
        QString belowText;
        int lines = 1;
        Kind kind = Kind::Digits;
    };

    explicit ValueEditorHost(QObject* parent = nullptr);
    ~ValueEditorHost() override;

    // The trimmed text, or none when cancelled (or asked again meanwhile).
    QCoro::Task<std::optional<QString>> ask(Request request);

    bool isOpen() const { return bool(pending_); }
    QString title() const { return request_.title; }
    QString text() const { return request_.text; }
    QString suffix() const { return request_.suffix; }
    QString hint() const { return request_.hint; }
    QString belowText() const { return request_.belowText; }
    int lines() const { return request_.lines; }
    Kind kind() const { return request_.kind; }
    QString cancelLabel() const { return QStringLiteral("Batal"); }
    QString saveLabel() const { return QStringLiteral("Simpan"); }

    // The field's filter: what remains of a typed text (digits only for
    // Digits, the text itself otherwise).
    static QString filtered(const QString& text, Kind kind);
    Q_INVOKABLE QString filtered(const QString& text) const { return filtered(text, request_.kind); }

    Q_INVOKABLE void save(const QString& text);
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    void finish(const QVariant& value);

    std::shared_ptr<BottomSheetAnswer> pending_;
    Request request_;
};
