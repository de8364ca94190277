// The join-code pages, the invitation page and the create-group sheet in the
// root view, in a real window, against the fake server: each case at 900 and
// 1300 wide in both themes shows its parts, with no QML warning and no
// console line. With TAVELIN_SHOT_DIR set it saves a screenshot per case.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "features/group/presentation/join/invitation_detail_blank_screen.h"
#include "features/group/presentation/join/join_group_screen.h"
#include "features/group/presentation/screens/group_list_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using qml_items::findByText;

namespace {

// Builds the reply to a join-code lookup. The code and group stay the same from case to case; only
// `status` and `message` vary, and a null `message` is sent as JSON null rather than left out.
QJsonObject preview(const QJsonValue& status, const QJsonValue& message)
{
    QJsonObject data{{"code", "ABCD1234"}, {"group_id", 103}, {"group_name", "Keluarga Berkat"},
                     {"description", "Membaca Injil bersama keluarga setiap malam."}, {"inviter_name", "Budi Admin"},
                     {"status_message", message}};
    // Undefined leaves the key out altogether, which is not the same as sending null. The
    // detail-missing case uses this and expects the same text as an "invalid" status.
    if (!status.isUndefined())
        data.insert("status", status);
    return {{"data", data}};
}

// `used` moves three fields together: true gives "used", a count of 1 and a name; false gives
// "active", a count of 3 and a null name. The 3 is the number the "Sudah dipakai 3 orang." check
// looks for.
QJsonObject codeInfo(bool singleUse, bool used)
{
    return {{"data", QJsonObject{{"display_code", "ABCD-1234"}, {"qr_value", "tvl://join/ABCD1234"},
                                 {"share_url", "https://tavelin.app/j/ABCD-1234"}, {"status", used ? "used" : "active"},
                                 {"single_use", singleUse}, {"uses_count", used ? 1 : 3},
                                 {"used_by_name", used ? QJsonValue("Sari Wulandari") : QJsonValue(QJsonValue::Null)}}}};
}

} // namespace

// The cases share one server, app and window, so whatever a case sets is still there for the next
// one. Each case therefore registers its own replies, clears the recorder and sets theme, size and
// route before it checks anything.
class JoinCodePagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsEachCase_data();
    void showsEachCase();
    void typingACodeAndPressingEnterOpensIt();

private:
    // One signed-in app in one window for every case.
    std::unique_ptr<SessionFixture> session;
    // Built on the services of `session`, so it has to be destroyed before it.
    std::unique_ptr<AppRoot> app;
    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<RootViewWindow> win;
};

void JoinCodePagesTest::initTestCase()
{
    // Qt Quick Controls takes its style before the first QML that imports the controls is loaded,
    // so this stands ahead of the window.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    session = std::make_unique<SessionFixture>();
    // The user is stored before AppRoot is built on the same session, so the app finds somebody
    // signed in when it starts.
    runTask(session->store().saveUser(u"Budi"_s, u"62812"_s, std::nullopt, u"admin"_s));
    app = std::make_unique<AppRoot>(session->platform.services);
    recorder = std::make_unique<MessageRecorder>();
    win = std::make_unique<RootViewWindow>();
    // When this fails Qt Test runs none of the cases, so they can use `win` and `app` without null
    // checks.
    QVERIFY2(win->open(*app, QSize(900, 800)), qPrintable(win->error));
}

void JoinCodePagesTest::cleanupTestCase()
{
    // The window goes before the app it shows, and the app before the session whose services it
    // holds. Qt Test calls this even after a failed initTestCase; a pointer that was not set yet
    // is null, and reset() accepts that.
    win.reset();
    app.reset();
    session.reset();
    recorder.reset();
}

// Fourteen cases by two widths by two themes give 56 rows, with names such as
// "share-used-1300-dark".
void JoinCodePagesTest::showsEachCase_data()
{
    QTest::addColumn<QString>("kase");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // The start of each name picks both the route and the checks. A new name needs a start that
    // both chains in showsEachCase know: an unknown one would open the join-code detail page but
    // be checked as the create-group sheet.
    const QStringList cases{u"detail-valid"_s,   u"detail-closed"_s,     u"detail-member"_s,    u"detail-invalid"_s,
                            u"detail-missing"_s, u"detail-error"_s,      u"share-unused"_s,     u"share-used"_s,
                            u"join-choice"_s,    u"join-scanner"_s,      u"invitation"_s,       u"invitation-dialog"_s,
                            u"create-sheet"_s,   u"create-picker"_s};
    for (const QString& kase : cases) {
        for (const int width : {900, 1300}) {
            for (const bool dark : {false, true})
                QTest::addRow("%s-%d-%s", qPrintable(kase), width, dark ? "dark" : "light") << kase << width << dark;
        }
    }
}

// Runs one row: replies first, then theme and size, then the route, then the checks that belong to
// the case, and last the frame and the collected messages.
void JoinCodePagesTest::showsEachCase()
{
    QFETCH(QString, kase);
    QFETCH(int, width);
    QFETCH(bool, dark);

    auto& server = session->server;
    const QJsonValue none(QJsonValue::Null);
    // The valid reply is registered in each row and then overridden for the cases that need
    // another. Without it a row could still get the reply an earlier row left on the shared
    // server.
    server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview("valid", none));
    if (kase == u"detail-closed")
        server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview("closed", "Grup ini sedang tidak menerima anggota baru."));
    if (kase == u"detail-member")
        server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview("already_member", "Anda sudah menjadi anggota grup ini."));
    if (kase == u"detail-invalid")
        server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview("invalid", none));
    if (kase == u"detail-missing")
        server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview(QJsonValue(QJsonValue::Undefined), none));
    if (kase == u"detail-error")
        server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 404,
                      QJsonObject{{"meta", QJsonObject{{"message", "Kode gabung tidak ditemukan."}}}});
    // Both flags follow the same test, so share-used is a single-use code that is spent, while
    // share-unused is a code for several people that already counts three uses.
    server.onJson("GET", u"/api/v1/groups/7/join-code"_s, 200, codeInfo(kase == u"share-used", kase == u"share-used"));
    server.onJson("GET", u"/api/v1/groups"_s, 200, QJsonObject{{"data", QJsonArray{}}});
    server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 2}});
    server.onJson("GET", u"/api/v1/system-parameters"_s, 200, QJsonObject{{"data", QJsonObject{{"group_start_min_days", 1}}}});

    // The capture is local and starts empty in each row; the recorder lives as long as the class,
    // so its messages are cleared by hand.
    ConsoleCapture console;
    recorder->messages.clear();
    win->setDark(dark);
    win->resize(QSize(width, 800));
    QQuickItem* content = win->window.contentItem();

    // The detail route is the default and serves all the "detail" cases. The group id "7" of the
    // share route matches the /groups/7/join-code reply above.
    Route route = routes::to(JoinCodeDetailArgs{u"ABCD1234"_s});
    if (kase.startsWith(u"share"))
        route = routes::to(JoinCodeShareArgs{u"7"_s, u"Grup Baca Pagi"_s});
    else if (kase.startsWith(u"join"))
        route = routes::to(JoinGroupArgs{});
    else if (kase.startsWith(u"invitation"))
        route = routes::to(InvitationDetailBlankArgs{u"3"_s, u"7"_s, u"Budi Admin"_s, u"Grup Baca Pagi"_s,
                                                     u"Membaca Injil bersama setiap pagi sebelum bekerja."_s});
    else if (kase.startsWith(u"create"))
        route = routes::to(GroupListArgs{});
    // Replaces the routes instead of adding one: the checks below search the whole window, also
    // for texts that must be absent, and a page left from an earlier row could upset them.
    app->navigator()->replaceAll(route);
    auto* view = win->stackView();
    QVERIFY(view);
    // The current item is read only after the view has settled, so that `state` belongs to the new
    // page.
    QTRY_VERIFY(!view->busy());
    QVERIFY2(view->currentItem(), qPrintable(console.lines.join('\n') + recorder->joined()));
    // The page hands out its state object as a property. Most cases drive it by property and
    // method name, without its C++ type.
    QObject* state = view->currentItem()->property("screenState").value<QObject*>();
    QVERIFY(state);

    if (kase.startsWith(u"detail")) {
        // The texts depend on the reply, so the checks wait for the load to end; they look once
        // and do not retry.
        QTRY_VERIFY(!state->property("loading").toBool());
        const bool error = kase == u"detail-error";
        // Each comparison checks presence and absence alike. For detail-closed, "Terima" must be
        // missing while "Lihat Grup" is there; the group name is expected for each status, even an
        // invalid one, and is missing only on the error.
        QCOMPARE(findByText(content, u"Kode gabung tidak ditemukan."_s) != nullptr, error);
        QCOMPARE(findByText(content, u"Keluarga Berkat"_s) != nullptr, !error);
        QCOMPARE(findByText(content, u"Terima"_s) != nullptr, kase == u"detail-valid");
        QCOMPARE(findByText(content, u"Lihat Grup"_s) != nullptr, kase == u"detail-valid" || kase == u"detail-closed");
        QCOMPARE(findByText(content, u"Buka Grup"_s) != nullptr, kase == u"detail-member");
        QCOMPARE(findByText(content, u"Kode ini tidak bisa digunakan."_s) != nullptr,
                 kase == u"detail-invalid" || kase == u"detail-missing");
    } else if (kase.startsWith(u"share")) {
        QTRY_VERIFY(!state->property("loading").toBool());
        QVERIFY(findByText(content, u"ABCD-1234"_s));
        QVERIFY(findByText(content, u"Bagikan"_s));
        QCOMPARE(findByText(content, u"Sudah dipakai 3 orang."_s) != nullptr, kase == u"share-unused");
    } else if (kase.startsWith(u"join")) {
        QVERIFY(findByText(content, u"Scan QR"_s));
        if (kase == u"join-scanner") {
            // The call goes by name and its result is not read; the wait on the next line is what
            // shows that the scanner opened.
            QMetaObject::invokeMethod(state, "startScan");
            QTRY_VERIFY(findByText(content, u"Masukkan kode saja"_s));
            QVERIFY(findByText(content, u"Arahkan kamera ke QR undangan grup"_s));
        } else {
            // Fills the field for the frame only. What a typed code leads to is checked in
            // typingACodeAndPressingEnterOpensIt.
            state->setProperty("code", u"abcd-1234"_s);
        }
    } else if (kase.startsWith(u"invitation")) {
        QVERIFY(findByText(content, u"Budi Admin"_s));
        QVERIFY(findByText(content, u"Terima"_s));
        if (kase == u"invitation-dialog") {
            QMetaObject::invokeMethod(state, "showRejectionDialog");
            // The reason is set once the dialog is up, so the frame shows it filled in.
            QTRY_VERIFY(findByText(content, u"Kirim & Tolak"_s));
            state->setProperty("reason", u"Sudah ikut grup lain."_s);
        }
    } else {
        // This branch needs the real type, because it calls the state's C++ methods directly.
        auto* list = qobject_cast<GroupListScreenState*>(state);
        QVERIFY(list);
        // The sheet is opened after the list has loaded, so a late list reply cannot change the
        // page during the checks.
        QTRY_VERIFY(!list->isLoading());
        list->openCreateGroup();
        QTRY_VERIFY(findByText(content, u"Buat Grup TVL Baru"_s));
        QTRY_VERIFY(findByText(content, u"Pilih tanggal (wajib)"_s));
        list->setNewGroupName(u"Pemuda Sion"_s);
        if (kase == u"create-picker") {
            list->newGroupStart()->open();
            QTRY_VERIFY(list->newGroupStart()->picker());
        }
    }

    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    // Leaves time for late warnings to arrive before the final checks; a run that saves pictures
    // waits longer so that movement can end first.
    QTest::qWait(dir.isEmpty() ? 50 : 500);
    // Grabbed in each row, saved or not, so a window that cannot be rendered fails the test.
    const QImage frame = win->window.grabWindow();
    QVERIFY(!frame.isNull());
    // The row name becomes the file name, as in "join-choice-900-light.png". The folder must exist
    // already, since nothing here creates it.
    if (!dir.isEmpty())
        frame.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    // Checked last, so that messages from the wait and the grab count too.
    QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
    QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
}

// Keyboard alone: the code field has the focus when the page opens, takes the
// typed code and opens it on Enter, the same as "Lanjutkan".
void JoinCodePagesTest::typingACodeAndPressingEnterOpensIt()
{
    // Registers its own reply, so the test also works when it is run alone.
    session->server.onJson("GET", u"/api/v1/join-codes/ABCD1234"_s, 200, preview("valid", QJsonValue(QJsonValue::Null)));
    ConsoleCapture console;
    recorder->messages.clear();
    win->setDark(false);
    win->resize(QSize(900, 800));
    app->navigator()->replaceAll(routes::to(JoinGroupArgs{}));
    auto* view = win->stackView();
    QVERIFY(view);
    QTRY_VERIFY(!view->busy());
    auto* field = view->currentItem()->findChild<QQuickItem*>(u"codeField"_s);
    QVERIFY(field);
    win->rootItem->setFocus(true);  // as the app window's content item has it
    // Activation arrives asynchronously, and an item has active focus only in an active window;
    // hence the retrying check that follows.
    win->window.requestActivate();
    QTRY_VERIFY(field->hasActiveFocus());

    for (const char key : QByteArrayLiteral("abcd-1234"))
        QTest::keyClick(&win->window, key);
    // The field keeps the text as it was typed. Only the route gets the cleaned form: "abcd-1234"
    // becomes "ABCD1234".
    QCOMPARE(view->currentItem()->property("screenState").value<QObject*>()->property("code").toString(),
             u"abcd-1234"_s);
    QTest::keyClick(&win->window, Qt::Key_Return);
    // Waits for the page to change first, then compares the whole route, so a wrong code fails as
    // well as a wrong page.
    QTRY_COMPARE(app->navigator()->currentRoute().name, routes::joinCodeDetail);
    QCOMPARE(app->navigator()->currentRoute(), routes::to(JoinCodeDetailArgs{u"ABCD1234"_s}));
    // Lets the detail page finish opening, so that its messages are in the recorder before the
    // check.
    QTRY_VERIFY(!view->busy());
    QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
}

QTEST_MAIN(JoinCodePagesTest)
#include "tst_join_code_pages.moc"
