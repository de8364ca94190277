// Compiles every QML file of the app's module and creates it offscreen with
// the test platform behind it; any QML warning fails the test. The pages of
// routes take their state and arguments as required properties: they are
// created through their routes by the route test (tst_routes) and only
// compiled here.
#include "core/config/app_env.h"
#include "core/theme/app_fonts.h"
#include "core/navigation/route_table.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/alkitab/presentation/screens/archive_screen.h"
#include "features/alkitab/presentation/screens/search_screen.h"
#include "features/auth/presentation/screens/login_screen.h"
#include "features/auth/presentation/screens/splash_screen.h"
#include "features/feedback/presentation/screens/feedback_detail_screen.h"
#include "features/feedback/presentation/screens/feedback_list_screen.h"
#include "features/dashboard/presentation/screens/dashboard_screen.h"
#include "features/dashboard/presentation/widgets/pending_invitation_card.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "features/group/presentation/screens/group_list_screen.h"
#include "features/group/presentation/settings/group_settings_screen.h"
#include "features/group/presentation/join/join_group_screen.h"
#include "features/tutorial/presentation/onboarding_dialog.h"
#include "core/widgets/device_activity_states.h"
#include "features/group/presentation/statistics/member_statistics_screen.h"
#include "features/profile/presentation/screens/profile_screen.h"
#include "features/profile/presentation/widgets/delete_account_dialog.h"
#include "main/app_root.h"
#include "test_platform.h"

#include <QSet>

#include <QDirIterator>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

// The data function makes one row per QML file, and the test runs once for each row with a
// platform, app and engine of its own, so nothing a file does carries over to the next.
class QmlFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports the controls is loaded; a later
        // call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // As in the app, the environment file is read before any view exists.
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
    }

    // The rows come from the resources built into the test, so a QML file added to the module is
    // covered without a change here. A file that needs a property value not yet offered below does
    // need one added.
    void everyFileLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("url");
        QDirIterator it(QStringLiteral(":/qt/qml/Tavelin"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // The tag is the bare file name, which can be given on the command line to run one
            // file. The iterator's path starts with ":/", so putting "qrc" before it makes the URL
            // "qrc:/qt/qml/Tavelin/...".
            QTest::newRow(qPrintable(path.mid(path.lastIndexOf('/') + 1))) << QStringLiteral("qrc") + path;
            ++count;
        }
        // Fails when the directory yields no files, for instance after the module's URI has
        // changed, instead of leaving a test that checks nothing.
        QVERIFY(count > 0);
    }

    // Compiles the file and stops there for a route's page. Otherwise it starts the creation,
    // reads which properties the new object declares, fills those it has a fitting value for, and
    // only then completes it. Warnings are gathered from the first step to the last.
    void everyFileLoadsWithoutWarnings()
    {
        QFETCH(QString, url);
        TestPlatform platform;
        AppRoot app(platform.services);
        // The pages' URLs are kept as text in the same "qrc:/..." form as the rows, since they are
        // compared as strings below.
        QSet<QString> routePages;
        const RouteTable& routes = app.container().read(route_table::routeTableProvider);
        for (const QString& name : routes.names())
            routePages << routes.find(name)->component.toString();

        // Declared before the engine, so the list outlives it and the handler's reference stays
        // valid until the engine is gone.
        QList<QQmlError> warnings;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The warnings go to the list alone; the final check prints them with the failing row.
        engine.setOutputWarningsToStandardError(false);
        connect(&engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError>& list) { warnings << list; });

        // Parts of a page take the page's state (the login's form).
        LoginScreenState login(app.container(), *app.navigator(), *app.notices());
        // The states are locals declared before the created object, so they are destroyed after
        // it, and its bindings never outlive the state they read. A new state belongs up here too.
        GroupListScreenState groupList(app.container(), *app.navigator(), *app.notices());
        EmojiPanelState emojiPanel(platform.preferences.get());
        IconPickerSheetState iconSheet(platform.preferences.get(), {QStringLiteral("\U0001F4D6")});
        GroupDetailScreenState groupPage(app.container(), *app.navigator(), *app.notices(), QStringLiteral("7"), false);
        OnboardingDialogState onboarding(app.container(), *app.navigator(), *app.notices());
        ProfileScreenState profile(app.container(), *app.navigator(), *app.notices());
        DeviceActivityScreenState devices(app.container(), *app.navigator(), *app.notices(),
                                          QStringLiteral("Perangkat & Riwayat"), QStringLiteral("/user/devices"));
        DeleteAccountDialogState deleteAccount;
        FeedbackListScreenState feedbackList(app.container(), *app.navigator(), *app.notices());
        FeedbackDetailScreenState feedbackDetail(app.container(), *app.navigator(), *app.notices(), 7, false);
        // The states a part may declare, handed to a property of their type.
        AlkitabScreenState alkitab(app.container(), *app.navigator(), *app.notices());
        JoinGroupScreenState joinGroup(app.container(), *app.navigator(), *app.notices());
        DashboardScreenState dashboard(app.container(), *app.navigator(), *app.notices(), QStringLiteral("Ana"),
                                       QStringLiteral("62812"));
        PendingInvitationCardState invitationCard(*platform.clock, *platform.clock,
                                                  {{QStringLiteral("group_name"), QStringLiteral("Grup Pagi")}});
        GroupSettingsScreenState groupSettings(app.container(), *app.navigator(), *app.notices(),
                                               GroupSettingsArgs{QStringLiteral("7"), false, true, {}, std::nullopt});
        ReadingDetailScreenState readingDetail(
            app.container(), *app.navigator(), *app.notices(),
            ReadingDetailArgs{ReadingItem::create({{QStringLiteral("id"), 31}, {QStringLiteral("menu_text"), QStringLiteral("Yohanes 3:1-6")}}),
                              {}, QStringLiteral("Hari ke-4"), QStringLiteral("7"), false, QStringLiteral("\U0001F33F"), false});
        MemberStatisticsScreenState memberStatistics(app.container(), *app.navigator(), *app.notices(),
                                                     MemberStatisticsArgs{QStringLiteral("7"), QStringLiteral("4"), {}, {}});
        ArchiveScreenState archive(app.container(), *app.navigator(), *app.notices());
        SearchScreenState search(app.container(), *app.navigator(), *app.notices());
        SplashScreenState splash(app.container(), *app.navigator(), *app.notices());
        // The candidates for properties of a specific state type. The search below takes the first
        // entry that inherits the wanted type, so the order matters if two entries share a base.
        // An object missing here, such as emojiPanel or iconSheet, can only be reached by its own
        // key in the map.
        const QList<QObject*> states{&login,         &groupList,    &groupPage,      &onboarding, &profile,
                                     &devices,       &deleteAccount, &feedbackList,  &feedbackDetail,
                                     &alkitab,       &joinGroup,    &dashboard,      &invitationCard, &groupSettings,
                                     &readingDetail, &memberStatistics, &archive,    &search,
                                     &splash,       alkitab.settingsDialog()};
        // A qrc URL is loaded synchronously, so the component is either ready or in error on the
        // next line, with no need to wait for a signal.
        QQmlComponent component(&engine, QUrl(url));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // A route's page ends here, before creation: its required properties are filled by the
        // route. Compiling must still have raised no warning.
        if (routePages.contains(url)) {
            QVERIFY(warnings.isEmpty());
            return;
        }
        // Hand each file the context objects it declares properties for.
        QVariantMap available{
            {QStringLiteral("app"), QVariant::fromValue(&app)},
            {QStringLiteral("navigator"), QVariant::fromValue(static_cast<QObject*>(app.navigator()))},
            {QStringLiteral("noticeArea"), QVariant::fromValue(static_cast<QObject*>(app.notices()))},
            {QStringLiteral("routeName"), QStringLiteral("DashboardScreen")},
            {QStringLiteral("routeArguments"), QVariantMap{{QStringLiteral("name"), QStringLiteral("Ana")}}},
            {QStringLiteral("pageId"), 1.0},
            {QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(&login))},
            {QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(&emojiPanel))},
            {QStringLiteral("sheet"), QVariant::fromValue(static_cast<QObject*>(&iconSheet))},
            {QStringLiteral("groupPage"), QVariant::fromValue(static_cast<QObject*>(&groupPage))},
            {QStringLiteral("listController"), QVariant::fromValue(static_cast<QObject*>(groupPage.chatList()))},
            {QStringLiteral("suggestions"), QVariant::fromValue(static_cast<QObject*>(groupPage.mentionSuggestions()))},
            {QStringLiteral("dialogState"), QVariant::fromValue(static_cast<QObject*>(&onboarding))},
            {QStringLiteral("option"), QVariant::fromValue(static_cast<QObject*>(onboarding.textOption()))},
            // Row values of the device activity's delegates.
            {QStringLiteral("title"), QStringLiteral("Perangkat & Riwayat")},
            {QStringLiteral("path"), QStringLiteral("/user/devices")},
            {QStringLiteral("icon"), QStringLiteral("smartphone")},
            {QStringLiteral("model"), QStringLiteral("Pixel 7")},
            {QStringLiteral("subtitle"), QStringLiteral("Android 14")},
            {QStringLiteral("badge"), QStringLiteral("Aktif")},
            {QStringLiteral("badgeTone"), 0},
            {QStringLiteral("details"), QVariantList{}},
            {QStringLiteral("heading"), false},
            {QStringLiteral("dayLabel"), QStringLiteral("Hari ini")},
            {QStringLiteral("timeText"), QStringLiteral("08:15")},
            {QStringLiteral("detail"), QStringLiteral("Masuk")},
            {QStringLiteral("duration"), QStringLiteral("5 menit")},
            {QStringLiteral("compact"), false},
        };
        // The rich-text field and its toolbar, and a labelled action button.
        HtmlTextEditingController richText;
        // The map is keyed by property name and insert() replaces an earlier value. What is added
        // without a condition is a default for any file that declares the name; the blocks for
        // single files further down may override it.
        available.insert(QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&richText)));
        available.insert(QStringLiteral("label"), QStringLiteral("salin"));
        available.insert(QStringLiteral("iconName"), QStringLiteral("content_copy"));
        available.insert(QStringLiteral("cardState"), QVariant::fromValue(static_cast<QObject*>(&invitationCard)));
        available.insert(QStringLiteral("readingsTab"), QVariant::fromValue(static_cast<QObject*>(groupPage.readingsTab())));
        // These objects come from groupPage and readingDetail, so those two states have to exist
        // before the map is filled.
        available.insert(QStringLiteral("absenSheet"), QVariant::fromValue(static_cast<QObject*>(readingDetail.susulanSheet())));
        // A delegate takes one row of its list.
        if (url.endsWith(QLatin1String("/DashboardGroupTile.qml"))) {
            // In the app the list's model would supply these values. Here a card is built from
            // sample data and its properties are offered under their own names, so a property
            // added to the card reaches the tile without a change here.
            const DashboardGroupCard card = DashboardGroupCard::of(
                {{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("Grup Pagi")}}, 2, QDate::currentDate());
            // The loop starts at 0 and not at propertyOffset(), so properties inherited from a
            // base gadget are included.
            for (int i = 0; i < DashboardGroupCard::staticMetaObject.propertyCount(); ++i) {
                const QMetaProperty property = DashboardGroupCard::staticMetaObject.property(i);
                available.insert(QString::fromLatin1(property.name()), property.readOnGadget(&card));
            }
        }
        if (url.endsWith(QLatin1String("/GroupCardView.qml"))) {
            const GroupCard card = GroupCard::of({{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("Grup Pagi")}},
                                                 QDate::currentDate());
            // The same walk as for the dashboard's tile, over the properties of the group list's
            // card.
            for (int i = 0; i < GroupCard::staticMetaObject.propertyCount(); ++i) {
                const QMetaProperty property = GroupCard::staticMetaObject.property(i);
                available.insert(QString::fromLatin1(property.name()), property.readOnGadget(&card));
            }
        }
        // The feedback list's card and chip, and a chat message.
        const auto insertRow = [&available](const QMetaObject& meta, const void* row) {
            for (int i = 0; i < meta.propertyCount(); ++i)
                available.insert(QString::fromLatin1(meta.property(i).name()), meta.property(i).readOnGadget(row));
        };
        if (url.endsWith(QLatin1String("/FeedbackCardView.qml"))) {
            const FeedbackCard card = FeedbackCard::of({{QStringLiteral("id"), 3}, {QStringLiteral("title"), QStringLiteral("Tombol")}}, true);
            insertRow(FeedbackCard::staticMetaObject, &card);
        }
        if (url.endsWith(QLatin1String("/FeedbackMessageBubble.qml"))) {
            // The values are read into the map inside the block, while the row still exists; only
            // the map is used later on.
            const FeedbackMessageRow message = FeedbackMessageRow::of({{QStringLiteral("content"), QStringLiteral("Halo")}}, 0);
            insertRow(FeedbackMessageRow::staticMetaObject, &message);
        }
        if (url.endsWith(QLatin1String("/FeedbackStatusChip.qml"))) {
            // The chip takes two plain values and no gadget, so they are entered by hand.
            available.insert(QStringLiteral("closed"), false);
            available.insert(QStringLiteral("text"), QStringLiteral("Terbuka"));
        }
        // The scripture archive's and search's rows.
        if (url.endsWith(QLatin1String("/SearchResultDelegate.qml"))) {
            const SearchResultRow row{0, QStringLiteral("Yohanes 3:16"), QStringLiteral("Karena begitu besar kasih")};
            insertRow(SearchResultRow::staticMetaObject, &row);
            // A view gives its delegates an index. No view is involved here, so the row's position
            // is handed over like any other property.
            available.insert(QStringLiteral("index"), 0);
        }
        if (url.endsWith(QLatin1String("/ArchiveNoteCard.qml"))) {
            const ArchiveNoteRow row{QStringLiteral("5"), QStringLiteral("Pelita"), QStringLiteral("Mazmur 119:105"),
                                     QStringLiteral("Renungan")};
            insertRow(ArchiveNoteRow::staticMetaObject, &row);
        }
        if (url.endsWith(QLatin1String("/ArchiveEmptyState.qml"))) {
            // Replaces the "content_copy" put in above for the action button; the map is made anew
            // for each row, so the other files keep that default.
            available.insert(QStringLiteral("iconName"), QStringLiteral("history"));
            available.insert(QStringLiteral("text"), QStringLiteral("Belum ada riwayat membaca."));
        }
        // The same object closes the list of states, so a property named dialog gets it either by
        // type or, when declared as a plain QObject, by this key.
        available.insert(QStringLiteral("dialog"), QVariant::fromValue(static_cast<QObject*>(alkitab.settingsDialog())));
        // A member row of the group settings, and one of its lists.
        if (url.endsWith(QLatin1String("/GroupMemberRowView.qml"))) {
            // The fields are set by name; those not named keep the defaults of the struct.
            GroupMemberRow row;
            row.name = QStringLiteral("Rina");
            row.initials = QStringLiteral("R");
            insertRow(GroupMemberRow::staticMetaObject, &row);
        }
        if (url.endsWith(QLatin1String("/MemberList.qml"))) {
            available.insert(QStringLiteral("list"), QStringLiteral("active"));
            // The list comes from groupSettings, which therefore has to outlive the created
            // object.
            available.insert(QStringLiteral("members"), QVariant::fromValue(static_cast<QObject*>(groupSettings.activeMembers())));
        }
        if (url.endsWith(QLatin1String("/GroupReadingRow.qml"))) {
            // An aggregate filled by position: a field added to or moved within ReadingRowView
            // shifts the values here.
            const ReadingRowView reading{QStringLiteral("1"), QStringLiteral("\U0001F33F"), QStringLiteral("Mazmur 1"),
                                         QStringLiteral("Hari ke-1"), false, false, true};
            insertRow(ReadingRowView::staticMetaObject, &reading);
        }
        // A group card of the member statistics, and a recap row.
        if (url.endsWith(QLatin1String("/MemberGroupCard.qml"))) {
            // Built from an empty object, so the card's QML is also held to loading without
            // warnings when the group brings no data.
            const StatisticsGroupCard card = member_statistics::groupCard({}, 0);
            insertRow(StatisticsGroupCard::staticMetaObject, &card);
        }
        if (url.endsWith(QLatin1String("/RecapMemberRow.qml"))) {
            // The recap row's values have no gadget behind them here, so each is entered under the
            // property's name. The name and emojis are samples; the check is on loading, not on
            // the text shown.
            available.insert(QStringLiteral("rank"), 1);
            available.insert(QStringLiteral("name"), QStringLiteral("Rina"));
            available.insert(QStringLiteral("emojis"), QStringLiteral("\U0001F525"));
        }
        // The chat's row takes the roles of one history entry.
        if (url.endsWith(QLatin1String("/ChatRow.qml"))) {
            // A real model with one entry supplies the values, so the names offered are exactly
            // the roles a view would offer, and a role added to the model is covered at once.
            GroupHistoryModel history;
            history.reset({QJsonObject{{"id", 1}, {"type", "chat"}, {"content", "Halo"}}});
            const QHash<int, QByteArray> roles = history.roleNames();
            // Each role number is paired with its name: the name becomes the property's key, and
            // the number fetches the value for row 0. The values are read before the model leaves
            // this block.
            for (auto role = roles.cbegin(); role != roles.cend(); ++role)
                available.insert(QString::fromLatin1(role.value()), history.data(history.index(0), role.key()));
            // The index isn't one of a model's roles; the view adds it, so it is added here as
            // well.
            available.insert(QStringLiteral("index"), 0);
        }
        // beginCreate() makes the object but leaves its creation open, so its meta-object can be
        // asked for the declared properties before they must have values. A plain create() would
        // fail on a file with required properties.
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        QVERIFY2(object, qPrintable(component.errorString()));
        // The parts of the group list take its state.
        const int stateIndex = object->metaObject()->indexOfProperty("screenState");
        // The map holds the login's state under screenState. The type's name is searched and not
        // compared as a whole, because for a pointer property it ends in an asterisk. The index is
        // tested first, as a file without the property gives -1.
        if (stateIndex >= 0 && QByteArray(object->metaObject()->property(stateIndex).metaType().name()).contains("GroupListScreenState"))
            available.insert(QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(&groupList)));
        // Holds only what this file declares and can take. Passing the whole map would raise a
        // warning for each name the object lacks, and so fail the test.
        QVariantMap initial;
        for (auto it = available.begin(); it != available.end(); ++it) {
            const int index = object->metaObject()->indexOfProperty(it.key().toUtf8().constData());
            if (index < 0)
                continue;
            // A state goes to a property of its own type; another state of
            // the same type list takes its place.
            const QMetaObject* wanted = object->metaObject()->property(index).metaType().metaObject();
            QVariant value = it.value();
            // Plain values such as strings and numbers have no meta-object, and a property typed
            // QObject takes any object; both keep the value from the map. Only a more specific
            // type starts the search.
            if (wanted && wanted != &QObject::staticMetaObject) {
                // The map's value is dropped first, since the key alone may lead to the wrong
                // state. A file whose screenState is a ProfileScreenState finds the login's under
                // that key, and gets the profile's from the list instead.
                value = {};
                for (QObject* state : states) {
                    if (state->metaObject()->inherits(wanted)) {
                        value = QVariant::fromValue(state);
                        break;
                    }
                }
                // Covers objects that aren't in the list, such as the emoji panel or the rich-text
                // controller: the map's own object is used after all if its type fits. The null
                // test comes before its meta-object is read.
                if (!value.isValid() && it.value().value<QObject*>() && it.value().value<QObject*>()->metaObject()->inherits(wanted))
                    value = it.value();
                // With nothing of the right type the property is left out: an optional one keeps
                // its default, and a required one stays unset, which QML treats as an error.
                if (!value.isValid())
                    continue;
            }
            initial.insert(it.key(), value);
        }
        // Has to stand between beginCreate() and completeCreate(): the values count towards the
        // required properties, and the bindings see them on their first evaluation instead of
        // running once against null.
        component.setInitialProperties(object.get(), initial);
        component.completeCreate();
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // Gives work that was queued during creation a chance to run, so that its warnings are in
        // the list before the check.
        QCoreApplication::processEvents();
        // A popup stands in the window's overlay, outside the page that sets
        // the body face; the style would give it its own (Roboto).
        if (object->inherits("QQuickPopup"))
            QCOMPARE(object->property("font").value<QFont>().family(), app_fonts::bodyFamily());

        QStringList texts;
        for (const auto& warning : warnings)
            texts << warning.toString();
        // The last check covers compiling, creating and the queued work together; the joined texts
        // name the file and line of each warning where QML knows them.
        QVERIFY2(warnings.isEmpty(), qPrintable(texts.join('\n')));
    }
};

QTEST_MAIN(QmlFilesTest)
#include "tst_qml_files.moc"
