// The activity's place in the scene body: a byte that says whether the
// activity record follows, then the record.
#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "foundation/File.h"
#include "foundation/StringArray.h"
#include "persistence/SceneRecords.h"
#include "world/SceneRuntime.h"

namespace SLV {

void WriteSceneActivity(SceneRuntime& runtime, File& file)
{
    file.SaveUChar(1);
    runtime.mActivity->Save(file);
}

void ReadSceneActivity(SceneRuntime& runtime, File& file)
{
    runtime.mActivity->Load(file);
}

void GetSceneActivityBlueprintNames(SceneRuntime& runtime, StringArray& names)
{
    names.SetSize(0, 0);
    const Activity& activity = *runtime.mActivity;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        names.Add(activity.GetAt(i)->GetName());
}

bool SceneActivityHasEntry(SceneRuntime& runtime, const std::string& name)
{
    const Activity& activity = *runtime.mActivity;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        if (activity.GetAt(i)->mName == name)
            return true;
    return false;
}

}  // namespace SLV
