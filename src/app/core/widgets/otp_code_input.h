#pragma once

#include <QObject>
#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

// The rules of the one-time-code input: four digits, anything else dropped
// as it is typed or pasted.
namespace otp_code {
inline constexpr int length = 4;
inline const QString prefix = QStringLiteral("tvl-");

// The digits of `text`, at most four.
QString digits(const QString& text);
// Whether an edit from `before` to `after` typed the last digit: the code
// runs at once then, and only once until a digit is taken away again.
bool completes(const QString& before, const QString& after);
} // namespace otp_code

// The validator of the code input: it rewrites what was typed or pasted to
// its digits (at most four), so letters never appear.
class OtpDigitsValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
};

// The code's rules as QML reads them (`OtpCodeRules.prefix`, `.length`).
class OtpCodeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString prefix READ prefix CONSTANT)
    Q_PROPERTY(int length READ length CONSTANT)
public:
    using QObject::QObject;
    QString prefix() const { return otp_code::prefix; }
    int length() const { return otp_code::length; }
};
