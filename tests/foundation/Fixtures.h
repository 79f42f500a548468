// Shared helpers of the foundation tests.
#pragma once

#include "common/PrivateCopy.h"
#include "common/ScratchFolder.h"
#include "foundation/SLVLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SLV::test {

// A live logger for the test's duration, so statistics and rings are written.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }

    int Stat(int slot) { return mLogger->items[slot].Int(); }

    std::unique_ptr<SLVLogger> mLogger;
};

}  // namespace SLV::test
