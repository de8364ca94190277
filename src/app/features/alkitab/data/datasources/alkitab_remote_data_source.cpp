/*
 * Fetches scripture data over HTTP and turns each reply into typed records or one displayable
 * failure. Each operation builds its path or query, awaits fetch, then decodes the reply. The two
 * stages fail with different texts: fetch puts the operation's prefix before the HTTP layer's
 * message, while decoding uses the fixed text unless the reply already produced an
 * AlkitabApiException.
 */
#include "alkitab_remote_data_source.h"

#include "core/network/http_recipes.h"
#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/scripture_reply.h"

using namespace Qt::StringLiterals;
using namespace alkitab_remote_data_source;
using scripture_reply::Client;

namespace alkitab_remote_data_source {

// The first text ends in ": " because the HTTP message is appended to it; the second is a whole
// sentence shown alone.
const OperationTexts getTypesTexts{u"Gagal memuat versi: "_s, u"Terjadi kesalahan memuat versi."_s};
const OperationTexts getBooksTexts{u"Gagal memuat daftar kitab: "_s, u"Terjadi kesalahan memuat daftar kitab."_s};
const OperationTexts getChaptersTexts{u"Gagal memuat daftar pasal: "_s, u"Terjadi kesalahan memuat daftar pasal."_s};
const OperationTexts getVersesTexts{u"Gagal memuat ayat Alkitab: "_s, u"Terjadi kesalahan memuat ayat Alkitab."_s};
const OperationTexts getVersesByRangeTexts{u"Gagal memuat rentang ayat Alkitab: "_s,
                                           u"Terjadi kesalahan memuat rentang ayat Alkitab."_s};

} // namespace alkitab_remote_data_source

namespace {

HttpRequestOptions withQuery(QList<QPair<QString, QString>> query)
{
    HttpRequestOptions options;
    options.query = std::move(query);
    return options;
}

// The records of a reply; a failure that is not the client's own becomes
// the operation's fixed text.
template <typename Result, typename Decode>
Result decoded(const HttpReply& reply, const alkitab_remote_data_source::OperationTexts& texts, Decode decode)
{
    try {
        // The decoder receives the fixed text too, so it can throw the finished failure itself.
        return decode(reply, texts.otherFailure);
    } catch (const AlkitabApiException&) {
        // This handler stands before the general one so that a failure with its own text, such as
        // a server's refusal, is not replaced by the fixed text.
        throw;
    } catch (const std::exception&) {
        // Out of memory or a reply no record can hold.
        throw AlkitabApiException(texts.otherFailure);
    }
}

// Binds the decoder to the scripture client, leaving callers to name only the record type.
template <typename Record>
QList<Record> recordsOf(const HttpReply& reply, const alkitab_remote_data_source::OperationTexts& texts)
{
    return decoded<QList<Record>>(reply, texts, [](const HttpReply& r, const QString& fixed) {
        return scripture_reply::recordsOf<Record>(r, Client::Scripture, fixed);
    });
}

} // namespace

AlkitabRemoteDataSource::AlkitabRemoteDataSource(QObject* parent)
    : AlkitabRemoteDataSource(http_recipes::dataSourceOptions(), parent)
{
}

AlkitabRemoteDataSource::AlkitabRemoteDataSource(HttpOptions options, QObject* parent)
    : QObject(parent), http_(std::move(options))
{
}

AlkitabRemoteDataSource::~AlkitabRemoteDataSource() = default;

// The parameters are taken by value because the coroutine outlives the caller's expression while
// it is suspended; references to temporaries would dangle.
QCoro::Task<HttpReply> AlkitabRemoteDataSource::fetch(QString path, HttpRequestOptions options,
                                                      QString transportPrefix)
{
    try {
        // The await must stay inside the try: returning the inner task unawaited would let an
        // HttpException escape without its prefix.
        co_return co_await http_.get(std::move(path), std::move(options));
    } catch (const HttpException& failure) {
        throw AlkitabApiException(transportPrefix + failure.message());
    }
}

QCoro::Task<QList<ScriptureType>> AlkitabRemoteDataSource::getTypes()
{
    auto request = fetch(u"/scriptures/types"_s, {}, getTypesTexts.transportPrefix);
    // Decoding starts after fetch has finished, so its failures do not get the transport prefix.
    const HttpReply reply = co_await std::move(request);
    co_return recordsOf<ScriptureType>(reply, getTypesTexts);
}

QCoro::Task<QList<ScriptureBook>> AlkitabRemoteDataSource::getBooks(int typeId)
{
    HttpRequestOptions options = withQuery({{u"scripture_type_id"_s, QString::number(typeId)}});
    auto request = fetch(u"/scriptures/books"_s, std::move(options), getBooksTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return recordsOf<ScriptureBook>(reply, getBooksTexts);
}

QCoro::Task<QStringList> AlkitabRemoteDataSource::getChapters(int bookId)
{
    // The book id is part of the path here, not a query item: id 12 requests
    // "/scriptures/books/12/chapters".
    const QString path = u"/scriptures/books/"_s + pathSegment(QString::number(bookId)) + u"/chapters"_s;
    auto request = fetch(path, {}, getChaptersTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    // chaptersOf already has the decoder's signature and yields texts, so it goes to decoded
    // directly instead of through recordsOf.
    co_return decoded<QStringList>(reply, getChaptersTexts, &scripture_reply::chaptersOf);
}

// The chapter stays a text, the form getChapters returns, so an entry of that list can be passed
// on without conversion.
QCoro::Task<QList<ScriptureVerse>> AlkitabRemoteDataSource::getVerses(int bookId, QString chapter)
{
    HttpRequestOptions options =
        withQuery({{u"scripture_book_id"_s, QString::number(bookId)}, {u"chapter"_s, chapter}});
    auto request = fetch(u"/scriptures/verses"_s, std::move(options), getVersesTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return recordsOf<ScriptureVerse>(reply, getVersesTexts);
}

// Both ids are sent as given, with no book or chapter, so the run is defined by verse ids alone.
QCoro::Task<QList<ScriptureVerse>> AlkitabRemoteDataSource::getVersesByRange(int startId, int endId)
{
    HttpRequestOptions options =
        withQuery({{u"start_id"_s, QString::number(startId)}, {u"end_id"_s, QString::number(endId)}});
    auto request = fetch(u"/scriptures/verses/range"_s, std::move(options), getVersesByRangeTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return recordsOf<ScriptureVerse>(reply, getVersesByRangeTexts);
}
