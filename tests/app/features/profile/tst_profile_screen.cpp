// The profile page's state against the fake server: loading the user, the
// change detection and where "Simpan" leads, the name-only save, the picture
// upload through the picker, the two-step account deletion, and the page
// closed while its requests run.
#include "console_capture.h"
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "core/theme/app_theme.h"
#include "core/utils/phone_formatter.h"
#include "features/auth/providers/auth_provider.h"
#include "features/profile/presentation/screens/profile_screen.h"
#include "features/profile/presentation/widgets/delete_account_dialog.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the success envelope with the user at data.user. The name save and the picture upload
// both read this shape; the "200 without user" row sends data without that key to show what
// happens when it is absent.
QJsonObject userReply(const QJsonObject& user)
{
    return QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", QJsonObject{{"user", user}}}};
}

// Builds an error envelope that has only meta. The message key is left out entirely when the text
// is empty, so a reply without a message differs from one with an empty message.
QJsonObject refusal(int status, const QString& message)
{
    QJsonObject meta{{"status", status}};
    if (!message.isEmpty())
        meta.insert("message", message);
    return QJsonObject{{"meta", meta}};
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, and QTest runs that slot
// once per row. The tests build their fixture inside the slot, so a row starts with fresh state.
class ProfileScreenTest : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Declared first so that it is destroyed last: the state is built from the container, the
        // navigator and the notices that live in here.
        SessionFixture fixture;
        std::unique_ptr<ProfileScreenState> state;
        // Filled by the signal connected in the constructor. QPointer turns null when the dialog
        // is destroyed, so QVERIFY(page.dialog) tells a live dialog from one never requested or
        // already gone.
        QPointer<DeleteAccountDialogState> dialog;

        Page()
        {
            state = std::make_unique<ProfileScreenState>(fixture.container(), fixture.platform.navigator,
                                                         fixture.platform.notices);
            // The state is sender and context, so the connection ends with it. The lambda captures
            // this, which means a Page has to stay where it was constructed.
            QObject::connect(state.get(), &ProfileScreenState::deleteAccountDialogRequested, state.get(),
                             [this](DeleteAccountDialogState* opened) { dialog = opened; });
            // Loading runs to its end before the test body starts, so the tests begin from "Budi"
            // and "62812" with the page idle. It sends nothing to the server, which is why later
            // checks can demand an empty request list.
            runTask(state->loadUserProfile());
        }
        FakeApiServer& server() { return fixture.server; }
        QStringList notices() const { return fixture.platform.notices.texts(); }
        RecordingNavigator& navigator() { return fixture.platform.navigator; }
    };

private slots:
    void opensWithTheStoredUser()
    {
        Page page;
        QVERIFY(!page.state->busy());
        QCOMPARE(page.state->shownName(), QStringLiteral("Budi"));
        QCOMPARE(page.state->shownPhone(), QStringLiteral("62812"));
        QCOMPARE(page.state->nameField(), QStringLiteral("Budi"));
        QCOMPARE(page.state->initials(), QStringLiteral("B"));
        QVERIFY(!page.state->hasChanges());
    }

    // Builds the state by hand instead of through Page, because Page loads at once and this case
    // needs a store holding a token but no user, and also checks the state before loading.
    void restoredSessionWithoutUserCannotSave()
    {
        SessionFixture fixture;
        runTask(fixture.store().clearToken());
        runTask(fixture.store().saveToken(SessionFixture::token));
        ProfileScreenState state(fixture.container(), fixture.platform.navigator, fixture.platform.notices);
        // The page is busy from construction until loadUserProfile has finished, even though no
        // request is under way yet.
        QVERIFY(state.busy());
        runTask(state.loadUserProfile());
        QCOMPARE(state.shownName(), QStringLiteral("Pengguna Tavelin"));
        QCOMPARE(state.shownPhone(), QStringLiteral("-"));
        QCOMPARE(state.initials(), QStringLiteral("PT"));
        // Nothing was typed, yet the page counts as changed, so this flag does not hold the save
        // back. The check for an empty number does, and it runs before any request is sent.
        QVERIFY(state.hasChanges());
        runTask(state.onSavePressed());
        QCOMPARE(fixture.platform.notices.texts(), QStringList{"Nomor WhatsApp tidak boleh kosong."});
        QVERIFY(fixture.server.requestsTo("/api/v1/user/profile").isEmpty());
    }

    // The outcome column is either one of two markers, "name save" and "number flow", or the
    // literal notice expected from validation. It is independent of the changed column: the first
    // three rows are unchanged, yet pressing save still sends the name.
    void changesAndWhereSaveLeads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("as loaded") << "Budi" << "62812" << false << "name save";
        QTest::newRow("name with spaces around") << "  Budi  " << "62812" << false << "name save";
        // Numbers are compared after formatting: the space is dropped and the leading 0 becomes
        // 62, so "0 812" turns into "62812", the loaded number, and nothing has changed.
        QTest::newRow("number with a leading 0 and spaces") << "Budi" << "0 812" << false << "name save";
        QTest::newRow("new name") << "Budi Santoso" << "62812" << true << "name save";
        QTest::newRow("new name, number typed with 0") << "Budi S" << "0812" << true << "name save";
        QTest::newRow("new number") << "Budi" << "0813 999" << true << "number flow";
        // The name differs as well, but a new number decides the path: both values go to the
        // number flow and no separate name save is sent.
        QTest::newRow("both") << "Budi S" << "+62 813" << true << "number flow";
        QTest::newRow("empty name") << "   " << "62812" << true << "Nama lengkap tidak boleh kosong.";
        // A dash holds no digits, so it counts as an empty number. It is also what the page
        // displays when no number is stored.
        QTest::newRow("empty number") << "Budi" << "-" << true << "Nomor WhatsApp tidak boleh kosong.";
    }
    void changesAndWhereSaveLeads()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, changed);
        QFETCH(QString, outcome);
        Page page;
        // Registered for all rows, including those that must not use it. Where no request is
        // expected, its absence is then the page's own decision and not the result of an
        // unanswered route.
        page.server().onJson("PUT", "/api/v1/user/profile", 200,
                             userReply(QJsonObject{{"name", "Budi"}, {"phone", "62812"}}));
        page.state->setNameField(name);
        page.state->setPhoneField(phone);
        QCOMPARE(page.state->hasChanges(), changed);
        // Started without waiting for the end, because in the number flow the save stays suspended
        // until the pushed route is popped. Running it to completion here would block before the
        // test could pop.
        auto saving = startTask(page.state->onSavePressed());
        if (outcome == "number flow") {
            QTRY_COMPARE(page.navigator().operations.size(), 1);
            const Route pushed = page.navigator().operations.first().route;
            QCOMPARE(pushed.name, QStringLiteral("VerificationOtpFlowScreen"));
            // The flow receives the formatted number and the trimmed name, not the text as typed.
            // For "+62 813" and "Budi S" the name arrives unchanged, while the number goes through
            // PhoneFormatter.
            QCOMPARE(pushed.arguments.value("phone").toString(), PhoneFormatter::format(phone));
            QCOMPARE(pushed.arguments.value("name").toString(), name.trimmed());
            QCOMPARE(pushed.arguments.value("mode").toString(), QStringLiteral("phoneUpdate"));
            // Pops the flow with the result false, which lets the suspended save finish. No
            // profile request may follow, so the new name is not saved on its own when the number
            // flow ends this way.
            page.navigator().pop(false);
            QTRY_VERIFY(saving->done);
            QVERIFY(page.server().requestsTo("/api/v1/user/profile").isEmpty());
            return;
        }
        QTRY_VERIFY(saving->done);
        if (outcome == "name save") {
            QCOMPARE(page.server().requestsTo("/api/v1/user/profile").size(), 1);
            QCOMPARE(page.notices(), QStringList{"Profil berhasil diperbarui."});
        } else {
            QCOMPARE(page.notices(), QStringList{outcome});
            // Looks at the whole request list, not just the profile path: a validation failure
            // must stop the save before anything reaches the server.
            QVERIFY(page.server().requests().isEmpty());
        }
        QVERIFY(page.navigator().operations.isEmpty());
    }

    // Changes both fields so that the reset has two values to restore. hasChanges turning false
    // covers the pair, and the phone is compared directly because it must return as the loaded
    // "62812", not as the formatted form of "0899".
    void resetPutsTheLoadedValuesBack()
    {
        Page page;
        page.state->setNameField("Ani");
        page.state->setPhoneField("0899");
        QVERIFY(page.state->hasChanges());
        page.state->resetFields();
        QVERIFY(!page.state->hasChanges());
        QCOMPARE(page.state->phoneField(), QStringLiteral("62812"));
    }

    // Calls the name save directly, without the choice between the two paths made by
    // onSavePressed, to pin the request body and what is stored from the reply.
    void nameSaveSendsTheLoadedPhoneAndStoresTheUser()
    {
        Page page;
        page.server().onJson("PUT", "/api/v1/user/profile", 200,
                             userReply(QJsonObject{{"name", "Budi Santoso"}, {"phone", "62812"}}));
        page.state->setNameField("  Budi Santoso ");
        // Typed in local form on purpose: the body below must carry the loaded "62812", not the
        // field's text "0812".
        page.state->setPhoneField("0812");
        runTask(page.state->saveProfileNameOnly());
        const auto requests = page.server().requestsTo("/api/v1/user/profile");
        QCOMPARE(requests.size(), 1);
        // The request names the field phone_number while the reply calls it phone. The extra
        // parentheses are needed because the preprocessor would otherwise split the macro's
        // arguments at the comma between the braces.
        QCOMPARE(requests.first().json().toObject(),
                 (QJsonObject{{"name", "Budi Santoso"}, {"phone_number", "62812"}}));
        QCOMPARE(requests.first().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(runTask(page.fixture.store().getUserName()), std::optional<QString>("Budi Santoso"));
        // No role in the reply: stored as "member".
        QCOMPARE(runTask(page.fixture.store().getUserRole()), std::optional<QString>("member"));
        QCOMPARE(page.state->shownName(), QStringLiteral("Budi Santoso"));
        // The saved name becomes the new basis for comparison. Without that the page would go on
        // reporting a change against "Budi" after a successful save.
        QVERIFY(!page.state->hasChanges());
        QVERIFY(!page.state->busy());
        QCOMPARE(page.notices(), QStringList{"Profil berhasil diperbarui."});
        QCOMPARE(page.fixture.platform.notices.shown.front().backgroundColor,
                 std::optional<QColor>(app_theme::successColor(AppTheme::light())));
    }

    // The rows separate three sources of text: a message inside meta is shown as it is, a refusal
    // without one gets the general text, and a 200 that lacks the user is reported as an invalid
    // server response.
    void nameSaveFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("422 with message") << 422 << refusal(422, "Nama terlalu panjang.") << "Nama terlalu panjang.";
        // The message sits at the top level here, outside meta, so it is not shown. The body of
        // the test also checks that this 401 does not clear the session.
        QTest::newRow("401 like any other") << 401 << QJsonObject{{"message", "Unauthenticated."}}
                                            << "Gagal memperbarui profil.";
        QTest::newRow("200 without user") << 200 << QJsonObject{{"data", QJsonObject{}}}
                                          << "Kesalahan jaringan: Respons server tidak valid.";
    }
    void nameSaveFailures()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, expected);
        Page page;
        page.server().onJson("PUT", "/api/v1/user/profile", status, body);
        page.state->setNameField("Budi Baru");
        runTask(page.state->saveProfileNameOnly());
        QCOMPARE(page.notices(), QStringList{expected});
        QVERIFY(!page.state->busy());
        // The typed name survives the failure and still counts as a change, so the user can press
        // save again without retyping.
        QCOMPARE(page.state->nameField(), QStringLiteral("Budi Baru"));
        QVERIFY(page.state->hasChanges());
        QVERIFY(!page.fixture.sessionCleared());
    }

    // Unlike the 422 row, a 503 does not show the server's message alone: the notice starts with
    // the network prefix even though a reply did arrive.
    void nameSaveOnServerErrorIsANetworkFailure()
    {
        Page page;
        page.server().onJson("PUT", "/api/v1/user/profile", 503, refusal(503, "Sedang perawatan"));
        page.state->setNameField("Budi Baru");
        runTask(page.state->saveProfileNameOnly());
        QCOMPARE(page.notices().size(), 1);
        // Only the prefix is pinned, since the rest of the text is not part of what this test
        // settles. The full notice is printed if the check fails.
        QVERIFY2(page.notices().first().startsWith("Kesalahan jaringan: "), qPrintable(page.notices().first()));
    }

    void pickedPictureIsUploadedAsItsPart()
    {
        Page page;
        QTemporaryDir dir;
        // Larger than the 1000 limit in both directions, and saved below as a PNG, so that size
        // limit and format both matter for this source.
        QImage picture(2400, 1200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString source = dir.filePath("foto.png");
        QVERIFY(picture.save(source));
        page.fixture.platform.imagePicker->folder = dir.path();
        // One answer per call, in order: the first pick returns the file, the second returns an
        // empty list, which stands for a cancelled picker.
        page.fixture.platform.imagePicker->answers = {{source}, {}};
        page.server().onJson("POST", "/api/v1/user/profile-picture", 200,
                             userReply(QJsonObject{{"name", "Budi"}, {"phone", "62812"}, {"role", "member"},
                                                   {"profile_picture", "http://127.0.0.1/p/budi.jpg"}}));
        runTask(page.state->pickAndUploadImage());
        // The page hands its limits to the picker: at most 1000 by 1000, quality 85, one picture.
        // The test checks the options asked for, not the dimensions of the uploaded image.
        const ImagePickOptions asked = page.fixture.platform.imagePicker->requests.first();
        QCOMPARE(asked.maxWidth, std::optional<int>(1000));
        QCOMPARE(asked.maxHeight, std::optional<int>(1000));
        QCOMPARE(asked.quality, 85);
        QVERIFY(!asked.multiple);
        const auto uploads = page.server().requestsTo("/api/v1/user/profile-picture");
        QCOMPARE(uploads.size(), 1);
        // The multipart part has to be called profile_picture. The raw body is searched, because
        // it is not JSON like the other requests.
        QVERIFY(uploads.first().body.contains("name=\"profile_picture\""));
        // 0xFF 0xD8 is the marker that begins a JPEG. The source file is a PNG, so finding it
        // points to a conversion before the upload.
        QVERIFY(uploads.first().body.contains("\xFF\xD8"));  // a JPEG
        QCOMPARE(page.notices(), QStringList{"Foto profil berhasil diperbarui."});
        QVERIFY(!page.state->busy());

        // Cancelled: nothing is sent, nothing is shown.
        runTask(page.state->pickAndUploadImage());
        QCOMPARE(page.server().requestsTo("/api/v1/user/profile-picture").size(), 1);
        QCOMPARE(page.notices().size(), 1);
    }

    // The stored user has no picture, so the sheet is opened with canDelete false. Dismissing it
    // ends the waiting task without a request.
    void photoSheetOffersRemovalOnlyWithAPicture()
    {
        Page page;
        // The task stays suspended while the sheet is open, so it is started here and awaited only
        // after the dismissal.
        auto choosing = startTask(page.state->showPhotoOptionsBottomSheet());
        QVERIFY(page.state->sheets()->isOpen());
        QCOMPARE(page.state->sheets()->arguments().value("canDelete").toBool(), false);
        page.state->sheets()->dismiss();
        QTRY_VERIFY(choosing->done);
        QVERIFY(page.server().requests().isEmpty());
    }

    // Spaces around the word and letter case are ignored, so "  HaPuS " passes. Spaces inside are
    // kept, so "HA PUS" fails, as does any extra character.
    void confirmationWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("exact") << "HAPUS" << true;
        QTest::newRow("lower case") << "hapus" << true;
        QTest::newRow("mixed with spaces around") << "  HaPuS " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one more character") << "HAPUSS" << false;
        QTest::newRow("a space inside") << "HA PUS" << false;
    }
    void confirmationWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        // The rule is checked twice: by itself, and through a dialog, where proceed must stay on
        // the word step when the word is wrong.
        QCOMPARE(DeleteAccountDialogState::wordOk(typed), ok);
        DeleteAccountDialogState dialog;
        dialog.setConfirmation(typed);
        dialog.proceed();
        QCOMPARE(dialog.passwordStep(), ok);
    }

    void deletionCancelledAtEitherStepChangesNothing_data()
    {
        QTest::addColumn<bool>("atPassword");
        QTest::newRow("at the word") << false;
        QTest::newRow("at the password") << true;
    }
    // Both rows cancel the same dialog, one before the word is accepted and one with a password
    // already typed. Neither may leave a request, a notice or a cleared session behind.
    void deletionCancelledAtEitherStepChangesNothing()
    {
        QFETCH(bool, atPassword);
        Page page;
        auto deleting = startTask(page.state->confirmDeleteAccount());
        // Checked without waiting: the dialog must be requested before the started task first
        // suspends. The steps that follow use this pointer directly.
        QVERIFY(page.dialog);
        if (atPassword) {
            page.dialog->setConfirmation("hapus");
            page.dialog->proceed();
            page.dialog->setPassword("rahasia");
        }
        page.dialog->cancel();
        QTRY_VERIFY(deleting->done);
        QVERIFY(!page.state->busy());
        QVERIFY(page.server().requests().isEmpty());
        QVERIFY(page.notices().isEmpty());
        QVERIFY(!page.fixture.sessionCleared());
    }

    // Follows a successful deletion through its whole chain: the delete request, the two logout
    // calls, the cleared session, the notice, and the login as the only route left.
    void deletionSignsOutAndLeavesOnlyTheLogin()
    {
        Page page;
        page.server().onJson("DELETE", "/api/v1/user/account", 200, QJsonObject{{"meta", QJsonObject{{"status", 200}}}});
        // Counts the signal instead of noting that it came, since sign-out involves several steps
        // and must still announce the end of the session exactly once.
        int ended = 0;
        connect(&page.fixture.sessions(), &SessionManager::sessionEnded, this, [&ended] { ++ended; });
        // Puts the profile route on the stack so that a depth of 1 at the end proves it was
        // removed. The log is then cleared so that kinds() holds only what the deletion itself
        // did.
        page.navigator().push(Route(routes::profile));
        page.navigator().operations.clear();
        auto deleting = startTask(page.state->confirmDeleteAccount());
        page.dialog->setConfirmation("HAPUS");
        page.dialog->proceed();
        QVERIFY(page.dialog->passwordStep());
        QVERIFY(!page.dialog->passwordOk());
        // A single space is a valid password: only the empty field is refused just above. It must
        // also reach the server untrimmed, which the request body below confirms.
        page.dialog->setPassword(" ");
        page.dialog->submit();
        QTRY_VERIFY(deleting->done);

        const auto deletions = page.server().requestsTo("/api/v1/user/account");
        QCOMPARE(deletions.size(), 1);
        QCOMPARE(deletions.first().json().toObject(), (QJsonObject{{"confirmation", "HAPUS"}, {"password", " "}}));
        QCOMPARE(deletions.first().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        // Signing out after the deletion still reports to both logout endpoints, each exactly
        // once.
        QCOMPARE(page.server().countOf("POST", "/api/v1/devices/logout"), 1);
        QCOMPARE(page.server().countOf("POST", "/api/v1/auth/logout"), 1);
        QVERIFY(page.fixture.sessionCleared());
        QCOMPARE(ended, 1);
        QCOMPARE(page.notices(), QStringList{"Akun Anda telah dihapus."});
        QCOMPARE(page.navigator().kinds(), QStringList{"replaceAll"});
        QCOMPARE(page.navigator().depth(), 1);
        QCOMPARE(page.navigator().currentRoute().name, routes::login);
    }

    // Status 0 is a marker for an unreachable server, not an HTTP status. For the other rows the
    // reply carries "Password salah", but the general text is expected, so the deletion does not
    // show the server's message.
    void deletionFailureKeepsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << 403 << "Gagal menghapus akun.";
        // Success is narrower than the 2xx range here: a 201 must keep the session and show the
        // failure notice.
        QTest::newRow("201 is not a success") << 201 << "Gagal menghapus akun.";
        QTest::newRow("connection refused") << 0 << "Tidak dapat terhubung ke server. Periksa koneksi internet.";
    }
    void deletionFailureKeepsTheSession()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        Page page;
        // Redirected only after Page has loaded, so just the deletion meets the refused
        // connection. Port 1 on the local machine is expected to have no listener.
        if (status == 0)
            SessionFixture::useApi(QStringLiteral("http://127.0.0.1:1/api/v1"));
        else
            page.server().onJson("DELETE", "/api/v1/user/account", status, refusal(status, "Password salah"));
        auto deleting = startTask(page.state->confirmDeleteAccount());
        page.dialog->setConfirmation("HAPUS");
        page.dialog->proceed();
        page.dialog->setPassword("salah");
        page.dialog->submit();
        // Waits up to 20 seconds instead of the 5 that QTRY_VERIFY allows, which leaves room for
        // the row with the refused connection.
        QTRY_VERIFY_WITH_TIMEOUT(deleting->done, 20000);
        QCOMPARE(page.notices(), QStringList{expected});
        QCOMPARE(page.fixture.platform.notices.shown.front().backgroundColor,
                 std::optional<QColor>(AppTheme::light().scheme.error));
        QVERIFY(!page.state->busy());
        // The account still exists after a failure, so the user must stay signed in: session kept,
        // no logout call, no navigation.
        QVERIFY(!page.fixture.sessionCleared());
        QCOMPARE(page.server().countOf("POST", "/api/v1/devices/logout"), 0);
        QVERIFY(page.navigator().operations.isEmpty());
    }

    // The dialog still opens and takes the password without a token, and only then does the
    // deletion fail. It ends with the general failure notice and leaves local data alone.
    void deletionWithoutTokenSendsNothingAndClearsNothing()
    {
        Page page;
        runTask(page.fixture.store().clearToken());
        // Writes the user back after the token is gone, so that the last checks have a stored name
        // that a mistaken sign-out would remove.
        runTask(page.fixture.store().saveUser("Budi", "62812", std::nullopt, "member"));
        auto deleting = startTask(page.state->confirmDeleteAccount());
        page.dialog->setConfirmation("HAPUS");
        page.dialog->proceed();
        page.dialog->setPassword("rahasia");
        page.dialog->submit();
        QTRY_VERIFY(deleting->done);
        QVERIFY(page.server().requests().isEmpty());
        QCOMPARE(page.notices(), QStringList{"Gagal menghapus akun."});
        QVERIFY(!page.state->busy());
        QVERIFY(page.fixture.platform.secureStore->entries.contains(AuthTokenStorage::userNameKey));
        QVERIFY(page.navigator().operations.isEmpty());
    }

    // The page is left (unmounted) or its state is gone altogether.
    static void closeWays()
    {
        // Shared by both close tests. In the first row the state object outlives its disposal; in
        // the second it no longer exists when the reply arrives.
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("page left") << false;
        QTest::newRow("state destroyed") << true;
    }
    static void close(Page& page, bool destroyed)
    {
        // Disposal comes first in both cases, so destruction happens to a state that has already
        // been unmounted.
        page.state->dispose();
        if (destroyed)
            page.state.reset();
    }

    void closedWhileSavingStillStoresTheUser_data() { closeWays(); }
    void closedWhileSavingStillStoresTheUser()
    {
        QFETCH(bool, destroyed);
        Page page;
        // The server holds the reply back until releaseWithheld. This places the closing reliably
        // between request and answer, which a delay could not guarantee.
        page.server().on("PUT", "/api/v1/user/profile", [](const RecordedRequest&) {
            return FakeResponse::withheld(
                FakeResponse::json(200, userReply(QJsonObject{{"name", "Budi Baru"}, {"phone", "62812"}})));
        });
        ConsoleCapture console;
        page.state->setNameField("Budi Baru");
        // Gives the test no task to wait on, so completion is observed through the secure store
        // further down.
        page.state->save();
        // Makes sure the request has reached the server before the page closes; otherwise the test
        // might close it before anything was sent.
        QTRY_COMPARE(page.server().withheldCount(), 1);
        close(page, destroyed);
        page.server().releaseWithheld();
        QTRY_COMPARE(page.fixture.platform.secureStore->entries.value(AuthTokenStorage::userNameKey),
                     QStringLiteral("Budi Baru"));
        // The checks below expect that nothing happens, so a late notice, navigation or console
        // line needs time to show up first. The short wait and the flush give it that chance.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(page.notices().isEmpty());
        QVERIFY(page.navigator().operations.isEmpty());
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    void closedWhileDeletingStillEndsTheSession_data() { closeWays(); }
    void closedWhileDeletingStillEndsTheSession()
    {
        QFETCH(bool, destroyed);
        Page page;
        page.server().on("DELETE", "/api/v1/user/account", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"meta", QJsonObject{{"status", 200}}}}));
        });
        ConsoleCapture console;
        // Like save() in the test above, this is started without a handle, so progress is followed
        // through the dialog, the server and the session.
        page.state->deleteAccount();
        QVERIFY(page.dialog);
        page.dialog->setConfirmation("HAPUS");
        page.dialog->proceed();
        page.dialog->setPassword("rahasia");
        page.dialog->submit();
        QTRY_COMPARE(page.server().withheldCount(), 1);
        close(page, destroyed);
        page.server().releaseWithheld();
        QTRY_VERIFY(page.fixture.sessionCleared());
        // The account is gone on the server, so the sign-out must complete without the page: the
        // stack is replaced by the login, and the notice below still appears. The name save, by
        // contrast, stays silent once its page is closed.
        QTRY_COMPARE(page.navigator().kinds(), QStringList{"replaceAll"});
        QCOMPARE(page.navigator().currentRoute().name, routes::login);
        QCOMPARE(page.server().countOf("POST", "/api/v1/devices/logout"), 1);
        QCOMPARE(page.server().countOf("POST", "/api/v1/auth/logout"), 1);
        QCOMPARE(page.notices(), QStringList{"Akun Anda telah dihapus."});
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    // Two conditions must hold together: a body of at least 1000 and a wide window. The pair 1000
    // and 999 on the same window pins the first limit exactly; the rows only place the window
    // limit between 599 and 1300.
    void twoColumnsFromABodyOf1000OnAWideWindow_data()
    {
        QTest::addColumn<double>("body");
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("two");
        QTest::newRow("body 1000 on 1300") << 1000.0 << 1300.0 << true;
        QTest::newRow("body 999 on 1300") << 999.0 << 1300.0 << false;
        QTest::newRow("body 1020 beside a sidebar, window 1300") << 1020.0 << 1300.0 << true;
        QTest::newRow("window 1300 but body 820 beside the sidebar") << 820.0 << 1300.0 << false;
        // The body alone would qualify here, so this row isolates the window condition. In the 900
        // row the body of 828 is already too narrow by itself.
        QTest::newRow("compact window") << 1000.0 << 599.0 << false;
        QTest::newRow("900 window") << 828.0 << 900.0 << false;
    }
    void twoColumnsFromABodyOf1000OnAWideWindow()
    {
        QFETCH(double, body);
        QFETCH(double, window);
        QFETCH(bool, two);
        QCOMPARE(profile_screen::twoColumns(body, window), two);
    }
};

QTEST_MAIN(ProfileScreenTest)
#include "tst_profile_screen.moc"
