// The one-time-code input offscreen: typed and pasted letters never get in,
// at most four digits are kept, each edit reaches the owner once, and the
// row shrinks as a whole on a short width.
#include "core/widgets/otp_code_input.h"
#include "main/app_root.h"
#include "test_platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

class OtpCodeInputTest : public QObject
{
    Q_OBJECT

    struct View
    {
        // The order of the members matters: app takes platform.services in its initialiser, and
        // object is destroyed before the window and the engine that its item uses.
        TestPlatform platform;
        AppRoot app{platform.services};
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QObject> object;
        QQuickItem* item = nullptr;
        QQuickItem* input = nullptr;
        QList<QQmlError> warnings;

        QString warningText() const
        {
            QStringList lines;
            for (const auto& warning : warnings)
                lines << warning.toString();
            return lines.join(u'\n');
        }

        // Builds the input in a window of the given width. It gives false when the item can't be
        // created, the window is never exposed or the inner field isn't found, so item and input
        // may be used only after true.
        bool load(int width)
        {
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            engine.setOutputWarningsToStandardError(false);
            // Connected before the component is created, so that warnings raised during loading
            // are collected too.
            QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                             [this](const QList<QQmlError>& list) { warnings << list; });
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport Tavelin\nOtpCodeInput {}\n", QUrl());
            object.reset(component.create());
            item = qobject_cast<QQuickItem*>(object.get());
            if (!item)
                return false;
            window.resize(width, 200);
            // This sets only the visual parent, which puts the item in the window's scene. The
            // unique_ptr still owns it.
            item->setParentItem(window.contentItem());
            item->setWidth(width);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
            input = item->findChild<QQuickItem*>(QStringLiteral("otpCodeField"));
            return input != nullptr;
        }
    };

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("digits") << "1234" << "1234";
        QTest::newRow("letters among digits") << "1a2b3c4" << "1234";
        QTest::newRow("more than four") << "123456" << "1234";
        QTest::newRow("the prefix pasted along") << "tvl-9876" << "9876";
        // These characters are decimal digits to Unicode, so a test by QChar::isDigit would let
        // them in. The row holds the rule to 0 to 9.
        QTest::newRow("other scripts' digits are not digits here") << QStringLiteral("١٢٣٤") << "";
        QTest::newRow("nothing") << "" << "";
    }
    void rules()
    {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        // This comes before validate(), which rewrites text in place; afterwards only the filtered
        // text would be left to check.
        QCOMPARE(otp_code::digits(text), digits);
        OtpDigitsValidator validator;
        int position = int(text.size());
        // The validator filters instead of rejecting, so even an empty text is Acceptable. For
        // "1a2b3c4" the position goes in as 7 and comes out as 4, the end of "1234".
        QCOMPARE(validator.validate(text, position), QValidator::Acceptable);
        QCOMPARE(text, digits);
        QCOMPARE(position, int(digits.size()));
    }

    // The arguments are the code before and after an edit. Only the step from fewer than four
    // digits to four counts, so a paste into an empty field completes, and a full code that stays
    // the same doesn't complete again.
    void completesOnlyWhenTheLastDigitArrives()
    {
        QVERIFY(otp_code::completes(QStringLiteral("123"), QStringLiteral("1234")));
        QVERIFY(otp_code::completes(QString(), QStringLiteral("1234")));
        QVERIFY(!otp_code::completes(QStringLiteral("1234"), QStringLiteral("1234")));
        QVERIFY(!otp_code::completes(QStringLiteral("12"), QStringLiteral("123")));
    }

    void typingAndPasting()
    {
        View view;
        QVERIFY(view.load(600));
        QStringList edits;
        // The signal is declared in QML and has no C++ member to point at, so the connection is
        // made by its signature in text.
        connect(view.item, SIGNAL(edited(QString)), this, SLOT(recordEdit(QString)));
        edits_ = &edits;
        view.input->forceActiveFocus();
        for (const char key : {'1', 'x', '2'})
            QTest::keyClick(&view.window, key);
        QCOMPARE(view.input->property("text").toString(), QStringLiteral("12"));
        // Each edit reports digits only (a dropped letter reports them unchanged).
        QCOMPARE(edits.first(), QStringLiteral("1"));
        QCOMPARE(edits.last(), QStringLiteral("12"));
        for (const QString& edit : edits)
            QVERIFY2(otp_code::digits(edit) == edit, qPrintable(edit));

        // Pasted after "12" this makes "12a3b4c5", whose digits are 12345; the cut to four leaves
        // "1234".
        QGuiApplication::clipboard()->setText(QStringLiteral("a3b4c5"));
        QTest::keySequence(&view.window, QKeySequence::Paste);
        QCOMPARE(view.input->property("text").toString(), QStringLiteral("1234"));
        QCOMPARE(edits.last(), QStringLiteral("1234"));
        QCOMPARE(view.item->property("shrink").toReal(), 1.0);
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warningText()));
        // The list is local to this test, so the pointer is cleared before the list goes.
        edits_ = nullptr;
    }

    void shrinksOnAShortWidth()
    {
        View view;
        QVERIFY(view.load(240));
        const qreal shrink = view.item->property("shrink").toReal();
        QVERIFY(shrink < 1.0);
        // The scaled row has to fit into 240; the half pixel allows for rounding.
        QVERIFY(view.item->property("naturalWidth").toReal() * shrink <= 240.5);
        QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warningText()));
    }

public slots:
    // Qt Test runs private slots as tests, so this one is public to stay a mere receiver. Edits
    // that come while no list is set are dropped.
    void recordEdit(const QString& code)
    {
        if (edits_)
            *edits_ << code;
    }

private:
    QStringList* edits_ = nullptr;
};

QTEST_MAIN(OtpCodeInputTest)
#include "tst_otp_code_input.moc"
