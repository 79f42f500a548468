// Runs tests in a copy of the test program placed in a private folder. The log
// files, the data folder and marker files live beside the program, where
// parallel test processes would otherwise share them, so tests that write or
// count log lines or markers run this way.
#pragma once

#include <string>

namespace SLV::test {

// Runs the tests of the gtest filter (disabled tests included) in a private
// copy of this program. True when something ran and all of it passed.
bool RunInPrivateCopy(const std::string& filter);

}  // namespace SLV::test
