// Route argument structs: the wire form each one writes (keys, optional
// values present only when given, even when empty) and that it reads its
// own wire form back; and a typed route's factory receives the decoded struct.
#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/widgets/version_gate.h"
#include "features/auth/presentation/auth_routes.h"
#include "test_platform.h"

#include <QTest>

namespace {
// The route an argument struct writes, and the one it writes again after
// reading `wire` back.
template <RouteArguments Args>
std::pair<Route, Route> written(const Args& args, const Route& wire)
{
    // The second route is read from the hand-written wire and not from the first route. If a
    // struct wrote and read the same wrong key, a plain round trip would pass, but here both
    // results are held against the expected form.
    return {routes::to(args), routes::to(Args::fromArguments(wire.arguments))};
}
} // namespace

class RouteArgumentsTest : public QObject
{
    Q_OBJECT
private slots:
    void wireForm_data()
    {
        QTest::addColumn<Route>("built");
        QTest::addColumn<Route>("reread");
        QTest::addColumn<Route>("wire");

        // Generic because each row passes a different struct. Both results are plain Routes, which
        // is what lets all the structs share the same three columns and one test body.
        auto add = [](const char* name, auto args, const Route& wire) {
            const auto [built, reread] = written(args, wire);
            QTest::newRow(name) << built << reread << wire;
        };
        add("splash", SplashArgs{}, Route(routes::splash));
        // An optional that is not set leaves its key out altogether: the expected map is empty
        // here and holds "phone" in the next row.
        add("register without a number", RegisterArgs{}, Route(routes::registerScreen));
        add("register with a number", RegisterArgs{"0812"}, Route(routes::registerScreen, {{"phone", "0812"}}));
        add("set password after a code", SetPasswordArgs{"t", std::nullopt, std::nullopt},
            Route(routes::setPassword, {{"token", "t"}}));
        // The counterpart of the row above: an empty name was given, so its key is written with an
        // empty text. Treating empty as absent would drop "name" and turn it into nullopt on
        // reading.
        add("set password, temporary with an empty name", SetPasswordArgs{"t", "", "628"},
            Route(routes::setPassword, {{"token", "t"}, {"name", ""}, {"phone", "628"}}));
        add("dashboard reading the stored user", DashboardArgs{}, Route(routes::dashboard));
        add("dashboard with the user", DashboardArgs{"Budi", "628"},
            Route(routes::dashboard, {{"name", "Budi"}, {"phone", "628"}}));
        // The slash goes through unchanged, since the code travels as a map value and is not part
        // of a path.
        add("join code", JoinCodeDetailArgs{"AB/CD"}, Route(routes::joinCodeDetail, {{"code", "AB/CD"}}));
        add("one-time code", OtpArgs{"628"}, Route(auth_routes::otp, {{"phone", "628"}}));
        // The nested struct becomes a map of its own under "info", with its own key spelling, and
        // the purpose is written as a word and not as an enum number. Changing either breaks
        // readers of the stored form.
        add("WhatsApp request with its texts",
            WaVerifyArgs{"628", WaVerifyInfo{"pending", WaVerifyPurpose::ResetPassword, "62811", "*TVL*", "https://wa.me/62811"},
                         true},
            Route(auth_routes::waVerify, {{"phone", "628"},
                                          {"info", QVariantMap{{"status", "pending"},
                                                               {"purpose", "reset_password"},
                                                               {"system_number", "62811"},
                                                               {"message_text", "*TVL*"},
                                                               {"wa_url", "https://wa.me/62811"}}},
                                          {"resumed", true}}));
        // The three unset texts are left out, but status, purpose and resumed are written even at
        // their default values: "none", "register" and false.
        add("WhatsApp request without texts", WaVerifyArgs{"628", WaVerifyInfo{}, false},
            Route(auth_routes::waVerify,
                  {{"phone", "628"}, {"info", QVariantMap{{"status", "none"}, {"purpose", "register"}}}, {"resumed", false}}));
        add("password creation", CreatePasswordArgs{"628", WaVerifyPurpose::ResetPassword},
            Route(auth_routes::createPassword, {{"phone", "628"}, {"purpose", "reset_password"}}));
        // Unlike "info" above, the status struct is spread over three keys of the route itself.
        add("update required", UpdateRequiredArgs{AppVersionStatus{true, false, "2.0.0"}},
            Route(version_gate::updateRequiredRoute, {{"forced", true}, {"optional", false}, {"latestVersion", "2.0.0"}}));
        // The null second member leaves no trace in the map, so "item" is the single key and
        // reading it back gives null again.
        add("detail page", MasterDetailPageArgs{QVariant(7), nullptr},
            Route(MasterDetailLayoutState::detailRoute, {{"item", 7}}));
    }

    void wireForm()
    {
        QFETCH(Route, built);
        QFETCH(Route, reread);
        QFETCH(Route, wire);
        QCOMPARE(built, wire);
        QCOMPARE(reread, wire);
    }

    void typedFactoryReceivesTheDecodedArguments()
    {
        TestPlatform platform;
        RouteTable table;
        // An optional, so that a factory that was not called can be told from one that received an
        // empty code.
        std::optional<JoinCodeDetailArgs> received;
        // The route's name comes from the struct, which is why the lookup below can use
        // joinCodeDetail. The page's URL is not loaded in this test, as the factory is called
        // directly.
        table.add<JoinCodeDetailArgs>(QUrl(QStringLiteral("qrc:/Page.qml")),
                                      [&received](const PageContext&, const JoinCodeDetailArgs& args) -> ScreenState* {
                                          // Copied, because the reference is to a decoded struct
                                          // that need not outlive the call, and the test reads the
                                          // value afterwards.
                                          received = args;
                                          return nullptr;
                                      });
        const Route route = routes::to(JoinCodeDetailArgs{QStringLiteral("ABCD1234")});
        const RouteDefinition* definition = table.find(routes::joinCodeDetail);
        QVERIFY(definition && definition->createState);
        // The stored factory takes just the context. It decodes the route's argument map into the
        // struct and passes that on, so "ABCD1234" goes from struct to map and back before the
        // lambda sees it.
        definition->createState({*platform.container, platform.navigator, platform.notices, route, 1});
        QVERIFY(received);
        QCOMPARE(received->code, QStringLiteral("ABCD1234"));
        QVERIFY(!definition->pageArguments);  // not a gadget: the page reads nothing of it
    }
};

QTEST_MAIN(RouteArgumentsTest)
#include "tst_route_arguments.moc"
