// The sign-up and password pages on a narrow window: the form stands 24
// below the title bar and 32 from either side; the password step of the
// verification flow carries the lock and lock-reset icons on its fields.
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "features/auth/presentation/auth_routes.h"
#include "main/app_root.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

namespace {

// The page body's scroll area: the visible item that has TabletPage's side padding.
QQuickItem* formPage(QQuickItem* root)
{
    // Walks the whole object tree below the root and takes the first match. It returns null while
    // no page is laid out, which is why the caller retries before it uses the result.
    for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
        // Reading a property that an item does not have gives an invalid QVariant, so isValid
        // tells the padded page from other items. The width check passes over an item that has no
        // size yet.
        if (item->isVisible() && item->property("sidePad").isValid() && item->width() > 0)
            return item;
    }
    // A normal answer during loading, not an error by itself.
    return nullptr;
}

} // namespace

// Opens the real root view at 400 by 800 for each case and reads the geometry and icons from the
// live QML items.
class AccountFormPagesTest : public QObject
{
    Q_OBJECT
private slots:
    // The style has to be chosen before the first Qt Quick Controls type is loaded; later calls
    // have no effect.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // One row for each form, carrying the whole route, so the test body is the same for all five.
    // Optional names and numbers are left as std::nullopt.
    void narrowFormsStand24FromTheTopAnd32FromTheSides_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("register") << routes::to(RegisterArgs{});
        QTest::newRow("forgot password") << routes::to(ForgotPasswordArgs{});
        QTest::newRow("one-time code") << routes::to(OtpArgs{QStringLiteral("6281234567890")});
        QTest::newRow("set password") << routes::to(SetPasswordArgs{QStringLiteral("token"), std::nullopt, std::nullopt});
        QTest::newRow("verification flow")
            << routes::to(VerificationOtpFlowArgs{QStringLiteral("6281234567890"), std::nullopt,
                                                  VerificationOtpFlowArgs::passwordReset});
    }
    void narrowFormsStand24FromTheTopAnd32FromTheSides()
    {
        QFETCH(Route, route);
        SessionFixture session;
        // Made after the session, whose platform services it uses, and so destroyed before it.
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(400, 800)), qPrintable(shown.error));
        QVERIFY(shown.showOnly(route));
        // Waits until the form exists and has a width; the next line then looks it up again to
        // keep the pointer.
        QTRY_VERIFY(formPage(shown.rootItem));
        QQuickItem* page = formPage(shown.rootItem);
        QCOMPARE(page->property("pad").toReal(), 24.0);
        QCOMPARE(page->property("sidePad").toReal(), 32.0);
        // 64 is the side padding counted twice, 2 x 32: a page 400 wide must leave 336 for its
        // content.
        QCOMPARE(page->property("availableWidth").toReal(), page->width() - 64);
        QVERIFY2(shown.warnings.isEmpty(), qPrintable(shown.warnings.join('\n')));
    }

    // Takes the flow from sending the code to the password step through the page's state, without
    // typing in the fields, then checks the icon of each password field.
    void thePasswordStepCarriesTheLockIcons()
    {
        SessionFixture session;
        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(400, 800)), qPrintable(shown.error));
        QObject* state = shown.showOnly(routes::to(VerificationOtpFlowArgs{
            QStringLiteral("6281234567890"), std::nullopt, VerificationOtpFlowArgs::passwordReset}));
        QVERIFY(state);
        // The reply must be in place before "send" is invoked, as step 1 is awaited on the
        // strength of it.
        session.server.onJson("POST", "/api/v1/auth/otp/request", 200,
                              QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}});
        // Called by name through the meta-object, since showOnly hands the state back as a plain
        // QObject. A misspelt name would not fail to compile; the wait for the step below would
        // time out.
        QMetaObject::invokeMethod(state, "send");
        QTRY_COMPARE(state->property("step").toInt(), 1);
        state->setProperty("code", QStringLiteral("1234"));
        QMetaObject::invokeMethod(state, "verify");
        QTRY_COMPARE(state->property("step").toInt(), 2);
        QTRY_VERIFY(qml_items::findVisible(shown.rootItem, QStringLiteral("confirmField")));
        const QList<std::pair<QString, QString>> fields{{QStringLiteral("newPasswordField"), QStringLiteral("lock.svg")},
                                                        {QStringLiteral("confirmField"), QStringLiteral("lock_reset.svg")}};
        for (const auto& [name, icon] : fields) {
            QQuickItem* field = qml_items::findVisible(shown.rootItem, name);
            QVERIFY(field);
            // Searched inside the field and not from the root, because both fields use the same
            // name for their icon.
            QQuickItem* image = qml_items::findVisible(field, QStringLiteral("leadingIcon"));
            QVERIFY2(image, qPrintable(name));
            // The file ending tells the two apart: "lock_reset.svg" does not end with "lock.svg",
            // so swapped icons fail.
            QVERIFY2(image->property("source").toUrl().toString().endsWith(icon), qPrintable(name));
        }
    }
};

QTEST_MAIN(AccountFormPagesTest)
#include "tst_account_form_pages.moc"
