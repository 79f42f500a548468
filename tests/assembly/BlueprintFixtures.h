// Writers of old record versions, field by field as those versions stored
// them, and a binary or XML archive read back from the start.
#pragma once

#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/Vector.h"

namespace SLV::test {

// Rewinds a written archive for reading: binary to 0, XML through its text.
void Rewind(File& file);

struct OldJoint
{
    int version = 7;
    std::string name = "J";
    float angle = 0.0f;
    bool mount = false, autoObjects = false, involuntary = false, autoTerrain = false, autoWorld = false;
    bool gear = false, gearPins = false;
    // Poses of version 2 and later: names and angles, then the selection.
    std::vector<std::pair<std::string, float>> poses{};
    int selectedPose = 0;
};
void WriteJoint(File& file, const OldJoint& joint);

struct OldMO
{
    int version = 10;
    std::string name = "M";
    std::string texture = "wheel";
    VectorF scale{1.0f, 1.0f};
};
void WriteMO(File& file, const OldMO& mo);

struct OldBlueprint
{
    int version = 24;
    std::string name = "Old";
    std::string tag{};  // versions 13 to 16
    std::vector<OldMO> mos{};
    int selectedMO = 0;
    std::vector<OldJoint> joints{};
    int lights = 0;  // light entries, version 6 on
    std::string soundFile{};  // one sound set with this file, version 12 on
    std::string script = "return 1", retired = "retired", notes = "notes";
};
void WriteBlueprint(File& file, const OldBlueprint& blueprint);

}  // namespace SLV::test
