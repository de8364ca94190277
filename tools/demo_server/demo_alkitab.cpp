/*
 * Serves a small made-up scripture and, for signed-in accounts, an archive of highlights, notes
 * and reading history. Verses are not stored: verseCount and verseJson work them out from book,
 * chapter and verse, so reading, range and search agree on the same text. The scripture routes
 * answer anyone, while the archive routes first turn the bearer token into an account and then
 * work on that account's Archive in memory. Chapters are brought to text before they are stored or
 * compared, since clients may send them as text or number.
 */
#include "demo_alkitab.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "fake_api_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace {

// A book of the demo version. The chapter count bounds the loops that produce verses, so a chapter
// beyond it does not exist for any route that serves them.
struct Book
{
    int id;
    const char* abbr;
    const char* name;
    int chapters;
};

const Book books[] = {
    {1, "Kej", "Kejadian", 3},
    {2, "Rut", "Rut", 4},
    {3, "Mzm", "Mazmur", 150},
    {4, "Yoh", "Yohanes", 3},
};

// Sentences written for the demo; verses combine them.
const char* const sentences[] = {
    "Pagi ini aku bangun dan bersyukur atas hari yang baru.",
    "Jalan yang lurus menuntun langkah orang yang mau belajar.",
    "Hati yang tenang mendengar suara yang lembut.",
    "Setiap janji yang baik patut diingat sepanjang hari.",
    "Orang yang rendah hati menerima nasihat dengan senang.",
    "Firman itu seperti pelita bagi kaki yang berjalan di malam hari.",
    "Aku mau menyimpan ajaran itu di dalam hatiku.",
    "Kebaikan tidak pernah sia-sia bagi orang yang setia.",
    "Sahabat yang jujur menguatkan temannya ketika lelah.",
    "Di tengah kesulitan aku tetap berharap dan menunggu.",
    "Tangan yang rajin menabur benih dan kelak menuai.",
    "Kami berkumpul untuk membaca dan saling menguatkan.",
    "Langit dan bumi bercerita tentang keindahan ciptaan.",
    "Siapa yang berjalan dengan bijak tidak mudah tersandung.",
    "Malam ini aku merenungkan semua yang telah kubaca.",
    "Kata-kata yang manis menyembuhkan hati yang terluka.",
    "Aku bertekun sedikit demi sedikit, hari demi hari.",
    "Sungai yang jernih mengalir ke kebun yang hijau.",
    "Ajarlah aku memahami jalan yang benar.",
    "Damai sejahtera tinggal di rumah yang penuh kasih.",
};
// Derived from the array, so sentences can be added or removed freely; doing so changes the text
// of most verses.
constexpr int sentenceCount = int(sizeof(sentences) / sizeof(sentences[0]));

const Book* bookById(int id)
{
    for (const Book& book : books) {
        if (book.id == id)
            return &book;
    }
    return nullptr;
}

// Verses in a chapter. Book 3 has 176 in chapter 119 and otherwise 6 to 10: 7 in chapter 1, 6 in
// chapter 150. The other books have 10 to 12: 11 in chapter 1, 12 in chapter 2, 10 in chapter 3.
// The chapter itself is not checked here; callers keep it between 1 and the book's count.
int verseCount(const Book& book, int chapter)
{
    if (book.id == 3)
        return chapter == 119 ? 176 : 6 + chapter % 5;
    return 10 + chapter % 3;
}

// Builds a verse from its position alone. Book 1, chapter 1, verse 1 has the seed 7 + 3 + 1 = 11
// and gets sentence 11, counted from 0.
QJsonObject verseJson(const Book& book, int chapter, int verse)
{
    const int seed = book.id * 7 + chapter * 3 + verse;
    QString text = QString::fromUtf8(sentences[seed % sentenceCount]);
    // Every third verse gets a second sentence. For verse 3 of the same chapter the seed is 13, so
    // sentence 13 is followed by sentence (13 * 5 + 1) % 20 = 6.
    if (verse % 3 == 0)
        text += QLatin1Char(' ') + QString::fromUtf8(sentences[(seed * 5 + 1) % sentenceCount]);
    // The chapter is a number here but the verse is text; the archive below keeps both as text.
    QJsonObject json{{"id", verseId(book.id, chapter, verse)},
                     {"scripture_book_id", book.id},
                     {"abbr", book.abbr},
                     {"chapter", chapter},
                     {"verse", QString::number(verse)},
                     {"text", text},
                     {"reference", QStringLiteral("%1 %2:%3").arg(QLatin1String(book.abbr)).arg(chapter).arg(verse)}};
    // Sections of eight verses, each opening a paragraph; a further paragraph
    // in the middle of each section.
    const int sectionLength = 8;
    // Verses 1, 9 and 17 open sections 1, 2 and 3, and verses 5 and 13 open the paragraph in the
    // middle. The mark is the number 1 on a section's first verse and a boolean elsewhere, so a
    // reader has to accept both types.
    if ((verse - 1) % sectionLength == 0) {
        json.insert("title", QStringLiteral("Bagian %1").arg((verse - 1) / sectionLength + 1));
        json.insert("is_new_paragraph", 1);
    } else {
        json.insert("is_new_paragraph", (verse - 1) % sectionLength == 4);
    }
    return json;
}

// The short book record put into highlights and history. An id outside the table gives an empty
// object, so an entry for such a book is still stored, only without abbreviation and name.
QJsonObject bookJson(int bookId)
{
    const Book* book = bookById(bookId);
    if (!book)
        return {};
    return QJsonObject{{"id", book->id}, {"abbr", book->abbr}, {"name", book->name}};
}

// One demo account's archive, kept while the server runs.
struct Archive
{
    QJsonArray highlights;
    QJsonArray notes;
    QJsonArray history;  // newest first
    // One counter serves highlights and notes together, so an id is not given twice within an
    // archive. Different archives do share ids.
    int nextId = 1;
};

// The archives by account id (demo_accounts.h); an account without one
// starts with an empty archive.
struct Archives
{
    QHash<int, Archive> byAccount;

    // Null when the request carries no known token. The pointer leads into the hash, where adding
    // another account's archive may move it, so it is fetched anew for each request and must not
    // be kept.
    Archive* of(const RecordedRequest& request)
    {
        const int account = demoAccountIdOf(request);
        return account ? &byAccount[account] : nullptr;
    }
};

// Makes a highlight record and uses up one id of the archive, even if the caller then replaces an
// older entry with it.
QJsonObject highlight(Archive& archive, int bookId, int chapter, const QStringList& verses, const QString& color,
                      const QString& reference)
{
    return QJsonObject{{"id", archive.nextId++},
                       {"book_id", bookId},
                       {"chapter", QString::number(chapter)},
                       {"verses", QJsonArray::fromStringList(verses)},
                       {"color", color},
                       {"reference", reference},
                       {"book", bookJson(bookId)}};
}

// The starting archive. Highlights take the first ids and notes the following ones: without the
// admin's extra highlight the highlights are 1 to 3 and the notes 4 and 5; with it they are 1 to
// 4, then 5 and 6.
Archive seeded(bool admin)
{
    Archive archive;
    archive.highlights.append(highlight(archive, 3, 119, {"1", "2"}, "4294947770", "Mazmur 119:1-2"));
    archive.highlights.append(highlight(archive, 3, 119, {"105"}, "4290436075", "Mazmur 119:105"));
    if (admin)
        archive.highlights.append(highlight(archive, 1, 1, {"3"}, "4294967193", "Kejadian 1:3"));
    // A colour text written by an older client: listed with the yellow circle.
    archive.highlights.append(highlight(archive, 4, 2, {"4", "5"}, "kuning", "Yohanes 2:4-5"));
    archive.notes.append(QJsonObject{{"id", archive.nextId++},
                                     {"book_id", 3},
                                     {"chapter", "119"},
                                     {"verses", QJsonArray{"105"}},
                                     {"reference", "Mazmur 119:105"},
                                     {"title", "Pelita"},
                                     {"content", "Bacaan ini menemani langkahku minggu ini."}});
    archive.notes.append(QJsonObject{{"id", archive.nextId++},
                                     {"book_id", 4},
                                     {"chapter", "1"},
                                     {"verses", QJsonArray{"1", "2", "3"}},
                                     {"reference", "Yohanes 1:1-3"},
                                     {"title", "Awal yang baru"},
                                     {"content", "Setiap pagi adalah awal yang baru. Aku mencatat apa yang kubaca "
                                                 "dan apa yang ingin kulakukan hari ini, supaya tidak lupa."}});
    // Appended newest first, so chapter 119 of book 3 is what the last-read route answers at the
    // start.
    archive.history.append(
        QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", "119"}, {"book", bookJson(3)}});
    archive.history.append(
        QJsonObject{{"scripture_type_id", 1}, {"book_id", 4}, {"chapter", "3"}, {"book", bookJson(4)}});
    // Read in another version whose book this version does not have.
    archive.history.append(QJsonObject{{"scripture_type_id", 2},
                                       {"book_id", 90},
                                       {"chapter", "2"},
                                       {"book", QJsonObject{{"id", 90}, {"abbr", "Sir"}, {"name", "Sirakh"}}}});
    return archive;
}

// Turns a JSON array into texts so that ["1", 2] and ["1", "2"] compare equal. Anything that is
// not an array gives an empty list.
QStringList textsOf(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& element : value.toArray())
        out << (element.isString() ? element.toString() : QString::number(element.toInteger()));
    return out;
}

// Makes 119 and "119" the same text. A missing chapter becomes "0".
QString chapterText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString::number(value.toInteger());
}

} // namespace

void installDemoAlkitab(FakeApiServer& server)
{
    server.onPattern("GET", "/api/v1/scriptures/books/([^/]+)/chapters", [](const RecordedRequest& request) {
        // A path part that is not a number converts to 0, which no book has, and so ends in the
        // 404 below.
        const Book* book = bookById(request.match.captured(1).toInt());
        if (!book)
            return FakeResponse::json(404, QJsonObject{{"meta", meta(404, "Kitab tidak ditemukan.")}});
        QJsonArray chapters;
        for (int c = 1; c <= book->chapters; ++c)
            chapters.append(c);
        return ok(chapters);
    });

    server.on("GET", "/api/v1/scriptures/verses", [](const RecordedRequest& request) {
        const Book* book = bookById(request.query.queryItemValue("scripture_book_id").toInt());
        const int chapter = request.query.queryItemValue("chapter").toInt();
        QJsonArray verses;
        // An unknown book or a chapter out of range is not an error here: the reply is an empty
        // list, unlike the chapters route, which answers 404.
        if (book && chapter >= 1 && chapter <= book->chapters) {
            for (int v = 1; v <= verseCount(*book, chapter); ++v)
                verses.append(verseJson(*book, chapter, v));
        }
        return ok(verses);
    });

    server.on("GET", "/api/v1/scriptures/verses/range", [](const RecordedRequest& request) {
        const int start = request.query.queryItemValue("start_id").toInt();
        const int end = request.query.queryItemValue("end_id").toInt();
        QJsonArray verses;
        // Walks through every verse and keeps those whose id lies between the two, both ends
        // included. Results come in table order, and a start above the end gives an empty list.
        for (const Book& book : books) {
            for (int c = 1; c <= book.chapters; ++c) {
                for (int v = 1; v <= verseCount(book, c); ++v) {
                    const int id = verseId(book.id, c, v);
                    if (id >= start && id <= end)
                        verses.append(verseJson(book, c, v));
                }
            }
        }
        return ok(verses);
    });

    server.on("GET", "/api/v1/scriptures/search", [](const RecordedRequest& request) {
        // Full decoding turns percent escapes back into characters, so a query such as
        // "hati%20yang" is searched with its space. After trimming, a query shorter than two
        // characters finds nothing.
        const QString query = request.query.queryItemValue("q", QUrl::FullyDecoded).trimmed();
        QJsonArray results;
        if (query.size() >= 2) {
            for (const Book& book : books) {
                // The limit is tested in both loops, since leaving the inner one alone would only
                // move on to the next chapter. The remaining books are still visited but add
                // nothing.
                for (int c = 1; c <= book.chapters && results.size() < 200; ++c) {
                    for (int v = 1; v <= verseCount(book, c) && results.size() < 200; ++v) {
                        const QJsonObject verse = verseJson(book, c, v);
                        if (verse.value("text").toString().contains(query, Qt::CaseInsensitive))
                            results.append(verse);
                    }
                }
            }
            // A verse of a book the demo version does not have: the search
            // spans every version's books.
            const QString otherText = QStringLiteral("Orang yang bijak menyimpan ajaran di dalam hatinya.");
            // Added after the limit was applied, so a reply can hold 201 verses. Its chapter is
            // text and it has no reference, unlike the verses from verseJson.
            if (otherText.contains(query, Qt::CaseInsensitive))
                results.append(QJsonObject{{"id", 900201}, {"scripture_book_id", 90}, {"abbr", "Sir"},
                                           {"chapter", "2"}, {"verse", "1"}, {"text", otherText}});
        }
        return ok(results);
    });

    // Shared by the archive handlers below, which keep it alive through their copies of the
    // pointer.
    auto archives = std::make_shared<Archives>();
    // Keyed by the ids of the three built-in accounts; 2 is the admin. Accounts made later start
    // empty through Archives::of.
    archives->byAccount.insert(1, seeded(false));
    archives->byAccount.insert(2, seeded(true));
    archives->byAccount.insert(3, seeded(false));

    server.on("GET", "/api/v1/user/archives", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        return ok(QJsonObject{{"highlights", archive->highlights},
                              {"notes", archive->notes},
                              {"history", archive->history}});
    });

    server.on("GET", "/api/v1/user/last-read", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        // The first entry is the newest. An empty history is answered with null rather than an
        // error.
        return ok(archive->history.isEmpty() ? QJsonValue(QJsonValue::Null) : archive->history.first());
    });

    server.on("POST", "/api/v1/user/reading-history", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const int typeId = body.value("scripture_type_id").toInt();
        const int bookId = body.value("book_id").toInt();
        const QString chapter = chapterText(body.value("chapter"));
        const QJsonObject entry{
            {"scripture_type_id", typeId}, {"book_id", bookId}, {"chapter", chapter}, {"book", bookJson(bookId)}};
        // Rebuilds the list with the new entry in front. Reading a chapter again moves it to the
        // top instead of listing it twice.
        QJsonArray history{entry};
        for (const QJsonValue& old : archive->history) {
            const QJsonObject o = old.toObject();
            // An old entry is dropped only if type, book and chapter all match; the same chapter
            // in another version stays. The size test counts the new entry, so at most 50 remain
            // and the oldest fall off.
            if ((o.value("scripture_type_id").toInt() != typeId || o.value("book_id").toInt() != bookId
                 || o.value("chapter").toString() != chapter)
                && history.size() < 50)
                history.append(o);
        }
        archive->history = history;
        return ok(entry);
    });

    server.on("POST", "/api/v1/user/highlights", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const int bookId = body.value("book_id").toInt();
        const QString chapter = chapterText(body.value("chapter"));
        const QStringList verses = textsOf(body.value("verses"));
        QJsonObject stored = highlight(*archive, bookId, chapter.toInt(), verses, body.value("color").toString(),
                                       body.value("reference").toString());
        // highlight() wrote the chapter by way of a number, which would turn a text such as "abc"
        // into "0". Storing the text as received keeps the comparisons here and in the deletion
        // consistent.
        stored.insert("chapter", chapter);
        bool replaced = false;
        for (qsizetype i = 0; i < archive->highlights.size(); ++i) {
            const QJsonObject old = archive->highlights.at(i).toObject();
            // Only the same list of verses in the same order counts as the same highlight: ["1",
            // "2"] replaces ["1", "2"], but ["2", "1"] or ["1"] is added beside it.
            if (old.value("book_id").toInt() == bookId && old.value("chapter").toString() == chapter
                && textsOf(old.value("verses")) == verses) {
                // The entry keeps its place in the list but takes the new record's id.
                archive->highlights.replace(i, stored);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            archive->highlights.append(stored);
        return ok(stored);
    });

    server.on("DELETE", "/api/v1/user/highlights", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        const QJsonObject body = request.json().toObject();
        const int bookId = body.value("book_id").toInt();
        const QString chapter = chapterText(body.value("chapter"));
        const QStringList verses = textsOf(body.value("verses"));
        QJsonArray kept;
        // Removes verses rather than whole highlights: deleting verse 1 from a highlight on 1 and
        // 2 leaves one on 2, with its id and colour. An entry left with no verses is dropped.
        // Highlights that overlap on a verse all lose it.
        for (const QJsonValue& value : archive->highlights) {
            QJsonObject entry = value.toObject();
            if (entry.value("book_id").toInt() == bookId && entry.value("chapter").toString() == chapter) {
                QStringList remaining = textsOf(entry.value("verses"));
                remaining.removeIf([&](const QString& v) { return verses.contains(v); });
                if (remaining.isEmpty())
                    continue;
                entry.insert("verses", QJsonArray::fromStringList(remaining));
            }
            kept.append(entry);
        }
        archive->highlights = kept;
        // The reply is the same whether or not a highlight matched.
        return ok(QJsonValue::Null);
    });

    server.on("POST", "/api/v1/user/notes", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        // The body is kept as the note, including fields this code does not know; only the chapter
        // and the id are set here.
        QJsonObject stored = request.json().toObject();
        stored.insert("chapter", chapterText(stored.value("chapter")));
        for (qsizetype i = 0; i < archive->notes.size(); ++i) {
            const QJsonObject old = archive->notes.at(i).toObject();
            // One note per book, chapter and verse list. The verses are compared as JSON, without
            // textsOf, so [105] and ["105"] count as different and lead to two notes.
            if (old.value("book_id") == stored.value("book_id") && old.value("chapter") == stored.value("chapter")
                && old.value("verses") == stored.value("verses")) {
                // A rewritten note keeps its old id, so a client that remembers the id can still
                // delete it.
                stored.insert("id", old.value("id"));
                archive->notes.replace(i, stored);
                return ok(stored);
            }
        }
        // Replaces an id the client may have sent, so that ids come only from the archive's
        // counter.
        stored.insert("id", archive->nextId++);
        archive->notes.append(stored);
        return ok(stored);
    });

    server.onPattern("DELETE", "/api/v1/user/notes/([^/]+)", [archives](const RecordedRequest& request) {
        Archive* archive = archives->of(request);
        if (!archive)
            return unauthenticated();
        // The path part is decoded and compared as text with the number written out, so "4" finds
        // note 4 and "04" does not.
        const QString id = QUrl::fromPercentEncoding(request.match.captured(1).toUtf8());
        QJsonArray kept;
        bool found = false;
        for (const QJsonValue& value : archive->notes) {
            if (QString::number(value.toObject().value("id").toInteger()) == id)
                found = true;
            else
                kept.append(value);
        }
        // Deleting the same note a second time gives 404, whereas deleting a highlight that is not
        // there succeeds.
        if (!found)
            return FakeResponse::json(404, QJsonObject{{"meta", meta(404, "Catatan tidak ditemukan.")}});
        archive->notes = kept;
        return ok(QJsonValue::Null);
    });
}
