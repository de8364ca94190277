#pragma once

// The test programs of one folder share an executable (tests/CMakeLists.txt):
// every tst_*.cpp registers its Qt Test main under its file name, and
// test_main.cpp runs the one named first on the command line. The build
// includes this header ahead of each test source, so QTEST_MAIN and its
// variants register instead of defining main().

#include <QtTest/qtest.h>

namespace tavelin::test {

using MainFunction = int (*)(int argc, char *argv[]);

// `file` is the registering source's path; the program name is its file name
// without the extension ("tst_app_env").
bool registerMain(const char *file, MainFunction main);

}  // namespace tavelin::test

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                      \
    static int tavelinTestMain_##TestObject(int argc, char *argv[])                              \
    {                                                                                            \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                       \
        __VA_ARGS__                                                                              \
        TestObject tc;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                               \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }                                                                                            \
    [[maybe_unused]] static const bool tavelinTestRegistered_##TestObject =                      \
        ::tavelin::test::registerMain(__FILE__, &tavelinTestMain_##TestObject);
