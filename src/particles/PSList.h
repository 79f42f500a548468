// An owning list of particle systems with the flat id table and the list of
// active systems that the per-step update walks. Scenes and the material
// manager each keep one.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

class PS;

class PSList
{
public:
    // Room reserved at construction; neither array is limited to it.
    static constexpr int32_t ReservedCount = 4096;

    PSList();
    ~PSList();
    PSList(const PSList&) = delete;
    PSList& operator=(const PSList&) = delete;

    // A new PS at the end, in the id table and active; null above 32767 PSs.
    PS* AddPS();
    // Deletes every PS from the end and empties the tables.
    void DeleteAll();

    DefaultMan<PS> mSystems;
    BasicArray<PS*> mTable;   // by id
    BasicArray<PS*> mActive;  // systems updated each step
};

}  // namespace SLV
