#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The records of the signed-in user's scripture archive. Values; a field of
// the wrong kind makes `fromJson` throw ScriptureFormatException. Verse and
// chapter numbers are texts.

// Verses of one chapter marked in one colour. The colour travels as the
// decimal text of its 32-bit ARGB value (0xFFFFB3BA is "4294947770").
struct UserHighlight
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(int bookId MEMBER bookId)
    Q_PROPERTY(QString chapter MEMBER chapter)
    Q_PROPERTY(QStringList verses MEMBER verses)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(QString reference MEMBER reference)
    Q_PROPERTY(QString abbr READ abbrText)
    Q_PROPERTY(QString name READ nameText)
public:
    QString id;
    int bookId = 0;
    QString chapter;
    QStringList verses;
    QString color;
    QString reference;
    std::optional<QString> abbr;
    std::optional<QString> name;

    QString abbrText() const { return abbr.value_or(QString()); }
    QString nameText() const { return name.value_or(QString()); }

    // `id`, `chapter`, `color`, `reference` as text; `book_id` a whole
    // number; `verses` a list of texts; `book.abbr` and `book.name` as text
    // or none (`book` an object or absent).
    static UserHighlight fromJson(const QJsonObject& json);

    friend bool operator==(const UserHighlight&, const UserHighlight&) = default;
};

// A note on verses of one chapter.
struct UserNote
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(int bookId MEMBER bookId)
    Q_PROPERTY(QString chapter MEMBER chapter)
    Q_PROPERTY(QStringList verses MEMBER verses)
    Q_PROPERTY(QString reference MEMBER reference)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
public:
    QString id;
    int bookId = 0;
    QString chapter;
    QStringList verses;
    QString reference;
    QString title;
    QString content;

    static UserNote fromJson(const QJsonObject& json);

    friend bool operator==(const UserNote&, const UserNote&) = default;
};

// One reading-history entry: a chapter of a book of a version. Two entries
// are the same entry when version, book and chapter are equal.
struct UserReadingHistory
{
    Q_GADGET
    Q_PROPERTY(int scriptureTypeId MEMBER scriptureTypeId)
    Q_PROPERTY(int bookId MEMBER bookId)
    Q_PROPERTY(QString chapter MEMBER chapter)
    Q_PROPERTY(QString name READ nameText)
public:
    int scriptureTypeId = 0;
    int bookId = 0;
    QString chapter;
    // The book's name (`book.name`).
    std::optional<QString> name;

    QString nameText() const { return name.value_or(QString()); }
    bool isSameEntry(int typeId, int book, const QString& chapterText) const
    {
        return scriptureTypeId == typeId && bookId == book && chapter == chapterText;
    }
    // "<type>/<book>/<chapter>": the entry's key in lists.
    QString key() const;

    static UserReadingHistory fromJson(const QJsonObject& json);

    friend bool operator==(const UserReadingHistory&, const UserReadingHistory&) = default;
};

// The whole archive, in the server's order.
struct UserArchive
{
    QList<UserHighlight> highlights;
    QList<UserNote> notes;
    QList<UserReadingHistory> history;

    // `data` an object: its `highlights`, `notes` and `history` lists (absent
    // or null: empty; another kind fails); anything else: three empty lists.
    static UserArchive fromData(const QJsonValue& data);

    friend bool operator==(const UserArchive&, const UserArchive&) = default;
};

Q_DECLARE_METATYPE(UserHighlight)
Q_DECLARE_METATYPE(UserNote)
Q_DECLARE_METATYPE(UserReadingHistory)
