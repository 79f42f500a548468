// Where the test programs find the source tree and the build. The folders
// are compiled into one small file only, so the rest of the tests compile to
// the same objects in every clone and the compiler cache hits.
#pragma once

#include <string>

namespace SLV::test {

// The source root (holds data/ and tests/).
const std::string& SourceDir();
// The build's runnable folder: the program beside a copy of data/.
const std::string& RunDir();
// The build folder.
const std::string& BinaryDir();

}  // namespace SLV::test
