// What the blueprint editor's owners ask of the blueprint files: a file read
// into an off-world assembly, a snapshot read back, the edited assembly built
// again from its entries. The scene sets the table when it makes the owners.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class Assembly;
class File;

struct BlueprintEditHooks
{
    void* context = nullptr;
    // Reads folder\fileName (or explicitPath, a backup) into the assembly for
    // the blueprint editor; false when nothing readable was found.
    bool (*loadBlueprintFile)(void* context, const std::u16string& folder, const std::u16string& fileName,
                              Assembly* assembly, int32_t scriptMode, bool chooseStartPose,
                              const std::u16string& explicitPath) = nullptr;
    // Reads a blueprint record back into the assembly and builds it.
    bool (*readBlueprintAndBuild)(void* context, File& file, Assembly* assembly) = nullptr;
    // Builds the assembly again from its blueprint (moveOnly: positions only).
    void (*rebuildFromBlueprint)(void* context, Assembly* assembly, bool moveOnly) = nullptr;
};

}  // namespace SLV
