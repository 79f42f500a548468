// A logger for a suite of the shared scene when the program has none yet,
// gone with the suite.
#pragma once

#include <gtest/gtest.h>

#include "foundation/SLVLogger.h"

namespace SLV::test {

class SuiteLoggerFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!gSLVLogger)
            sLogger = new SLVLogger;
    }
    static void TearDownTestSuite()
    {
        delete sLogger;
        sLogger = nullptr;
    }

    static inline SLVLogger* sLogger = nullptr;
};

}  // namespace SLV::test
