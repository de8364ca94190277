#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// An earlier reading of a group that the member has not attended yet, as the
// readings reply lists it under "pending_before", in typed form; also the
// reading being confirmed. Immutable; views read it as a value with the
// properties below ("menuText" is "" when there is none).
class PendingReadingItem
{
    Q_GADGET
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString menuText READ menuTextOrEmpty CONSTANT)
    Q_PROPERTY(bool hasOpened READ hasOpened CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString chatLine READ chatLine CONSTANT)
public:
    // An entry with every default ("daily", id 0, "📖").
    PendingReadingItem();
    PendingReadingItem(QString type, qint64 id, QString label, std::optional<QString> menuText, bool hasOpened,
                       QString icon);

    // From a pending entry: "type" (text, "daily" when absent or null), "id"
    // (a number, its integer part; 0 when absent or null), "label" (text, ""),
    // "menu_text" (text or none), "has_opened" (bool, false), "icon" (text;
    // "📖" when absent, null or empty). Any other value type throws
    // ReadingFormatException.
    static PendingReadingItem fromJson(const QVariantMap& json);

    const QString& type() const { return type_; }
    qint64 id() const { return id_; }
    const QString& label() const { return label_; }
    const std::optional<QString>& menuText() const { return menuText_; }
    QString menuTextOrEmpty() const { return menuText_.value_or(QString()); }
    bool hasOpened() const { return hasOpened_; }
    const QString& icon() const { return icon_; }

    // The line that names the reading in the attendance announcement:
    // "icon name" for an introduction, "icon name (label)" otherwise, where
    // the name is the trimmed menu text, or the label when that is blank.
    QString chatLine() const;

    // {"type": type, "id": id}, one element of "confirmed_reading_ids".
    QVariantMap toConfirmationJson() const;

private:
    QString type_;
    qint64 id_ = 0;
    QString label_;
    std::optional<QString> menuText_;
    bool hasOpened_ = false;
    QString icon_;
};
