#pragma once

#include "core/network/http_client.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

// The client of the public scripture endpoints: versions, the books of a
// version, the chapters of a book, the verses of a chapter and a run of
// verses by id. No token, no cache, no retry. Every operation gives its
// records in the server's order or throws AlkitabApiException with a text
// ready to show: the server's refusal, the operation's prefix followed by the
// HTTP layer's description of a transport failure (a status outside 200 to
// 499 included), or the operation's fixed text for a reply that does not fit.
class AlkitabRemoteDataSource : public QObject
{
    Q_OBJECT
public:
    // The data-source client: API_BASE_URL, 30 s time-outs, JSON headers.
    explicit AlkitabRemoteDataSource(QObject* parent = nullptr);
    // The same over other connection options (tests shorten the time-outs).
    explicit AlkitabRemoteDataSource(HttpOptions options, QObject* parent = nullptr);
    ~AlkitabRemoteDataSource() override;

    // GET "/scriptures/types".
    QCoro::Task<QList<ScriptureType>> getTypes();
    // GET "/scriptures/books?scripture_type_id=<typeId>".
    QCoro::Task<QList<ScriptureBook>> getBooks(int typeId);
    // GET "/scriptures/books/<bookId>/chapters": the chapters as texts.
    QCoro::Task<QStringList> getChapters(int bookId);
    // GET "/scriptures/verses?scripture_book_id=<bookId>&chapter=<chapter>".
    QCoro::Task<QList<ScriptureVerse>> getVerses(int bookId, QString chapter);
    // GET "/scriptures/verses/range?start_id=<startId>&end_id=<endId>".
    QCoro::Task<QList<ScriptureVerse>> getVersesByRange(int startId, int endId);

private:
    QCoro::Task<HttpReply> fetch(QString path, HttpRequestOptions options, QString transportPrefix);

    HttpClient http_;
};

namespace alkitab_remote_data_source {

// Each operation's prefix of a transport failure and fixed text of any other.
struct OperationTexts
{
    QString transportPrefix;
    QString otherFailure;
};
extern const OperationTexts getTypesTexts;
extern const OperationTexts getBooksTexts;
extern const OperationTexts getChaptersTexts;
extern const OperationTexts getVersesTexts;
extern const OperationTexts getVersesByRangeTexts;

} // namespace alkitab_remote_data_source
