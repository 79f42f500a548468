// A script's handle to a particle system: the system's id and the scene that
// owns it, checked on every use. Every handle is counted, so that shut-down
// can report handles that scripts never gave back.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;

class PSWrap
{
public:
    PSWrap();
    PSWrap(const PSWrap& other);
    PSWrap& operator=(const PSWrap& other) = default;
    ~PSWrap();

    // Handles alive now, and handles ever made.
    static int32_t GetLiveCount();
    static int32_t GetTotalCount();

    int32_t mId = -1;
    Scene* mOwner = nullptr;
};

}  // namespace SLV
