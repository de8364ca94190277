// The entry point of a shared test executable: `<executable> <program> [Qt
// Test arguments]` runs the test program registered as <program> (a tst_*.cpp
// file name without the extension) as if it were its own executable.

#include "test_registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, tavelin::test::MainFunction> &registry()
{
    static std::map<std::string, tavelin::test::MainFunction> mains;
    return mains;
}

}  // namespace

bool tavelin::test::registerMain(const char *file, MainFunction main)
{
    std::string name(file);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    registry()[name] = main;
    return true;
}

int main(int argc, char *argv[])
{
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s <test program> [Qt Test arguments]\ntest programs:\n", argv[0]);
        for (const auto &[name, main] : registry())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The program's name stands in argv[0]: Qt takes the application name,
    // and with it the settings and data folders, from there.
    std::vector<char *> arguments(argv + 1, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
