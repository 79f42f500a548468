// The activity's place in the scene body. The activity keeps no record of its
// own yet: the body says it carries none and reads none.
#include "foundation/File.h"
#include "foundation/StringArray.h"
#include "persistence/SceneRecords.h"
#include "world/Scene.h"

namespace SLV {

void WriteSceneActivity(Scene&, File& file) { file.SaveUChar(0); }

void ReadSceneActivity(Scene&, File&) {}

void GetSceneActivityBlueprintNames(Scene&, StringArray& names) { names.SetSize(0, 0); }

bool SceneActivityHasEntry(Scene&, const std::string&) { return false; }

}  // namespace SLV
