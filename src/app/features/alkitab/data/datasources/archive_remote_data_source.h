#pragma once

#include "core/network/http_client.h"
#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class SessionStore;

// The client of the signed-in user's scripture archive (highlights, notes,
// reading history, the last-read position) and of the public verse search.
// Every archive request carries "Authorization: Bearer <token>" with the
// token read anew from the session store just before it (no header without
// a token); the search carries none. No cache, no retry; a refused session
// is only reported ("Sesi Anda telah berakhir. Silakan login kembali."),
// never handed to the session manager.
//
// Every operation gives its records or throws ArchiveApiException with a
// text ready to show: the server's refusal, the operation's own text for a
// save answered without a record, the operation's prefix followed by the
// HTTP layer's description of a transport failure, or the operation's fixed
// text for a reply that does not fit.
class ArchiveRemoteDataSource : public QObject
{
    Q_OBJECT
public:
    // The data-source client over the given session store.
    explicit ArchiveRemoteDataSource(std::shared_ptr<SessionStore> sessions, QObject* parent = nullptr);
    ArchiveRemoteDataSource(std::shared_ptr<SessionStore> sessions, HttpOptions options, QObject* parent = nullptr);
    ~ArchiveRemoteDataSource() override;

    // GET "/user/archives".
    QCoro::Task<UserArchive> getArchives();
    // GET "/user/last-read"; none at once, without a request, when no token
    // is stored; none when the reply holds no entry.
    QCoro::Task<std::optional<UserReadingHistory>> getLastRead();
    // POST "/user/reading-history" {scripture_type_id, book_id, chapter};
    // sent without a token too.
    QCoro::Task<UserReadingHistory> saveReadingHistory(int bookId, QString chapter, int typeId);
    // POST "/user/highlights" {book_id, chapter, verses, color, reference}.
    QCoro::Task<UserHighlight> saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                             QStringList verses);
    // DELETE "/user/highlights" with the body {book_id, chapter, verses}.
    QCoro::Task<> deleteHighlight(int bookId, QString chapter, QStringList verses);
    // POST "/user/notes" {book_id, chapter, verses, reference, title, content}.
    QCoro::Task<UserNote> saveNote(int bookId, QString chapter, QString content, QString reference, QString title,
                                   QStringList verses);
    // DELETE "/user/notes/<id>".
    QCoro::Task<> deleteNote(QString id);
    // GET "/scriptures/search?q=<query>", without a token; the query as given.
    QCoro::Task<QList<ScriptureVerse>> searchVerses(QString query);

private:
    enum class Token { Send, None };
    QCoro::Task<HttpReply> send(QByteArray method, QString path, HttpBody body, HttpRequestOptions options,
                                Token token, QString transportPrefix);

    std::shared_ptr<SessionStore> sessions_;
    HttpClient http_;
};

namespace archive_remote_data_source {

// Each operation's prefix of a transport failure and fixed text of any other.
struct OperationTexts
{
    QString transportPrefix;
    QString otherFailure;
};
extern const OperationTexts getArchivesTexts;
extern const OperationTexts getLastReadTexts;
extern const OperationTexts saveReadingHistoryTexts;
extern const OperationTexts saveHighlightTexts;
extern const OperationTexts deleteHighlightTexts;
extern const OperationTexts saveNoteTexts;
extern const OperationTexts deleteNoteTexts;
extern const OperationTexts searchVersesTexts;

// A save answered without a stored record.
inline const QString historyNotSavedText = QStringLiteral("Gagal mencatat sejarah membaca.");
inline const QString highlightNotSavedText = QStringLiteral("Gagal menyimpan stabilo.");
inline const QString noteNotSavedText = QStringLiteral("Gagal menyimpan catatan.");

// Decoding without the network (the client and the benchmark): the search
// reply's verses, the archive reply's three lists.
QList<ScriptureVerse> searchResultsOf(const HttpReply& reply);
UserArchive archiveOf(const HttpReply& reply);

} // namespace archive_remote_data_source
