/*
 * Hands out three folders fixed by macros at compile time; each string is made on its first call.
 */
#include "common/Paths.h"

namespace SLV::test {

const std::string& SourceDir()
{
    static const std::string dir = SLV_TEST_SOURCE_DIR;
    return dir;
}

const std::string& RunDir()
{
    static const std::string dir = SLV_TEST_RUN_DIR;
    return dir;
}

const std::string& BinaryDir()
{
    static const std::string dir = SLV_TEST_BINARY_DIR;
    return dir;
}

}  // namespace SLV::test
