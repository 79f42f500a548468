// The owner of a scene's root particle systems, with the flat table of every
// PS of every tree (the index is the PS id scripts and editors use) and the
// list of active roots that the step updates. Scenes and the material
// manager each keep one.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

class PS;
struct PSLinks;

class PSList
{
public:
    static constexpr int32_t ReservedCount = 4096;
    static constexpr int32_t MaxCount = 32768;

    PSList();
    ~PSList();
    PSList(const PSList&) = delete;
    PSList& operator=(const PSList&) = delete;

    // A new root at the end of the list, indexed and active; null at the limit.
    PS* AddPS();
    void AddToTable(PS* ps);
    // A PS going away leaves the table and the serial index (its destructor calls this).
    void Forget(const PS* ps);
    // The PS of a serial, wherever a rebuild put it; null once it is deleted.
    PS* GetBySerial(uint64_t serial) const;
    bool DeletePS(int32_t index);
    bool DeleteAll();
    void RemoveFromActive(PS* ps);
    // Table and active list rebuilt; every root reseeded with its list position + 1 and reset.
    void RebuildIndex();
    void ActivateAll();
    void ClearCollidedLists();
    // Every root and child takes its textures again (after a texture rescan).
    void RefreshParticleTextures();
    // One phase of every active root; timing adds to the logger's particle statistics.
    void UpdateAll(bool timing, bool emit);

    // The scene's tables its systems ask through, handed to each PS it takes in.
    const PSLinks* mLinks = nullptr;
    DefaultMan<PS> mPSs;
    BasicArray<PS*> mPSTable;    // by id
    BasicArray<PS*> mActivePSs;  // roots updated each step
    // Script handles find their PS here, since a rebuild renumbers the table.
    std::unordered_map<uint64_t, PS*> mBySerial;
};

}  // namespace SLV
