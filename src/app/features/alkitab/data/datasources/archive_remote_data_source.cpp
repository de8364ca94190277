/*
 * Sends the archive and verse search requests and turns their replies into records or exceptions.
 * A public operation builds its path and body, starts send, awaits the reply and hands it to a
 * decoder: archiveOf, storedRecord, checkedDelete or searchResultsOf, while getLastRead decodes in
 * place. send reads the token, adds the header and turns an HTTP failure into ArchiveApiException;
 * decoded does the same for a reply that does not fit. The operations share sessions_ and http_
 * and keep no result between calls.
 */
#include "archive_remote_data_source.h"

#include "core/network/http_recipes.h"
#include "core/session/session_store.h"
#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/scripture_reply.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace archive_remote_data_source;
using scripture_reply::Client;

namespace archive_remote_data_source {

// The first text ends in a space because send appends a cause to it, as in "Gagal memuat arsip:
// Request cancelled"; the second is shown alone. The extern declarations in the header give these
// constants external linkage, which a plain const at namespace scope would not have.
const OperationTexts getArchivesTexts{u"Gagal memuat arsip: "_s, u"Terjadi kesalahan memuat arsip."_s};
const OperationTexts getLastReadTexts{u"Gagal memuat jejak bacaan terakhir: "_s,
                                      u"Terjadi kesalahan memuat jejak bacaan."_s};
const OperationTexts saveReadingHistoryTexts{u"Gagal mencatat sejarah: "_s, u"Terjadi kesalahan mencatat sejarah."_s};
const OperationTexts saveHighlightTexts{u"Gagal menyimpan stabilo: "_s, u"Terjadi kesalahan menyimpan stabilo."_s};
const OperationTexts deleteHighlightTexts{u"Gagal menghapus stabilo: "_s, u"Terjadi kesalahan menghapus stabilo."_s};
const OperationTexts saveNoteTexts{u"Gagal menyimpan catatan: "_s, u"Terjadi kesalahan menyimpan catatan."_s};
const OperationTexts deleteNoteTexts{u"Gagal menghapus catatan: "_s, u"Terjadi kesalahan menghapus catatan."_s};
const OperationTexts searchVersesTexts{u"Pencarian gagal: "_s, u"Terjadi kesalahan saat pencarian."_s};

} // namespace archive_remote_data_source

namespace {

// Runs `decode`; a failure that is not the client's own becomes the
// operation's fixed text.
template <typename Decode>
auto decoded(const QString& fixedText, Decode decode) -> decltype(decode())
{
    // The order of the handlers matters: an ArchiveApiException already holds the text to show,
    // such as the server's refusal, and must leave unchanged instead of being replaced by the
    // fixed text.
    try {
        return decode();
    } catch (const ArchiveApiException&) {
        throw;
    } catch (const std::exception&) {
        // ScriptureFormatException, out of memory: a reply that does not fit.
        throw ArchiveApiException(fixedText);
    }
}

// The stored record of a save: `data` must be an object.
template <typename Record>
Record storedRecord(const HttpReply& reply, const archive_remote_data_source::OperationTexts& texts, const QString& notSavedText)
{
    // Three failures stay apart here: a refusal keeps the text chosen by passedBody, a passed
    // reply without an object in `data` gives notSavedText, and a record with a field of the wrong
    // kind gives texts.otherFailure through decoded. A reply of status 200 with {"data":null}
    // therefore ends in notSavedText.
    return decoded(texts.otherFailure, [&] {
        const QJsonObject body = scripture_reply::passedBody(reply, Client::Archive, texts.otherFailure);
        const QJsonValue data = body.value(u"data"_s);
        if (!data.isObject())
            throw ArchiveApiException(notSavedText);
        return Record::fromJson(data.toObject());
    });
}

void checkedDelete(const HttpReply& reply, const archive_remote_data_source::OperationTexts& texts)
{
    // checkDeleted returns nothing, so decoded is used here only for its translation of
    // exceptions; a normal return means the delete counts as done.
    decoded(texts.otherFailure, [&] { scripture_reply::checkDeleted(reply, Client::Archive, texts.otherFailure); });
}

// Keeps order and duplicates, and writes each verse as a JSON text, so "16" stays "16" and not 16.
// An empty list becomes [], and the member is still sent.
QJsonArray textList(const QStringList& values)
{
    QJsonArray list;
    for (const QString& value : values)
        list.append(value);
    return list;
}

} // namespace

namespace archive_remote_data_source {

QList<ScriptureVerse> searchResultsOf(const HttpReply& reply)
{
    // The search goes out without a token, yet its reply is read as Client::Archive: failures of
    // that client are ArchiveApiException, the type that decoded lets through with its text.
    return decoded(searchVersesTexts.otherFailure, [&] {
        return scripture_reply::recordsOf<ScriptureVerse>(reply, Client::Archive, searchVersesTexts.otherFailure);
    });
}

UserArchive archiveOf(const HttpReply& reply)
{
    return decoded(getArchivesTexts.otherFailure, [&] {
        const QJsonObject body = scripture_reply::passedBody(reply, Client::Archive, getArchivesTexts.otherFailure);
        // A passed reply without `data` gives an empty archive here, where storedRecord would
        // throw.
        return UserArchive::fromData(body.value(u"data"_s));
    });
}

} // namespace archive_remote_data_source

ArchiveRemoteDataSource::ArchiveRemoteDataSource(std::shared_ptr<SessionStore> sessions, QObject* parent)
    : ArchiveRemoteDataSource(std::move(sessions), http_recipes::dataSourceOptions(), parent)
{
}

// Takes the HTTP options from the caller; the other constructor delegates here with those of
// http_recipes::dataSourceOptions().
ArchiveRemoteDataSource::ArchiveRemoteDataSource(std::shared_ptr<SessionStore> sessions, HttpOptions options,
                                                 QObject* parent)
    : QObject(parent), sessions_(std::move(sessions)), http_(std::move(options))
{
}

ArchiveRemoteDataSource::~ArchiveRemoteDataSource() = default;

// The parameters are taken by value because a coroutine outlives the call expression: its frame
// must own the method, path, body and prefix across the suspensions.
QCoro::Task<HttpReply> ArchiveRemoteDataSource::send(QByteArray method, QString path, HttpBody body,
                                                     HttpRequestOptions options, Token token,
                                                     QString transportPrefix)
{
    if (token == Token::Send) {
        // The owner can be destroyed while the token read is suspended. The guarded pointer
        // notices this, and the check must come before http_ is used, since http_ is a member of
        // the destroyed object.
        QPointer<ArchiveRemoteDataSource> self(this);
        // The session store never throws; a token read is the whole check.
        auto reading = sessions_->getToken();
        const std::optional<QString> stored = co_await std::move(reading);
        if (!self)
            throw ArchiveApiException(transportPrefix + u"Request cancelled"_s);
        // A missing and an empty token are treated alike: the request still goes out, without the
        // header. The header is added to this call's own copy of the options.
        if (stored && !stored->isEmpty())
            options.headers.append(bearer(*stored));
    }
    // The await has to stand inside the try block, because an HttpException surfaces where the
    // task is awaited. The handler uses only the prefix held in the coroutine frame, no member of
    // the object.
    try {
        co_return co_await http_.send(std::move(method), std::move(path), std::move(body), std::move(options));
    } catch (const HttpException& failure) {
        throw ArchiveApiException(transportPrefix + failure.message());
    }
}

QCoro::Task<UserArchive> ArchiveRemoteDataSource::getArchives()
{
    auto request = send("GET"_ba, u"/user/archives"_s, {}, {}, Token::Send, getArchivesTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return archiveOf(reply);
}

QCoro::Task<std::optional<UserReadingHistory>> ArchiveRemoteDataSource::getLastRead()
{
    // This read only decides whether to ask at all; send reads the token again for the header.
    auto reading = sessions_->getToken();
    const std::optional<QString> token = co_await std::move(reading);
    if (!token || token->isEmpty())
        co_return std::nullopt;
    auto request = send("GET"_ba, u"/user/last-read"_s, {}, {}, Token::Send, getLastReadTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    // The return type is spelled out because the branches return different types, nullopt and a
    // record. Absent or null `data` means no entry yet and is no failure, while a list or a text
    // there throws the fixed text.
    co_return decoded(getLastReadTexts.otherFailure, [&]() -> std::optional<UserReadingHistory> {
        const QJsonObject body =
            scripture_reply::passedBody(reply, Client::Archive, getLastReadTexts.otherFailure);
        const QJsonValue data = body.value(u"data"_s);
        if (data.isUndefined() || data.isNull())
            return std::nullopt;
        if (!data.isObject())
            throw ArchiveApiException(getLastReadTexts.otherFailure);
        return UserReadingHistory::fromJson(data.toObject());
    });
}

QCoro::Task<UserReadingHistory> ArchiveRemoteDataSource::saveReadingHistory(int bookId, QString chapter, int typeId)
{
    // The body order differs from the parameter order, and both ids are ints, so swapped arguments
    // would compile. For bookId 43, chapter "3" and typeId 1 the body is
    // {"scripture_type_id":1,"book_id":43,"chapter":"3"}.
    HttpBody body = HttpBody::jsonText(scripture_reply::orderedBody(
        {{u"scripture_type_id"_s, typeId}, {u"book_id"_s, bookId}, {u"chapter"_s, chapter}}));
    auto request = send("POST"_ba, u"/user/reading-history"_s, std::move(body), {}, Token::Send,
                        saveReadingHistoryTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return storedRecord<UserReadingHistory>(reply, saveReadingHistoryTexts, historyNotSavedText);
}

QCoro::Task<UserHighlight> ArchiveRemoteDataSource::saveHighlight(int bookId, QString chapter, QString color,
                                                                  QString reference, QStringList verses)
{
    // Colour and reference are neighbouring texts in the parameters, so a swap at a call site goes
    // unnoticed by the compiler. The colour is sent as given, without a check of its form.
    HttpBody body = HttpBody::jsonText(scripture_reply::orderedBody({{u"book_id"_s, bookId},
                                                                     {u"chapter"_s, chapter},
                                                                     {u"verses"_s, textList(verses)},
                                                                     {u"color"_s, color},
                                                                     {u"reference"_s, reference}}));
    auto request = send("POST"_ba, u"/user/highlights"_s, std::move(body), {}, Token::Send,
                        saveHighlightTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return storedRecord<UserHighlight>(reply, saveHighlightTexts, highlightNotSavedText);
}

QCoro::Task<> ArchiveRemoteDataSource::deleteHighlight(int bookId, QString chapter, QStringList verses)
{
    // No highlight id is sent: book, chapter and verses together name what to delete. The await in
    // this method yields the reply even for a 404, which checkedDelete can accept.
    HttpBody body = HttpBody::jsonText(scripture_reply::orderedBody(
        {{u"book_id"_s, bookId}, {u"chapter"_s, chapter}, {u"verses"_s, textList(verses)}}));
    auto request = send("DELETE"_ba, u"/user/highlights"_s, std::move(body), {}, Token::Send,
                        deleteHighlightTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    checkedDelete(reply, deleteHighlightTexts);
}

QCoro::Task<UserNote> ArchiveRemoteDataSource::saveNote(int bookId, QString chapter, QString content,
                                                        QString reference, QString title, QStringList verses)
{
    // Members are paired by name, since content comes first among the text parameters after
    // chapter but last in the body.
    HttpBody body = HttpBody::jsonText(scripture_reply::orderedBody({{u"book_id"_s, bookId},
                                                                     {u"chapter"_s, chapter},
                                                                     {u"verses"_s, textList(verses)},
                                                                     {u"reference"_s, reference},
                                                                     {u"title"_s, title},
                                                                     {u"content"_s, content}}));
    auto request =
        send("POST"_ba, u"/user/notes"_s, std::move(body), {}, Token::Send, saveNoteTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return storedRecord<UserNote>(reply, saveNoteTexts, noteNotSavedText);
}

QCoro::Task<> ArchiveRemoteDataSource::deleteNote(QString id)
{
    // The id travels in the path through pathSegment, and the request has an empty body, unlike
    // deleteHighlight.
    auto request = send("DELETE"_ba, u"/user/notes/"_s + pathSegment(id), {}, {}, Token::Send,
                        deleteNoteTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    checkedDelete(reply, deleteNoteTexts);
}

QCoro::Task<QList<ScriptureVerse>> ArchiveRemoteDataSource::searchVerses(QString query)
{
    HttpRequestOptions options;
    // The text goes into the query options and not into the path. It is neither trimmed nor
    // checked for being empty here.
    options.query = {{u"q"_s, query}};
    auto request =
        send("GET"_ba, u"/scriptures/search"_s, {}, std::move(options), Token::None, searchVersesTexts.transportPrefix);
    const HttpReply reply = co_await std::move(request);
    co_return searchResultsOf(reply);
}
