/*
 * Loads the accounts in one request and keeps them in users_, then does searching, filtering and
 * counting locally. Changes to the data, the query or the column count end in rebuild, which
 * applies query_ to users_, turns the resulting indexes into card rows, resets the list model and
 * emits listChanged. The chips read their counts from the same result, so they match the cards.
 * Opening a card pushes the editor with a pointer to this object; the editor's save returns
 * through updateUser, which starts a fresh load on success. Both requests read the token first and
 * hand a 401 to the session manager.
 */
#include "admin_user_management_screen.h"

#include "features/admin/data/admin_dates.h"
#include "features/admin/presentation/admin_notices.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/auth/providers/auth_provider.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/platform_services.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/utils/clock.h"
#include "core/utils/phone_formatter.h"
#include "core/widgets/device_activity_view.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Used as it stands to fetch the list, and with "/" and an account id appended to update one
// account.
const QString usersPath = u"/admin/users"_s;

// The fallback applies only where asText finds no text in the value; without one given, the result
// is an empty string.
QString jsonTextOr(const QJsonValue& value, const QString& fallback = {})
{
    return reply_envelope::asText(value).value_or(fallback);
}

} // namespace

// Turns one raw record into the finished texts of a card, so QML has no JSON to interpret. The
// caller passes `now` in, which lets all cards of one rebuild measure their relative times from
// the same moment.
AdminUserRow AdminUserRow::of(const QJsonObject& record, const QDateTime& now)
{
    AdminUserRow row;
    row.id = jsonTextOr(record.value(u"id"_s));
    row.name = jsonTextOr(record.value(u"name"_s), admin_user_management_screen::noNameText);
    row.role = admin_user_list::roleOf(record);
    row.roleIcon = admin_user_list::roleIcon(row.role);
    const QJsonValue picture = record.value(u"profile_picture"_s);
    // Only a real JSON string counts as a picture. Null, a missing key or a number gives an empty
    // string.
    row.picture = picture.isString() ? picture.toString() : QString();
    row.blocked = admin_user_list::isBlocked(record);
    const QString reason = jsonTextOr(record.value(u"block_reason"_s));
    // A reason left on an account that is no longer blocked stays hidden, and one of only spaces
    // counts as none. Trimming is just for this test; the text is shown as received.
    if (row.blocked && !reason.trimmed().isEmpty())
        row.reasonLine = u"Ket: "_s + reason;
    row.status = admin_user_list::statusOf(record);
    const DeviceStatusMeta& meta = DeviceStatusMeta::of(row.status);
    row.statusEmoji = meta.emoji;
    row.statusLine = meta.label;
    // When "device" is missing or not an object, toObject gives an empty object. The lookups below
    // then find nothing, leaving the status label without a time and the device line and icon
    // empty.
    const QJsonObject device = record.value(u"device"_s).toObject();
    if (const auto seen = admin_dates::parse(jsonTextOr(device.value(u"last_seen_at"_s))))
        row.statusLine += u" · "_s + device_activity_view::relativeTime(*seen, now);
    // The model decides whether there is a device line at all. Model "X1" with version "2.1" gives
    // "X1 · v2.1" and without a version just "X1"; a version without a model shows nothing, not
    // even an icon.
    if (const auto model = reply_envelope::asText(device.value(u"device_model"_s))) {
        row.deviceLine = *model;
        if (const auto version = reply_envelope::asText(device.value(u"app_version"_s)))
            row.deviceLine += u" · v"_s + *version;
        const QString platform = jsonTextOr(device.value(u"device_platform"_s));
        // The comparison is case-sensitive, so "iOS" or an unknown platform gets the generic
        // smartphone icon.
        row.deviceIcon = platform == u"ios"_s ? u"phone_iphone"_s
            : platform == u"android"_s        ? u"android"_s
                                              : u"smartphone"_s;
    }
    // Name and status line are always spoken; the number and the block reason join only when they
    // have text, which avoids stray commas in the spoken line.
    QStringList spoken{row.name};
    const QString phone = PhoneFormatter::format(jsonTextOr(record.value(u"phone_number"_s)));
    if (!phone.isEmpty())
        spoken << phone;
    spoken << row.statusLine;
    if (!row.reasonLine.isEmpty())
        spoken << row.reasonLine;
    row.accessibleName = spoken.join(u", "_s);
    return row;
}

AdminUserManagementScreenState::AdminUserManagementScreenState(ProviderContainer& container, Navigator& navigator,
                                                               NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent), http_(http_recipes::screenOptions())
{
    // The model is a value member, yet having a parent does not lead to a double delete: members
    // are destroyed before the QObject base deletes children, and a destroyed child removes itself
    // from its parent.
    items_.setParent(this);
    refresher_.setAction([this] { return loadUsers(); });
    // The first load runs through the same coroutine as a pull to refresh. As loading_ is already
    // true, its setLoading(true) emits nothing this time.
    launch(loadUsers());
}

AdminUserManagementScreenState::~AdminUserManagementScreenState() = default;

QString AdminUserManagementScreenState::ownId() const
{
    const auto& signedIn = container().read(auth_provider::authProvider).state().lastVerifyResult;
    return signedIn ? signedIn->id : QString();
}

void AdminUserManagementScreenState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit isLoadingChanged();
}

void AdminUserManagementScreenState::setSearchQuery(const QString& query)
{
    // Rebuild emits listChanged, which is also the notify signal of searchQuery. Stopping on an
    // equal text keeps a two-way binding from triggering itself again.
    if (query_.search == query)
        return;
    query_.search = query;
    rebuild();
}

void AdminUserManagementScreenState::chooseStatus(const QString& status)
{
    if (status.isEmpty() || query_.status == status)
        query_.status.reset();
    else
        query_.status = status;
    rebuild();
}

void AdminUserManagementScreenState::choosePlatform(const QString& platform)
{
    // Choosing the active platform a second time clears it: "android" twice ends with no platform
    // filter. The search text and the status filter stay as they were.
    if (platform.isEmpty() || query_.platform == platform)
        query_.platform.reset();
    else
        query_.platform = platform;
    rebuild();
}

void AdminUserManagementScreenState::setWindowWidth(double width)
{
    if (qFuzzyCompare(windowWidth_, width))
        return;
    // The column count is computed from the stored widths, so it has to be read before the new one
    // is written. Only a different count changes how cards pair up; other width changes emit
    // layoutChanged and leave the model alone.
    const int before = columns();
    windowWidth_ = width;
    emit layoutChanged();
    if (before != columns())
        rebuild();
}

void AdminUserManagementScreenState::setAvailableWidth(double width)
{
    if (qFuzzyCompare(availableWidth_, width))
        return;
    const int before = columns();
    availableWidth_ = width;
    emit layoutChanged();
    if (before != columns())
        rebuild();
}

// Call this after any change to users_, query_ or the column count. result_.shown holds positions
// in users_, not ids, so a result is only meaningful with the list it was made from. The own id is
// read anew each time, as the sign-in state can change during the page's life.
void AdminUserManagementScreenState::rebuild()
{
    query_.ownId = ownId();
    result_ = admin_user_list::apply(users_, query_);
    const QDateTime now = container().services().require<Clock>().now();
    const int perRow = columns();
    QList<AdminUserCardRow> rows;
    rows.reserve(admin_user_list::rowCount(int(result_.shown.size()), perRow));
    // Each step takes one row's worth of cards. With 5 accounts in two columns i is 0, 2 and 4,
    // and the last row keeps hasSecond false because index 5 is out of range.
    for (qsizetype i = 0; i < result_.shown.size(); i += perRow) {
        AdminUserCardRow row;
        row.first = AdminUserRow::of(users_.at(result_.shown.at(i)).record, now);
        if (perRow > 1 && i + 1 < result_.shown.size()) {
            row.second = AdminUserRow::of(users_.at(result_.shown.at(i + 1)).record, now);
            row.hasSecond = true;
        }
        // The start index keeps keys distinct even when ids are empty or repeated. The second card
        // plays no part in the key.
        row.key = QString::number(i) + u':' + row.first.id;
        rows << std::move(row);
    }
    items_.reset(std::move(rows));
    refresher_.setEnabled(!result_.shown.isEmpty());
    emit listChanged();
}

QVariantList AdminUserManagementScreenState::statusChips() const
{
    QVariantList chips;
    // An empty status stands for "no filter", which chooseStatus understands as a request to clear
    // it.
    chips << QVariantMap{{u"status"_s, QString()},
                         {u"label"_s, u"Semua "_s + QString::number(result_.counts.total)},
                         {u"selected"_s, !query_.status.has_value()}};
    for (const DeviceStatusMeta& meta : DeviceStatusMeta::all()) {
        const int count = result_.counts.of(meta.status);
        const bool selected = query_.status == meta.status;
        // Statuses without accounts are left out, except the selected one: if its count drops to 0
        // after a reload, its chip must stay so the user can see the filter and tap it off.
        if (count <= 0 && !selected)
            continue;
        chips << QVariantMap{{u"status"_s, meta.status},
                             {u"label"_s, meta.emoji + u' ' + meta.label + u' ' + QString::number(count)},
                             {u"selected"_s, selected}};
    }
    return chips;
}

// All three chips are returned even when a count is 0, unlike the status chips.
QVariantList AdminUserManagementScreenState::platformChips() const
{
    return {QVariantMap{{u"platform"_s, QString()},
                        {u"label"_s, admin_user_management_screen::allDevicesText},
                        {u"selected"_s, !query_.platform.has_value()},
                        {u"icon"_s, QString()}},
            QVariantMap{{u"platform"_s, u"android"_s},
                        {u"label"_s, u"Android "_s + QString::number(result_.counts.android)},
                        {u"selected"_s, query_.platform == u"android"_s},
                        {u"icon"_s, u"android"_s}},
            QVariantMap{{u"platform"_s, u"ios"_s},
                        {u"label"_s, u"iOS "_s + QString::number(result_.counts.ios)},
                        {u"selected"_s, query_.platform == u"ios"_s},
                        {u"icon"_s, u"phone_iphone"_s}}};
}

QColor AdminUserManagementScreenState::roleColor(const QString& role, bool dark) const
{
    return admin_user_list::roleIdentityColor(role, dark);
}

QColor AdminUserManagementScreenState::statusColor(const QString& status, bool dark) const
{
    return DeviceStatusMeta::of(status).color(dark ? AppTheme::dark() : AppTheme::light());
}

void AdminUserManagementScreenState::showError(const QString& text)
{
    notices().show(admin_notices::error(container(), text));
}

QCoro::Task<> AdminUserManagementScreenState::loadUsers()
{
    setLoading(true);
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    // The token is read from the store for each request rather than kept, so a token replaced in
    // the meantime is picked up. Without one, bearer gets an empty string.
    const std::optional<QString> token = co_await guarded(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    // Search and filters work on this single reply, so an account that is not in it cannot be
    // found on the page.
    options.query = {{u"per_page"_s, u"1000"_s}};
    // Stays empty when the request throws, which sends control past both checks below to the
    // shared error path with the exception's message.
    std::optional<HttpReply> reply;
    QString failure;
    try {
        auto request = http_.get(usersPath, std::move(options));
        reply = co_await guarded(request);
    } catch (const HttpException& e) {
        failure = e.message();
    }
    // An expired session is left to the session manager, and no error notice is shown for it here.
    if (reply && reply->status == 401) {
        auto ending = container().read(session_manager::sessionManagerProvider).handleSessionExpired();
        co_await guarded(ending);
        co_return;
    }
    if (reply) {
        const QJsonValue outer = reply_envelope::data(reply->json);
        // The list sits two levels deep: the envelope's data is an object whose own "data" is the
        // array. Any other shape counts as a failed load, even with status 200. A failure leaves
        // users_ untouched, so cards already loaded stay visible.
        const QJsonValue inner = outer.isObject() ? outer.toObject().value(u"data"_s) : QJsonValue();
        if (reply->status == 200 && reply->json.isObject() && inner.isArray()) {
            QList<QJsonObject> records;
            for (const QJsonValue& element : inner.toArray())
                records << element.toObject();
            users_ = admin_user_list::entriesOf(records);
            setLoading(false);
            rebuild();
            co_return;
        }
        failure = u"Exception: "_s + admin_user_management_screen::loadFailedText;
    }
    showError(u"Error: "_s + failure);
    setLoading(false);
}

// Both parameters are taken by value because the coroutine suspends before using them; references
// could be dangling by the time it resumes.
QCoro::Task<> AdminUserManagementScreenState::updateUser(QString id, AdminUserUpdate body)
{
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    std::optional<HttpReply> reply;
    QString failure;
    try {
        auto request = http_.put(usersPath + u'/' + pathSegment(id), HttpBody::jsonText(body.json()), std::move(options));
        reply = co_await guarded(request);
    } catch (const HttpException& e) {
        failure = e.message();
    }
    if (reply && reply->status == 401) {
        auto ending = container().read(session_manager::sessionManagerProvider).handleSessionExpired();
        co_await guarded(ending);
        co_return;
    }
    if (reply && reply->status == 200) {
        notices().show(admin_notices::success(container(), admin_user_management_screen::savedText));
        // The reload is started without being awaited, so the editor's save completes without
        // waiting for the new list.
        launch(loadUsers());
        co_return;
    }
    if (reply)
        failure = reply_envelope::messageOr(reply->json, admin_user_management_screen::updateFailedText);
    // Strips the technical prefix so that "Exception: X" is shown as "Gagal menyimpan: X". The
    // thrown exception carries the same stripped text.
    failure.remove(u"Exception: "_s);
    showError(u"Gagal menyimpan: "_s + failure);
    // The notice has already been shown, so a caller needs this only to learn that the save
    // failed. A 401 returns normally instead of throwing.
    throw AppException(failure);
}

void AdminUserManagementScreenState::openUser(const QString& id)
{
    // Looks in the full list rather than the filtered one, and the first match wins. An unknown id
    // does nothing. Iterating through as_const keeps the implicitly shared list from detaching.
    for (const auto& entry : std::as_const(users_)) {
        if (entry.id == id) {
            navigateToEdit(entry.record);
            return;
        }
    }
}

void AdminUserManagementScreenState::navigateToEdit(const QJsonObject& user)
{
    // The editor's result is not used.
    (void)navigator().push(routes::to(AdminEditUserArgs{user, ownId(), this}));
}
