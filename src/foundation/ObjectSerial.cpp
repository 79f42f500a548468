#include "foundation/ObjectSerial.h"

#include <mutex>
#include <unordered_set>

namespace SLV {

namespace {

// Objects are made on loading threads too; shards keep those from queueing
// behind one lock.
constexpr uint64_t kShards = 16;

struct LiveShard
{
    std::mutex mMutex;
    std::unordered_set<uint64_t> mSerials;
};

LiveShard& ShardOf(uint64_t serial)
{
    // Never destroyed: objects in static storage may die after it would.
    static LiveShard* shards = new LiveShard[kShards];
    return shards[serial % kShards];
}

uint64_t Register(uint64_t serial)
{
    LiveShard& shard = ShardOf(serial);
    std::lock_guard lock(shard.mMutex);
    shard.mSerials.insert(serial);
    return serial;
}

}  // namespace

bool IsObjectSerialLive(uint64_t serial)
{
    if (serial == 0)
        return false;
    LiveShard& shard = ShardOf(serial);
    std::lock_guard lock(shard.mMutex);
    return shard.mSerials.count(serial) != 0;
}

ObjectSerial::ObjectSerial() : mValue(Register(NewObjectSerial())) {}

ObjectSerial::ObjectSerial(const ObjectSerial&) : mValue(Register(NewObjectSerial())) {}

ObjectSerial::~ObjectSerial()
{
    LiveShard& shard = ShardOf(mValue);
    std::lock_guard lock(shard.mMutex);
    shard.mSerials.erase(mValue);
}

}  // namespace SLV
