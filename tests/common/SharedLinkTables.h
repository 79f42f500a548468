// One set of hook tables, filled as a scene's, for the objects, lists and
// grids a test makes outside any scene.
#pragma once

#include "world/scene/SceneLinkTables.h"

namespace SLV::test {

inline const SceneLinkTables& SharedLinkTables()
{
    static const SceneLinkTables tables;
    return tables;
}

}  // namespace SLV::test
