/*
 * Lists accounts fetched from a developer endpoint and lets the user delete them one at a time.
 * Both load and deleteAccount publish through show, which replaces accounts_ and the visible rows
 * together so that a row's index always fits the stored account. A deletion goes from remove to a
 * confirmation, then to the request, and on success drops the account locally without loading
 * again. A failed load sets error_ and keeps the accounts already held.
 */
#include "never_logged_in_screen.h"

#include "features/admin/data/admin_dates.h"
#include "features/admin/presentation/admin_notices.h"

#include "core/di/provider_container.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/reply_envelope.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace never_logged_in_screen {

namespace {

const QString listPath = u"/developer/never-logged-in"_s;

QString textOr(const QJsonValue& value, const QString& fallback)
{
    return reply_envelope::asText(value).value_or(fallback);
}

} // namespace

// Returns nothing unless the body is an object holding a "meta" object with a message, which
// leaves the choice of a default text to the caller.
std::optional<QString> message(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonValue meta = body.toObject().value(u"meta"_s);
    if (!meta.isObject())
        return std::nullopt;
    return reply_envelope::asText(meta.toObject().value(u"message"_s));
}

// A missing name or phone becomes "-", so an account named "A" without a number is asked about as
// "A (-) akan dihapus ...".
QString deleteQuestion(const QJsonObject& account)
{
    return textOr(account.value(u"name"_s), u"-"_s) + u" ("_s + textOr(account.value(u"phone"_s), u"-"_s)
        + u") akan dihapus permanen beserta undangan grupnya. Tindakan ini tidak bisa dibatalkan."_s;
}

// Builds two lines and fills each gap. An account with no phone, no readable date and no counts
// gives "-", then "Dibuat - · Grup 0 · Undangan 0".
QString subtitleOf(const QJsonObject& account)
{
    const auto created = admin_dates::parse(textOr(account.value(u"created_at"_s), QString()));
    return textOr(account.value(u"phone"_s), u"-"_s) + u"\nDibuat "_s
        + (created ? admin_dates::format(*created) : u"-"_s) + u" · Grup "_s
        + textOr(account.value(u"active_groups_count"_s), u"0"_s) + u" · Undangan "_s
        + textOr(account.value(u"pending_invites_count"_s), u"0"_s);
}

} // namespace never_logged_in_screen

NeverLoggedInScreenState::NeverLoggedInScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent)
{
    items_.setParent(this);
    refresher_.setAction([this] { return load(); });
    launch(load());
}

NeverLoggedInScreenState::~NeverLoggedInScreenState() = default;

QString NeverLoggedInScreenState::headerText() const
{
    return QString::number(accounts_.size()) + never_logged_in_screen::headerSuffix;
}

void NeverLoggedInScreenState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit isLoadingChanged();
}

// Rows are made in the order of accounts_, one for each, because remove uses a row index to look
// up the account. Change the list only through here, or index and account drift apart.
void NeverLoggedInScreenState::show(QList<QJsonObject> accounts)
{
    accounts_ = std::move(accounts);
    QList<NeverLoggedInRow> rows;
    for (const QJsonObject& account : std::as_const(accounts_)) {
        rows << NeverLoggedInRow{reply_envelope::asText(account.value(u"id"_s)).value_or(QString()),
                                 reply_envelope::asText(account.value(u"name"_s)).value_or(u"-"_s),
                                 never_logged_in_screen::subtitleOf(account)};
    }
    items_.reset(std::move(rows));
    emit headerTextChanged();
}

QCoro::Task<> NeverLoggedInScreenState::load()
{
    setLoading(true);
    // Cleared before the request, so an earlier error disappears while a retry is running.
    if (error_) {
        error_.reset();
        emit errorChanged();
    }
    auto& http = container().read(api_client::apiClientProvider);
    std::optional<QList<QJsonObject>> loaded;
    try {
        auto request = http.get(never_logged_in_screen::listPath);
        const HttpReply reply = co_await guarded(request);
        const QJsonValue data = reply_envelope::data(reply.json);
        if (reply.status == 200 && reply.json.isObject() && data.isArray()) {
            QList<QJsonObject> accounts;
            bool allObjects = true;
            for (const QJsonValue& element : data.toArray()) {
                // A single element that is not an object rejects the whole list. Without the flag,
                // toObject would quietly turn it into an empty account and show a row of dashes.
                allObjects = allObjects && element.isObject();
                accounts << element.toObject();
            }
            if (allObjects)
                loaded = std::move(accounts);
        }
    } catch (const AppException&) {
        // A transport failure reads like any other failed load.
    }
    // Every failure, whether an exception, a wrong status or an unexpected shape, leaves `loaded`
    // empty and meets here, so loading is switched off in one place.
    if (loaded) {
        show(std::move(*loaded));
    } else {
        error_ = never_logged_in_screen::loadFailedText;
        emit errorChanged();
    }
    setLoading(false);
}

void NeverLoggedInScreenState::remove(int index)
{
    // An index that no longer fits, such as -1 or one from before the list shrank, is ignored. The
    // account is copied into the coroutine, so a reload while the question is open cannot switch
    // its target.
    if (index >= 0 && index < accounts_.size())
        launch(deleteAccount(accounts_.at(index)));
}

QCoro::Task<> NeverLoggedInScreenState::deleteAccount(QJsonObject account)
{
    using namespace never_logged_in_screen;
    ConfirmDialogHost::Request question{.title = deleteTitle,
                                        .text = deleteQuestion(account),
                                        .confirmLabel = never_logged_in_screen::deleteLabel,
                                        .tone = ConfirmDialogHost::Tone::Error,
                                        .filled = true,
                                        .closesOnOutsideTap = true};
    auto asking = confirm_.ask(std::move(question));
    // Declining ends here, before anything has been sent.
    if (!co_await guarded(asking))
        co_return;
    const QString id = reply_envelope::asText(account.value(u"id"_s)).value_or(QString());
    auto& http = container().read(api_client::apiClientProvider);
    std::optional<HttpReply> reply;
    try {
        auto request = http.del(listPath + u'/' + pathSegment(id));
        reply = co_await guarded(request);
    } catch (const AppException&) {
        // A transport failure of the deletion shows nothing.
        co_return;
    }
    // Only an exact 200 counts as deleted; with any other status the account stays in the list.
    const bool deleted = reply->status == 200;
    // A message from the server takes precedence in both outcomes; the local texts fill in when it
    // sends none.
    const QString text = never_logged_in_screen::message(reply->json).value_or(deleted ? deletedText : deleteFailedText);
    notices().show(deleted ? admin_notices::success(container(), text) : admin_notices::error(container(), text));
    if (!deleted)
        co_return;
    QList<QJsonObject> remaining;
    // Filters the current list by id instead of using the old index, since accounts_ may have been
    // replaced during the waits above.
    for (const QJsonObject& other : std::as_const(accounts_)) {
        if (reply_envelope::asText(other.value(u"id"_s)).value_or(QString()) != id)
            remaining << other;
    }
    show(std::move(remaining));
}
