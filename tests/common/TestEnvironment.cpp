// Linked into every test program: the environment each of them needs, set
// before any test runs. (CTest's per-test environment takes one variable
// through gtest_discover_tests; a list there is read as property names.)
#include <cstdlib>

#include "common/Paths.h"
#include "script/bind/LuaBindings.h"

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        // No sound card here: OpenAL's null backend, unless a test run asks otherwise.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Tests and the program runs they start draw as fast as they can.
        setenv("SLV_NO_VSYNC", "1", 0);
        // Per-user folders land in the build tree, never in the real home.
        setenv("XDG_DATA_HOME", (SLV::test::BinaryDir() + "/tests/xdg").c_str(), 1);
        // Lua states open with the engine's classes, as in the program.
        SLV::InstallLuaBindings();
    }
};

const TestEnvironment gTestEnvironment;

}  // namespace
