#include "script/PSWrap.h"

namespace SLV {

namespace {

// Scripts run on the main thread only, so plain counters do.
int32_t gLiveCount = 0;
int32_t gTotalCount = 0;

}  // namespace

PSWrap::PSWrap()
{
    ++gLiveCount;
    ++gTotalCount;
}

PSWrap::PSWrap(const PSWrap& other) : mId(other.mId), mOwner(other.mOwner)
{
    ++gLiveCount;
    ++gTotalCount;
}

PSWrap::~PSWrap()
{
    --gLiveCount;
}

int32_t PSWrap::GetLiveCount()
{
    return gLiveCount;
}

int32_t PSWrap::GetTotalCount()
{
    return gTotalCount;
}

}  // namespace SLV
