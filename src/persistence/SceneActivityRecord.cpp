// The activity's place in the scene body: a byte that says whether the
// activity record follows, then the record.
#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "foundation/File.h"
#include "foundation/StringArray.h"
#include "persistence/SceneRecords.h"
#include "world/scene/Scene.h"

namespace SLV {

void WriteSceneActivity(Scene& scene, File& file)
{
    file.SaveUChar(1);
    scene.mActivity->Save(file);
}

void ReadSceneActivity(Scene& scene, File& file)
{
    scene.mActivity->Load(file);
}

void GetSceneActivityBlueprintNames(Scene& scene, StringArray& names)
{
    names.SetSize(0, 0);
    const Activity& activity = *scene.mActivity;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        names.Add(activity.GetAt(i)->GetName());
}

bool SceneActivityHasEntry(Scene& scene, const std::string& name)
{
    const Activity& activity = *scene.mActivity;
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        if (activity.GetAt(i)->mName == name)
            return true;
    return false;
}

}  // namespace SLV
