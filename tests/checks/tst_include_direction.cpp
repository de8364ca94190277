// The include direction of the app's sources (check_includes.sh): it finds
// planted offences, each once and nothing else, and the real tree has none.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// Runs the include checker as a child process over two source trees and compares its output and
// exit code with a table. Each data row gives a tree, the expected exit code and the expected
// report lines. Both the script and the trees are found from one folder, looked up at run time, so
// the test does not depend on the working directory while that search succeeds.
class IncludeDirectionTest : public QObject
{
    Q_OBJECT

    // This folder of the sources: the build folder lies inside the sources,
    // so it is found upwards from the test program.
    static QString here()
    {
        // Climbs one parent at a time until the script is found below the current directory.
        for (QDir dir(QCoreApplication::applicationDirPath());; ) {
            if (QFileInfo::exists(dir.filePath(QStringLiteral("tests/checks/check_includes.sh"))))
                return dir.filePath(QStringLiteral("tests/checks"));
            // cdUp() fails at the root, which ends the otherwise endless loop; the compiled-in
            // source path is then the fallback.
            if (!dir.cdUp())
                return QFileInfo(QStringLiteral(__FILE__)).absolutePath();
        }
    }

private slots:
    void offendingIncludesAreReported_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("reported");
        // Order, wording and line numbers must all match, so moving an include in a fixture means
        // editing its entry here.
        QTest::newRow("planted offences") << here() + QStringLiteral("/fixtures/planted") << 1
                                          << QStringList{
                                                 QStringLiteral("core/network/client.cpp:3: core includes a feature: "
                                                                "features/auth/data/token.h"),
                                                 QStringLiteral("core/session/store.h:2: core includes a feature: "
                                                                "../../features/auth/data/token.h"),
                                                 QStringLiteral("features/auth/presentation/login_screen.cpp:7: "
                                                                "presentation of auth includes presentation of group: "
                                                                "features/group/presentation/group_screen.h"),
                                                 QStringLiteral("features/group/presentation/screens/group_screen.cpp:1: "
                                                                "presentation of group includes presentation of auth: "
                                                                "../../../auth/presentation/login_screen.h"),
                                             };
        QTest::newRow("the app") << QDir::cleanPath(here() + QStringLiteral("/../../src/app")) << 0 << QStringList{};
    }
    void offendingIncludesAreReported()
    {
        QFETCH(QString, tree);
        QFETCH(int, exitCode);
        QFETCH(QStringList, reported);
        // Stops a wrong path from passing as a tree with no offences.
        QVERIFY2(QFileInfo(tree + QStringLiteral("/core")).isDir(), qPrintable(tree));

        QProcess check;
        check.start(QStringLiteral("bash"), {here() + QStringLiteral("/check_includes.sh"), tree});
        QVERIFY(check.waitForFinished(60000));
        const QString errors = QString::fromUtf8(check.readAllStandardError());
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // Skipping empty parts drops the piece after the final newline: "a\n" gives one line, and
        // no output gives an empty list.
        const QStringList lines =
            QString::fromUtf8(check.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Compared before the exit code, so a failure shows the differing report first.
        QCOMPARE(lines, reported);
        QCOMPARE(check.exitCode(), exitCode);
    }
};

QTEST_GUILESS_MAIN(IncludeDirectionTest)
#include "tst_include_direction.moc"
