#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

// The records of the public scripture endpoints. Each is a value: views read
// its properties, the reader compares chapters and verse numbers as texts.
// `fromJson` takes one decoded JSON object; a field of the wrong kind throws
// ScriptureFormatException (features/alkitab/data/alkitab_api_exception.h).

// A version (translation) of the scripture.
struct ScriptureType
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    int id = 0;
    QString name;

    // `id` (a whole number, 0 when absent), `name` (as text, "").
    static ScriptureType fromJson(const QJsonObject& json);

    friend bool operator==(const ScriptureType&, const ScriptureType&) = default;
};

// A book of one version.
struct ScriptureBook
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString abbr MEMBER abbr)
    Q_PROPERTY(QString name MEMBER name)
public:
    int id = 0;
    QString abbr;
    QString name;

    // `id` (a whole number, 0), `abbr` and `name` (as text, "").
    static ScriptureBook fromJson(const QJsonObject& json);

    friend bool operator==(const ScriptureBook&, const ScriptureBook&) = default;
};

// One verse of a chapter, with the section heading that stands before it
// and whether a new paragraph begins with it.
struct ScriptureVerse
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int scriptureBookId MEMBER scriptureBookId)
    Q_PROPERTY(QString abbr MEMBER abbr)
    Q_PROPERTY(QString chapter MEMBER chapter)
    Q_PROPERTY(QString verse MEMBER verse)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool hasTitle READ hasTitle)
    Q_PROPERTY(QString title READ titleText)
    Q_PROPERTY(QString reference READ referenceText)
    Q_PROPERTY(bool isNewParagraph MEMBER isNewParagraph)
public:
    // The server's verse id (the range endpoint takes these).
    int id = 0;
    int scriptureBookId = 0;
    QString abbr;
    QString chapter;
    // The verse number as shown ("12", "12a").
    QString verse;
    QString text;
    std::optional<QString> title;
    std::optional<QString> reference;
    bool isNewParagraph = false;

    bool hasTitle() const { return title.has_value(); }
    QString titleText() const { return title.value_or(QString()); }
    QString referenceText() const { return reference.value_or(QString()); }

    // `id`, `scripture_book_id` (whole numbers, 0); `abbr`, `chapter`,
    // `verse`, `text` (as text, ""); `title`, `reference` (as text, none when
    // absent or null); `is_new_paragraph` (true for true, 1 and "1").
    static ScriptureVerse fromJson(const QJsonObject& json);

    friend bool operator==(const ScriptureVerse&, const ScriptureVerse&) = default;
};

Q_DECLARE_METATYPE(ScriptureType)
Q_DECLARE_METATYPE(ScriptureBook)
Q_DECLARE_METATYPE(ScriptureVerse)
