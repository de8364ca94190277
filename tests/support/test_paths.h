#pragma once

#include <QString>
#include <QtGlobal>

// Paths of the build and of the source tree that some tests need (the app's
// program, the host's build folder, the demo server and its data). ctest hands them
// over in the environment rather than compiling them in, so that the tests
// compile the same in every clone and a compiler cache reuses them. Running
// such a test program by hand needs the variables set.
namespace test_paths {
inline QString hostBinary() { return qEnvironmentVariable("TAVELIN_HOST_BINARY"); }
inline QString hostBuildDir() { return qEnvironmentVariable("TAVELIN_HOST_BUILD_DIR"); }
inline QString demoServerBinary() { return qEnvironmentVariable("TAVELIN_DEMO_SERVER_BINARY"); }
inline QString demoDataDir() { return qEnvironmentVariable("TAVELIN_DEMO_DATA_DIR"); }
} // namespace test_paths
