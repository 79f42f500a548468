// One set of hook tables, filled as a scene's, for the objects, lists and
// grids a test makes outside any scene.
#pragma once

#include "audio/SoundLinks.h"
#include "world/scene/SceneLinkTables.h"
#include "world/scene/SceneSoundLinks.h"

namespace SLV::test {

inline const SceneLinkTables& SharedLinkTables()
{
    static const SceneLinkTables tables;
    return tables;
}

// The sound front's owner tables, filled as the program's, for Sounds a test
// makes without a front.
inline const SoundOwnerTables& SharedSoundOwnerLinks()
{
    static const SoundOwnerTables tables = [] {
        SoundOwnerTables filled;
        LinkOwnersToSounds(filled);
        return filled;
    }();
    return tables;
}

}  // namespace SLV::test
