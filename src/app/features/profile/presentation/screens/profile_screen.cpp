/*
 * Runs the profile page: it shows the session's user, sends edits and picture changes, and leads
 * to the password change and the account deletion. The invokable entry points drop a tap while
 * `busy_` is set and otherwise launch a coroutine. After a successful change to the name, number,
 * picture or password, that coroutine runs loadUserProfile(), which sets the shown values, the
 * fields and the loaded values together. Saving the name and deleting the account go through free
 * coroutines that hold no pointer to the page, so they finish without it; their callers must check
 * that the page still exists before touching it again.
 */
#include "profile_screen.h"

#include "features/auth/data/account_page_reply.h"
#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/datasources/auth_remote_data_source.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "core/navigation/themed_notices.h"
#include "features/auth/providers/auth_provider.h"
#include "features/profile/presentation/widgets/delete_account_dialog.h"

#include "core/di/provider_container.h"
#include "core/layout/breakpoints.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/route_table.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/image_picker.h"
#include "core/platform/platform_services.h"
#include "core/session/app_session_actions.h"
#include "core/utils/async.h"
#include "core/utils/initials.h"
#include "core/utils/phone_formatter.h"

#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace profile_screen {

bool twoColumns(double bodyWidth, double windowWidth)
{
    // The bound is inclusive: on a window that is not compact, a body of 1000 gives two columns
    // and one of 999 gives one. A compact window gives one column however wide the body is said to
    // be.
    return breakpoints::windowSizeOf(windowWidth) != WindowSize::compact && bodyWidth >= twoColumnMinWidth;
}

void registerRoutes(RouteTable& table)
{
    table.add<ProfileArgs>(route_table::moduleComponent(u"ProfileScreen"_s),
                           [](const PageContext& context, const ProfileArgs&) -> ScreenState* {
                               auto* state = new ProfileScreenState(context.container, context.navigator,
                                                                    context.notices);
                               // The load starts here and not in the constructor, so it runs on a
                               // fully built state, once for each page the route makes.
                               state->start();
                               return state;
                           });
}

} // namespace profile_screen

namespace ps = profile_screen;

namespace {

// Folds every outcome into one optional: none means deleted, a text means failed and says why.
// Exceptions end here, so the caller needs no try block. Token and password are taken by value
// because the coroutine's frame must own them while the request is under way.
QCoro::Task<std::optional<QString>> deleteAccountOn(ProviderContainer& container, QString token, QString password)
{
    try {
        AuthRemoteDataSource remote(container);
        auto deleting = remote.deleteAccount(token, password);
        co_await std::move(deleting);
        // Reached only when the request did not throw, which is the sole sign of success.
        co_return std::nullopt;
    } catch (const AuthApiException& failure) {
        co_return failure.message();
    } catch (...) {
        // Other exceptions have no wording meant for the user, so a fixed sentence stands in for
        // them.
        co_return ps::accountDeleteFailedText;
    }
}

// The deletion and, once the server took it, the end of the session on this
// device and the login page. Everything after the request runs whether or
// not the profile is still shown: a deleted account never leaves its token
// stored. Gives the failure's text, or nothing after a deletion.
QCoro::Task<std::optional<QString>> deleteAccountAndSignOut(ProviderContainer& container,
                                                            QPointer<Navigator> navigator, NoticeArea& notices,
                                                            QString password)
{
    auto store = container.readShared(auth_token_storage::authTokenStorageProvider);
    auto reading = store->getToken();
    const std::optional<QString> token = co_await std::move(reading);
    if (!token) {
        // Nothing was deleted: the device stays signed in.
        co_return ps::accountDeleteFailedText;
    }
    // The deletion must come before the end of the session: it needs the stored token, and a
    // refusal has to leave the device signed in so that the user can try again.
    auto deleting = deleteAccountOn(container, *token, password);
    std::optional<QString> failure = co_await std::move(deleting);
    if (failure)
        co_return failure;
    // The navigator travels as a QPointer because it may be destroyed during the request; it then
    // reads as null and does not dangle.
    auto ending = app_session_actions::endSessionOnDevice(container, std::move(navigator), notices,
                                                          themed_notices::plain(ps::accountDeletedText));
    co_await std::move(ending);
    co_return std::nullopt;
}

// The name-only save: the request on a client of its own, and on success the
// user stored in the session and in the signed-in state. Both happen whatever
// becomes of the page meanwhile.
QCoro::Task<account_page_reply::Result> saveNameAndStoreUser(ProviderContainer& container, QString name,
                                                             QString phone, std::optional<QString> token)
{
    HttpClient http(http_recipes::screenOptions());
    HttpRequestOptions options;
    options.headers = {{"Authorization", "Bearer " + (token ? token->toUtf8() : QByteArray("null"))}};
    // The number goes out as "phone_number" but is read back below as "phone"; the two keys are
    // not interchangeable.
    const QJsonObject body{{u"name"_s, name}, {u"phone_number"_s, phone}};
    auto putting = account_page_reply::send(http, "PUT", u"/user/profile"_s, HttpBody::json(body),
                                            std::move(options), ps::saveFailedText);
    account_page_reply::Result result = co_await std::move(putting);
    // A missing "user" key gives an undefined value, not an error, so the isObject() test below
    // covers both an absent user and one of the wrong type.
    const QJsonValue user = reply_envelope::object(reply_envelope::data(result.body)).value(u"user"_s);
    // A reply that reports success without a user object has nothing to store. The result is
    // replaced first, and the next check then judges the new one.
    if (result.succeeded() && !user.isObject())
        result = account_page_reply::unreadable(result);
    if (!result.succeeded())
        co_return result;
    const QJsonObject fields = user.toObject();
    // The session takes the values from the reply, not those that were sent. Where the reply has
    // no text, name and number become empty, the role becomes "member" and the picture stays none.
    const QString savedName = reply_envelope::asText(fields.value(u"name"_s)).value_or(QString());
    const QString savedPhone = reply_envelope::asText(fields.value(u"phone"_s)).value_or(QString());
    const std::optional<QString> savedPicture = reply_envelope::asText(fields.value(u"profile_picture"_s));
    const QString role = reply_envelope::asText(fields.value(u"role"_s)).value_or(u"member"_s);
    auto store = container.readShared(auth_token_storage::authTokenStorageProvider);
    // The stored user is written before the signed-in state is updated. The role goes to the store
    // only.
    auto storing = store->saveUser(savedName, savedPhone, savedPicture, role);
    co_await std::move(storing);
    container.read(auth_provider::authProvider).updateUserInfo(savedName, savedPhone, savedPicture);
    co_return result;
}

} // namespace

ProfileScreenState::ProfileScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                       QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      sheets_(new BottomSheetHost(this))
{
}

ProfileScreenState::~ProfileScreenState() = default;

void ProfileScreenState::start()
{
    // No busy check here: `busy_` is true from construction, and this load is what first clears
    // it.
    launch(loadUserProfile());
}

void ProfileScreenState::setNameField(const QString& text)
{
    // Unchanged text emits nothing, which ends the round trip when a bound field writes back the
    // value it has just been given.
    if (nameField_ == text)
        return;
    nameField_ = text;
    emit fieldsChanged();
}

void ProfileScreenState::setPhoneField(const QString& text)
{
    if (phoneField_ == text)
        return;
    // Kept exactly as typed; formatting is applied only when the number is compared or saved, so
    // the text does not shift under the cursor.
    phoneField_ = text;
    emit fieldsChanged();
}

QString ProfileScreenState::initials() const
{
    // Taken from the shown name, not the field, so the avatar stays still while the user types.
    return initials::of(shownName_, u"TVL"_s);
}

bool ProfileScreenState::hasChanges() const
{
    // Compares what a save would send, not the raw text: with "Name" loaded, typing " Name " is no
    // change. The result also depends on the loaded values, so code that changes those must emit
    // fieldsChanged().
    return nameField_.trimmed() != loadedName_ || PhoneFormatter::format(phoneField_) != loadedPhone_;
}

QVariantMap ProfileScreenState::texts() const
{
    return {
        {u"verifiedPill"_s, u"Verifikasi WhatsApp"_s},
        {u"nameLabel"_s, u"Nama Lengkap"_s},
        {u"phoneLabel"_s, u"Nomor WhatsApp"_s},
        {u"reset"_s, u"Reset"_s},
        {u"save"_s, u"Simpan"_s},
        {u"appearance"_s, u"Tampilan"_s},
        {u"changePassword"_s, u"Ubah Password"_s},
        {u"deleteAccount"_s, u"Hapus Akun"_s},
        {u"photoTitle"_s, u"Foto Profil"_s},
        {u"fromGallery"_s, u"Pilih dari Galeri"_s},
        {u"deletePhoto"_s, u"Hapus Foto Profil"_s},
        {u"changePhoto"_s, u"Ubah foto profil"_s},
        {u"title"_s, u"Profil Saya"_s},
    };
}

void ProfileScreenState::setBusy(bool busy)
{
    // The coroutines below often clear the flag a second time after loadUserProfile() has done so;
    // this check keeps that from sending another signal.
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
}

void ProfileScreenState::showError(const QString& text)
{
    notices().show(themed_notices::error(container(), text));
}

void ProfileScreenState::showSuccess(const QString& text)
{
    notices().show(themed_notices::success(container(), text));
}

// Reads the user from the session on this device and sends no request itself. The last verify
// result in the signed-in state is preferred; the token storage is read only when there is none.
QCoro::Task<> ProfileScreenState::loadUserProfile()
{
    QString name;
    QString phone;
    std::optional<QString> picture;
    // This reference is used only in the branch that never suspends, so it is not held across a
    // wait.
    const AuthState& auth = container().read(auth_provider::authProvider).state();
    if (auth.lastVerifyResult) {
        name = auth.lastVerifyResult->name;
        phone = auth.lastVerifyResult->phone;
        picture = auth.lastVerifyResult->profilePicture;
    } else {
        SessionStore& store = container().read(auth_token_storage::authTokenStorageProvider);
        auto readingName = store.getUserName();
        // A name or number that is not stored gets a placeholder, so the page shows "-" for a
        // missing number. A missing picture stays none.
        name = (co_await guarded(readingName)).value_or(ps::defaultName);
        auto readingPhone = store.getUserPhone();
        phone = (co_await guarded(readingPhone)).value_or(ps::defaultPhone);
        auto readingPicture = store.getUserProfilePicture();
        picture = co_await guarded(readingPicture);
    }
    // All values were gathered in locals first. From here on nothing suspends, so the page never
    // shows the new name beside the old number.
    shownName_ = name;
    shownPhone_ = phone;
    pictureUrl_ = picture;
    nameField_ = name;
    phoneField_ = phone;
    // The baseline for hasChanges() and resetFields(), and the number that decides which way a
    // save goes.
    loadedName_ = name;
    loadedPhone_ = phone;
    emit userChanged();
    emit fieldsChanged();
    setBusy(false);
}

void ProfileScreenState::resetFields()
{
    nameField_ = loadedName_;
    phoneField_ = loadedPhone_;
    emit fieldsChanged();
}

void ProfileScreenState::save()
{
    // A tap during another action is dropped, not queued.
    if (!busy_)
        launch(onSavePressed());
}

QCoro::Task<> ProfileScreenState::onSavePressed()
{
    const QString name = nameField_.trimmed();
    // Formatted before both checks below, so a number merely typed in another style is not taken
    // for a new one.
    const QString phone = PhoneFormatter::format(phoneField_);
    if (name.isEmpty()) {
        showError(ps::nameEmptyText);
        co_return;
    }
    if (phone.isEmpty()) {
        showError(ps::phoneEmptyText);
        co_return;
    }
    if (phone != loadedPhone_) {
        // The number changes through a one-time code; the name travels with it.
        auto verifying = navigator().push(
            routes::to(VerificationOtpFlowArgs{phone, name, VerificationOtpFlowArgs::phoneUpdate}));
        const QVariant result = co_await guarded(verifying);
        // Leaving the code page without a result gives an invalid QVariant, which reads as false;
        // the typed text then stays in the fields.
        if (result.toBool()) {
            auto reloading = loadUserProfile();
            co_await guarded(reloading);
        }
        co_return;
    }
    auto saving = saveProfileNameOnly();
    co_await guarded(saving);
}

// Saves the name while the number stays as it is. The loaded number is sent, not the field's,
// because a new number has to pass the one-time code.
QCoro::Task<> ProfileScreenState::saveProfileNameOnly()
{
    setBusy(true);
    const QString name = nameField_.trimmed();
    const QString phone = loadedPhone_;
    SessionStore& store = container().read(auth_token_storage::authTokenStorageProvider);
    auto reading = store.getToken();
    const std::optional<QString> token = co_await guarded(reading);
    // The save below is awaited directly and goes on without the page, so the page may be
    // destroyed by the time it returns. No member may be touched before the check that follows.
    QPointer<ProfileScreenState> self(this);
    auto saving = saveNameAndStoreUser(container(), name, phone, token);
    const account_page_reply::Result result = co_await std::move(saving);
    if (!self || !self->mounted())
        co_return;
    // The fields are left alone on failure, so the user can press save again without retyping.
    if (!result.succeeded()) {
        showError(result.message);
        setBusy(false);
        co_return;
    }
    // Picks up what saveNameAndStoreUser() has just put into the session, so the page shows the
    // name as the server returned it.
    auto reloading = loadUserProfile();
    co_await guarded(reloading);
    showSuccess(ps::savedText);
    setBusy(false);
}

void ProfileScreenState::showPhotoOptions()
{
    if (!busy_)
        launch(showPhotoOptionsBottomSheet());
}

QCoro::Task<> ProfileScreenState::showPhotoOptionsBottomSheet()
{
    // pictureUrl() turns a missing picture into an empty string, so both cases hide the delete
    // choice. The answer is checked against the same value again below. A sheet closed without a
    // choice matches neither branch.
    const bool hasPicture = !pictureUrl().isEmpty();
    auto choosing = sheets_->present(ps::photoSheet, {{u"canDelete"_s, hasPicture}});
    const QVariant chosen = co_await guarded(choosing);
    if (chosen.toString() == u"gallery"_s) {
        auto picking = pickAndUploadImage();
        co_await guarded(picking);
    } else if (chosen.toString() == u"delete"_s && hasPicture) {
        auto deleting = deleteProfilePicture();
        co_await guarded(deleting);
    }
}

QCoro::Task<> ProfileScreenState::pickAndUploadImage()
{
    ImagePicker* picker = container().services().find<ImagePicker>();
    // Without an image picker among the services the tap has no effect.
    if (!picker)
        co_return;
    ImagePickOptions options;
    options.maxWidth = 1000;
    options.maxHeight = 1000;
    options.quality = 85;
    auto picking = picker->pickImages(options);
    const QStringList picked = co_await guarded(picking);
    if (picked.isEmpty()) {
        setBusy(false);
        co_return;
    }
    // Set only once a picture is chosen; the page is not marked busy while the picker is open.
    setBusy(true);
    AuthNotifier& auth = container().read(auth_provider::authProvider);
    // Only the first picture is sent, even if the picker returns several.
    auto uploading = auth.uploadProfilePicture(picked.first());
    const bool uploaded = co_await guarded(uploading);
    if (uploaded) {
        auto reloading = loadUserProfile();
        co_await guarded(reloading);
        showSuccess(ps::pictureSavedText);
    } else {
        // The call answers just true or false, so the reason is read from the notifier's state. A
        // missing or empty reason falls back to the fixed text.
        const QString error = auth.state().error.value_or(QString());
        showError(error.isEmpty() ? ps::pictureUploadFailedText : error);
    }
    setBusy(false);
}

QCoro::Task<> ProfileScreenState::deleteProfilePicture()
{
    setBusy(true);
    AuthNotifier& auth = container().read(auth_provider::authProvider);
    auto deleting = auth.deleteProfilePicture();
    const bool deleted = co_await guarded(deleting);
    if (deleted) {
        // Reloading clears the shown picture, which also brings the sheet's delete choice up to
        // date.
        auto reloading = loadUserProfile();
        co_await guarded(reloading);
        showSuccess(ps::pictureDeletedText);
    } else {
        const QString error = auth.state().error.value_or(QString());
        showError(error.isEmpty() ? ps::pictureDeleteFailedText : error);
    }
    setBusy(false);
}

void ProfileScreenState::openChangePassword()
{
    if (!busy_)
        launch(changePassword());
}

QCoro::Task<> ProfileScreenState::changePassword()
{
    // Passes the loaded number, so an unsaved edit in the phone field has no effect on the
    // password change.
    auto changing = navigator().push(Route(ps::changePasswordRoute, {{u"phone"_s, loadedPhone_}}));
    const QVariant result = co_await guarded(changing);
    if (result.toBool()) {
        auto reloading = loadUserProfile();
        co_await guarded(reloading);
    }
}

void ProfileScreenState::deleteAccount()
{
    if (!busy_)
        launch(confirmDeleteAccount());
}

QCoro::Task<> ProfileScreenState::confirmDeleteAccount()
{
    // One dialog state per opening, owned by the page. If the page goes first, the dialog's
    // destructor answers with none.
    auto* dialog = new DeleteAccountDialogState(this);
    emit deleteAccountDialogRequested(dialog);
    // An answer given before this wait begins is not lost, since result() looks at the stored
    // answer first.
    auto answering = dialog->result();
    const std::optional<QString> password = co_await guarded(answering);
    if (!password)
        co_return;

    setBusy(true);
    QPointer<ProfileScreenState> self(this);
    auto deleting = deleteAccountAndSignOut(container(), QPointer<Navigator>(&navigator()), notices(), *password);
    const std::optional<QString> failure = co_await std::move(deleting);
    // After a deletion the page is left busy on purpose of the flow: the session has ended and the
    // login page takes over. The existence check must come before any member is used.
    if (!failure || !self || !self->mounted())
        co_return;
    setBusy(false);
    showError(*failure);
}
