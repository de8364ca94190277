// Phone-number normalisation, initials and the role tests.
#include "core/utils/initials.h"
#include "core/utils/phone_formatter.h"
#include "core/utils/user_roles.h"

#include <QTest>

// Qt Test runs each slot once per row of the table filled by the slot of the same name ending in
// _data. Column names and types must match the QFETCH calls, or the test aborts at run time.
class PhoneAndInitialsTest : public QObject
{
    Q_OBJECT
private slots:
    void phoneNumbersBecomeOneForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading zero") << "0812 3456 7890" << "6281234567890";
        QTest::newRow("plus country code") << "+62 812-3456-7890" << "6281234567890";
        QTest::newRow("no prefix") << "81234567890" << "6281234567890";
        QTest::newRow("country code without plus") << "6281234567890" << "6281234567890";
        // A lone 6 does not yet count as the country code 62, so it is taken as a local digit and
        // prefixed: 62 + 6 gives 626.
        QTest::newRow("single 6") << "6" << "626";
        QTest::newRow("single 0") << "0" << "62";
        // Only the leading zero is replaced by 62. The rest, 621, is not checked again for a
        // country code, so the result is 62 + 621.
        QTest::newRow("zero then 62 stays one 62") << "0621" << "62621";
        QTest::newRow("brackets and dots") << "(0812) 34.56" << "628123456";
        QTest::newRow("empty") << "" << "";
        // Without any digit the result stays empty, while a lone 0 above still yields the bare
        // prefix 62.
        QTest::newRow("no digits") << "+-" << "";
        QTest::newRow("letters only") << "abc" << "";
    }
    void phoneNumbersBecomeOneForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(PhoneFormatter::format(typed), expected);
    }

    void initialsOfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "ana budi" << "AB";
        QTest::newRow("two blanks between words") << "ana  budi" << "AB";
        QTest::newRow("three words take two") << "ana budi citra" << "AB";
        QTest::newRow("surrounding blanks and tab") << "  ana\tbudi " << "AB";
        QTest::newRow("one word") << "siti" << "S";
        QTest::newRow("blanks only") << "   " << "TVL";
        QTest::newRow("empty") << "" << "TVL";
        // The first character takes four UTF-8 bytes and becomes a surrogate pair in a QString, so
        // its initial is two code units long; taking one QChar would cut it in half. The x after
        // \x80 also ends the hex escape, which a letter from a to f would extend.
        QTest::newRow("character outside the basic plane") << QString::fromUtf8("\xF0\x9D\x90\x80x budi")
                                                            << QString::fromUtf8("\xF0\x9D\x90\x80") + "B";
    }
    void initialsOfNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // TVL is the fallback passed in by the caller, expected back when the name holds no word
        // at all.
        QCOMPARE(initials::of(name, QStringLiteral("TVL")), expected);
    }

    void roleTestsAreExact_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("developer");
        QTest::newRow("member") << "member" << false << false;
        QTest::newRow("moderator") << "moderator" << false << false;
        QTest::newRow("admin") << "admin" << true << false;
        // A developer passes the admin test too, but an admin does not pass the developer test.
        QTest::newRow("developer") << "developer" << true << true;
        QTest::newRow("capitalised admin") << "Admin" << false << false;
        QTest::newRow("admin with a blank") << "admin " << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void roleTestsAreExact()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        QFETCH(bool, developer);
        QCOMPARE(user_roles::isAdminRole(role), admin);
        QCOMPARE(user_roles::isDeveloperRole(role), developer);
    }
};

QTEST_GUILESS_MAIN(PhoneAndInitialsTest)
#include "tst_phone_and_initials.moc"
