#include "world/SceneUserTags.h"

#include <cstdlib>

#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"

namespace SLV {

namespace {

int FindEntry(const std::string& sceneName)
{
    return gUserConfig ? gUserConfig->FindScene(sceneName) : -1;
}

void TakeList(StringArray& list, StringArray& out)
{
    for (int32_t i = 0; i < list.count; ++i)
        out.Add(list.strings[size_t(i)]);
    list.SetSize(0, list.capacity);
    list.selected = -1;
}

}  // namespace

std::string GetSceneUserTagValue(const std::string& sceneName, const std::string& key)
{
    if (!gUserConfig)
        return {};
    return gUserConfig->GetSceneTag(FindEntry(sceneName), key);
}

double GetSceneUserTagValueNumber(const std::string& sceneName, const std::string& key)
{
    const std::string text = GetSceneUserTagValue(sceneName, key);
    return std::strtod(text.c_str(), nullptr);
}

bool SetSceneUserTagValue(const std::string& sceneName, const std::string& key, float value)
{
    if (!gUserConfig)
        return false;
    return gUserConfig->SetSceneTag(FindEntry(sceneName), key, FloatToString(value, 8));
}

bool RemoveSceneUserTag(const std::string& sceneName, const std::string& key)
{
    if (!gUserConfig)
        return false;
    return gUserConfig->SetSceneTag(FindEntry(sceneName), key, std::string());
}

RectF GetUserSceneRect(const std::string& sceneName)
{
    const int index = FindEntry(sceneName);
    if (index < 0 || index >= gUserConfig->mSceneBounds.count)
        return RectF();
    const SceneBoundsRecord& r = gUserConfig->mSceneBounds.data[index];
    return RectF(r.x1, r.y1, r.x2, r.y2);
}

void TakeAllUserScenes(StringArray& out)
{
    if (!gUserConfig)
        return;
    UserConfig& config = *gUserConfig;
    for (int32_t i = 0; i < config.mSceneNames.count; ++i)
        if (i < config.mSceneMappable.count && config.mSceneMappable.data[i])
            out.Add(config.mSceneNames.strings[size_t(i)]);
    StringArray unused;
    TakeList(config.mNewMappableScenes, unused);
    TakeList(config.mRemovedMappableScenes, unused);
    TakeList(config.mUpdatedMappableScenes, unused);
}

void TakeAddedUserScenes(StringArray& out)
{
    if (gUserConfig)
        TakeList(gUserConfig->mNewMappableScenes, out);
}

void TakeRemovedUserScenes(StringArray& out)
{
    if (gUserConfig)
        TakeList(gUserConfig->mRemovedMappableScenes, out);
}

void TakeUpdatedUserScenes(StringArray& out)
{
    if (gUserConfig)
        TakeList(gUserConfig->mUpdatedMappableScenes, out);
}

}  // namespace SLV
