// The group settings page and the add-member page in the root view, in a
// real window, against the fake server: pushed read-only, the member sheet,
// the large picture, the add-member cards, at 900 and 1300 wide in both
// themes, with no QML warning; and the switch to two columns at 1000. With
// TAVELIN_SHOT_DIR set it saves a screenshot per case.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/theme/app_theme_object.h"
#include "core/navigation/page_stack_view.h"
#include "features/group/presentation/settings/add_member_screen.h"
#include "features/group/presentation/settings/group_settings_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using qml_items::findByName;
using qml_items::findByText;

namespace {

// Builds one member entry. The role falls back to "member" when the caller names none, and
// can_moderate is true for everyone, so a case needing other keys inserts them into the returned
// object.
QJsonObject person(int id, const char* name, const char* status, const char* role = "member")
{
    return {{"user_id", id}, {"name", name}, {"status", status}, {"role", role}, {"can_moderate", true}};
}

// Sample reply for one group, wrapped in "data". It mixes statuses on purpose: two moderators and
// two members are active, one member is pending, one was removed and one is blocked. The page's
// "Anggota (4)" counts the four active people, so adding or changing an active entry here changes
// that text and the index used for taps.
QJsonObject group()
{
    QJsonObject removed = person(9, "Andreas Wijaya", "inactive");
    removed.insert("exit_type", "removed");
    removed.insert("exited_by_name", "Maria Lestari");
    removed.insert("left_at", "2026-01-02T08:00:00Z");
    // Unlike the removed member, this one carries no name or time for the exit, so the page is
    // also drawn with those keys absent.
    QJsonObject blocked = person(11, "Tomas Gunawan", "blocked");
    blocked.insert("exit_type", "blocked");
    // The id equals creator_id below. The owner arrives with the role "moderator" and is told
    // apart by role_source.
    QJsonObject owner = person(2, "Budi Admin", "active", "moderator");
    owner.insert("role_source", "owner");
    return {{"data",
             QJsonObject{{"name", "Grup Baca Pagi"}, {"description", "Membaca Injil bersama setiap pagi."},
                         {"start_date", "2025-12-20"}, {"max_member", 40}, {"is_owner", true},
                         {"current_user_role", "admin"}, {"creator_id", 2}, {"invite_policy", "members"},
                         {"can_invite", true}, {"can_change_invite_policy", true}, {"can_manage_roles", true},
                         {"can_unblock", true},
                         {"moderators", QJsonArray{owner, person(5, "Maria Lestari", "active", "moderator")}},
                         {"members", QJsonArray{person(4, "Yohanes Saputra", "active"), person(6, "Paulus Hendra", "active"),
                                                person(7, "Rina Undangan", "pending"), removed, blocked}}}}};
}

// How far apart two colours are, channel by channel.
int colourDistance(QColor a, QColor b)
{
    // The largest single difference counts, not the sum: (10, 20, 30) against (14, 18, 37) gives
    // 7, which still passes a limit of 8. Alpha is not compared.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

// One window, app and fake server serve all the rows, so whatever a row leaves open or registered
// is still there for the next one. Each row therefore sets its own size, theme and page, or loads
// a window of its own.
class GroupSettingsPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsEachCase_data();
    void showsEachCase();
    void twoColumnsFrom1000_data();
    void twoColumnsFrom1000();
    void aSelectedEndSegmentKeepsItsOutline_data();
    void aSelectedEndSegmentKeepsItsOutline();

private:
    QObject* open(const Route& route, int width, bool dark);

    // The app is built on this session's services and the view shows the app, so the session has
    // to outlive both.
    std::unique_ptr<SessionFixture> session;
    std::unique_ptr<AppRoot> app;
    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<RootViewWindow> view;
};

void GroupSettingsPagesTest::initTestCase()
{
    // Qt Quick Controls takes its style when the first controls are loaded, so this has to come
    // before the window opens.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    session = std::make_unique<SessionFixture>();
    // Stored before the app is built, so the admin role is already there whenever the app first
    // reads it.
    runTask(session->store().saveUser(u"Budi"_s, u"62812"_s, std::nullopt, u"admin"_s));
    app = std::make_unique<AppRoot>(session->platform.services);
    recorder = std::make_unique<MessageRecorder>();
    view = std::make_unique<RootViewWindow>();
    // A failure here makes Qt Test skip the test functions, so they can use the four members
    // without checking for null.
    QVERIFY2(view->open(*app, QSize(900, 800)), qPrintable(view->error));

    auto& server = session->server;
    // All the settings rows open group 7, so this one reply serves them all.
    server.onJson("GET", u"/api/v1/groups/7"_s, 200, group());
    server.onJson("GET", u"/api/v1/users/check"_s, 200, QJsonObject{{"data", QJsonObject{{"is_registered", true}, {"name", "Rina"}}}});
    server.onJson("POST", u"/api/v1/groups/7/invite"_s, 200,
                  QJsonObject{{"data", QJsonObject{{"invite_link", "https://tavelin.app/invite/5f2a9c"}}}});
}

void GroupSettingsPagesTest::cleanupTestCase()
{
    // Torn down against the order of use: the window goes before the app it shows, and the app
    // before the session whose services it holds.
    view.reset();
    app.reset();
    session.reset();
    recorder.reset();
}

// Sets theme and size before the page is shown, so the page is built at the width under test. The
// result is the page's state object as a plain QObject; callers cast it, and the cast gives null
// if another page came up.
QObject* GroupSettingsPagesTest::open(const Route& route, int width, bool dark)
{
    view->setDark(dark);
    view->resize(QSize(width, 800));
    return view->showOnly(route);
}

void GroupSettingsPagesTest::showsEachCase_data()
{
    QTest::addColumn<QString>("kase");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    // Seven cases at two widths in two themes make 28 rows, named like "member-sheet-900-dark".
    // The row name also becomes the picture's file name, so it has to stay unique.
    const QStringList cases{u"settings"_s, u"settings-readonly"_s, u"member-sheet"_s, u"large-avatar"_s,
                            u"add-member"_s, u"add-registered"_s, u"add-unregistered"_s};
    for (const QString& kase : cases) {
        for (const int width : {900, 1300}) {
            for (const bool dark : {false, true})
                QTest::addRow("%s-%d-%s", qPrintable(kase), width, dark ? "dark" : "light") << kase << width << dark;
        }
    }
}

void GroupSettingsPagesTest::showsEachCase()
{
    QFETCH(QString, kase);
    QFETCH(int, width);
    QFETCH(bool, dark);
    ConsoleCapture console;
    // The recorder is shared between tests, so messages of an earlier row would otherwise fail
    // this one.
    recorder->messages.clear();
    auto& server = session->server;
    // Registered on every row because the fake server is shared; the later registration has to win
    // for the unregistered case to get its answer.
    if (kase == u"add-unregistered")
        server.onJson("GET", u"/api/v1/users/check"_s, 200, QJsonObject{{"data", QJsonObject{{"is_registered", false}}}});
    else
        server.onJson("GET", u"/api/v1/users/check"_s, 200,
                      QJsonObject{{"data", QJsonObject{{"is_registered", true}, {"name", "Rina Undangan"}}}});
    QQuickItem* content = view->window.contentItem();

    if (kase.startsWith(u"add")) {
        auto* state = qobject_cast<AddMemberScreenState*>(open(routes::to(AddMemberArgs{u"7"_s}), width, dark));
        QVERIFY(state);
        QVERIFY(findByText(content, u"Tambah Anggota Baru"_s));
        // The plain "add-member" row stops at the empty form, without a phone check.
        if (kase != u"add-member") {
            state->setPhone(u"081234567890"_s);
            state->checkPhoneNumber();
            // The check is answered asynchronously, so the card can only be looked up once a
            // result has arrived.
            QTRY_VERIFY(state->hasResult());
            QVERIFY(findByText(content, u"Undang"_s));
            // One comparison covers both directions: the link must be there for an unregistered
            // number and must be missing for a registered one.
            QCOMPARE(findByText(content, u"https://tavelin.app/invite/5f2a9c"_s) != nullptr, kase == u"add-unregistered");
            // The card's icon stands beside its line, above the caption.
            QTest::qWait(50);
            QQuickItem* icon = findByName(content, u"resultIcon"_s);
            QQuickItem* line = findByName(content, u"resultText"_s);
            QQuickItem* caption = findByText(content, u"Pesan Undangan:"_s);
            QVERIFY(icon && line && caption);
            // Both rectangles are mapped to the scene because the items may have different
            // parents, whose local coordinates cannot be compared.
            const QRectF iconRect = icon->mapRectToScene(icon->boundingRect());
            const QRectF lineRect = line->mapRectToScene(line->boundingRect());
            // The vertical ranges have to overlap. An icon from 100 to 124 beside a line from 110
            // to 130 passes; an icon from 60 to 84 lies wholly above that line and fails.
            QVERIFY2(iconRect.top() < lineRect.bottom() && iconRect.bottom() > lineRect.top(),
                     qPrintable(u"icon at %1, line at %2"_s.arg(iconRect.top()).arg(lineRect.top())));
            QVERIFY(iconRect.bottom() <= caption->mapRectToScene(caption->boundingRect()).top());
            QVERIFY(iconRect.right() <= lineRect.left());
        }
    } else {
        // The second field is the read-only flag, set for one case only.
        GroupSettingsArgs args{u"7"_s, kase == u"settings-readonly", true, {}, std::nullopt};
        auto* state = qobject_cast<GroupSettingsScreenState*>(open(routes::to(args), width, dark));
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        QVERIFY(findByText(content, u"Grup Baca Pagi"_s));
        QVERIFY(findByText(content, u"Anggota (4)"_s));
        // Read-only must hide both the save button and the add button, and every other settings
        // case must show both.
        QCOMPARE(findByText(content, u"Simpan"_s) != nullptr, kase != u"settings-readonly");
        QCOMPARE(findByName(content, u"addMemberButton"_s) != nullptr, kase != u"settings-readonly");
        // Toggled after the checks, so that the frame grabbed below shows the section in its other
        // state.
        if (kase == u"settings" || kase == u"settings-readonly")
            state->toggleSection(u"settings"_s);
        if (kase == u"member-sheet") {
            // Index 2 of the active list is Yohanes Saputra, after the two moderators at 0 and 1.
            // He is a plain member, so the sheet can offer to make him a moderator.
            state->memberTapped(u"active"_s, 2);
            QTRY_VERIFY(findByText(content, u"Jadikan moderator grup"_s));
        }
        if (kase == u"large-avatar") {
            state->avatarTapped(u"active"_s, 2);
            // "YS" are the initials of the same third active member.
            QTRY_VERIFY(findByText(content, u"YS"_s));
        }
    }

    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    // A saved picture gets more time to settle than a run that only looks for warnings.
    QTest::qWait(dir.isEmpty() ? 50 : 500);
    // Grabbed even when nothing is saved, so the page is really drawn before the messages are
    // checked.
    const QImage frame = view->window.grabWindow();
    QVERIFY(!frame.isNull());
    if (!dir.isEmpty())
        frame.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    if (PageStackView* stack = view->stackView()) {
        // The cast gives null on the add-member page, which has nothing to close. On the settings
        // page the picture and the sheet are closed here, or they would still cover the window in
        // the next row.
        if (auto* settings = stack->currentItem()->property("screenState").value<GroupSettingsScreenState*>()) {
            settings->closeLargeAvatar();
            settings->sheets()->dismiss();
        }
    }
    QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
    QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
}

void GroupSettingsPagesTest::twoColumnsFrom1000_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("twoColumns");
    // The two widths on either side of the switch, so moving the limit by a single pixel fails a
    // row.
    QTest::newRow("999") << 999 << false;
    QTest::newRow("1000") << 1000 << true;
}

void GroupSettingsPagesTest::twoColumnsFrom1000()
{
    QFETCH(int, width);
    QFETCH(bool, twoColumns);
    recorder->messages.clear();
    auto* state = qobject_cast<GroupSettingsScreenState*>(
        open(routes::to(GroupSettingsArgs{u"7"_s, false, true, {}, std::nullopt}), width, false));
    QVERIFY(state);
    QTRY_VERIFY(!state->isLoading());
    QQuickItem* content = view->window.contentItem();
    QQuickItem* scroller = findByName(content, u"settingsView"_s);
    QQuickItem* left = findByName(content, u"leftColumn"_s);
    QQuickItem* right = findByName(content, u"rightColumn"_s);
    QVERIFY(scroller && left && right);
    // The columns are measured only after the view has taken the window's width; before that they
    // could still have the layout of the previous row.
    QTRY_COMPARE(scroller->width(), qreal(width));
    // Side by side means the same top and the right column further right. At 999 the whole
    // condition has to be false.
    QTRY_COMPARE(right->y() == left->y() && right->x() > left->x(), twoColumns);
    // Side by side within 1080, or one column within 760, with 16 at each side at least.
    const qreal used = twoColumns ? right->x() + right->width() - left->x() : left->width();
    // At 999 the single column is min(967, 760) = 760 wide. At 1000 the two columns span min(968,
    // 1080) = 968, so the margin decides there and not the cap.
    QCOMPARE(used, qMin(qreal(width - 32), twoColumns ? 1080.0 : 760.0));
    QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->joined()));
}

// The generated main needs only the class declaration, so the two methods defined after it still
// run.
QTEST_MAIN(GroupSettingsPagesTest)
// The shared segmented choice: the selected end segment fills up to the
// rounded outline and keeps it (the outline at its outer edge, the page's
// background in its corner), in both themes.
void GroupSettingsPagesTest::aSelectedEndSegmentKeepsItsOutline_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("dark");
    // Values 0 and 2 are the two end segments, the ones with a rounded side.
    for (const bool dark : {false, true}) {
        QTest::addRow("first %s", dark ? "dark" : "light") << 0 << dark;
        QTest::addRow("last %s", dark ? "dark" : "light") << 2 << dark;
    }
}

void GroupSettingsPagesTest::aSelectedEndSegmentKeepsItsOutline()
{
    QFETCH(int, selected);
    QFETCH(bool, dark);
    // The position 20, 20 and the width 360 are repeated as numbers in the pixel checks below;
    // change them together.
    const QByteArray qml = "import QtQuick\n"
                           "import Tavelin\n"
                           "Rectangle {\n"
                           "    color: Theme.surface\n"
                           "    SegmentedButton {\n"
                           "        objectName: \"segments\"\n"
                           "        x: 20; y: 20; width: 360\n"
                           "        segments: [{label: \"Satu\", icon: \"group\", value: 0},\n"
                           "                   {label: \"Dua\", icon: \"group\", value: 1},\n"
                           "                   {label: \"Tiga\", icon: \"group\", value: 2}]\n"
                           "        selectedValue: " + QByteArray::number(selected) + "\n"
                           "    }\n"
                           "}\n";
    // A window of its own on the shared app, so the page window is left as it was.
    QmlTextWindow shown(app.get());
    QQuickItem* root = shown.load(qml, QUrl(u"qrc:/harness/Segments.qml"_s), {}, QSize(400, 80));
    QVERIFY2(root, qPrintable(shown.warnings.join('\n')));
    shown.theme->setMode(dark ? 2 : 1);
    QQuickItem* segments = findByName(root, u"segments"_s);
    QVERIFY(segments);
    QTest::qWait(50);
    // The checks read image pixels at item coordinates, which match at a device pixel ratio of 1.
    const QImage frame = shown.window.grabWindow();
    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    if (!dir.isEmpty())
        frame.save(QDir(dir).filePath(u"segments-"_s + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s));

    const QColor fill = shown.theme->secondaryContainer();
    const QColor outline = shown.theme->outline();
    const QColor background = shown.theme->surface();
    const int h = int(segments->height());
    const int left = 20;
    const int right = 20 + int(segments->width()) - 1;
    const int middle = 20 + h / 2;
    // With a width of 360 the first segment is sampled at x 20, 26 and 22, and the last one at
    // 379, 373 and 377.
    const int outerEdge = selected == 0 ? left : right;
    const int inside = selected == 0 ? left + 6 : right - 6;     // in the fill, beside the outline
    const int corner = selected == 0 ? left + 2 : right - 2;     // outside the rounded end
    QVERIFY2(colourDistance(frame.pixelColor(inside, middle), fill) < 8, "the segment is not filled");
    // The limit is wider than for the fill, as a thin line may be blended with the colours beside
    // it.
    QVERIFY2(colourDistance(frame.pixelColor(outerEdge, middle), outline) < 40,
             qPrintable(u"no outline at the selected end: "_s + frame.pixelColor(outerEdge, middle).name()));
    // Row 22 is two pixels below the top, so with the corner's x it lies inside the control's
    // rectangle but outside its curve.
    QVERIFY2(colourDistance(frame.pixelColor(corner, 22), background) < 8,
             qPrintable(u"the fill covers the rounded corner: "_s + frame.pixelColor(corner, 22).name()));
    // Sampled at half the width, above the middle segment, which is not selected in any row.
    QVERIFY2(colourDistance(frame.pixelColor(20 + int(segments->width()) / 2, 20), outline) < 40,
             "no outline along the top");
    QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
}

#include "tst_group_settings_pages.moc"
