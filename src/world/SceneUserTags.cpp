/*
 * Free functions over the one global user configuration, with no state of their own. Tag reads and
 * writes turn the scene name into an entry index through FindEntry and leave the rest to the
 * configuration. Numbers are stored as text and parsed back by LeadingDecimalNumber. The Take
 * functions append to the caller's array and empty the configuration's lists, so a change is
 * handed out once.
 */
#include "world/SceneUserTags.h"

#include <charconv>
#include <system_error>

#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"

namespace SLV {

namespace {

// Gives -1 without a configuration, so a caller that rejects negative indices may then use
// gUserConfig directly.
int FindEntry(const std::string& sceneName)
{
    return gUserConfig ? gUserConfig->FindScene(sceneName) : -1;
}

void TakeList(StringArray& list, StringArray& out)
{
    for (int32_t i = 0; i < list.count; ++i)
        out.Add(list.strings[size_t(i)]);
    // Drops the entries but keeps the capacity, and clears the selection, which would otherwise
    // point past the end.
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
    return LeadingDecimalNumber(GetSceneUserTagValue(sceneName, key));
}

// The scan first proves that a number is there, then from_chars converts it. For "+12.5abc" it
// passes the sign, finds "12" and "5", and the result is 12.5, the tail being ignored.
double LeadingDecimalNumber(const std::string& text)
{
    // Only digits, a point and an exponent: no spaces, hex, "inf" or "nan",
    // which a plain strtod would take.
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p != end && *p >= '0' && *p <= '9')
        ++p;
    bool any = p != digits;
    if (p != end && *p == '.')
    {
        // Digits on either side of the point are enough: "5." and ".5" pass, while "." alone gives
        // 0.
        const char* fraction = ++p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        any = any || p != fraction;
    }
    if (!any)
        return 0.0;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over.
    const char* number = begin != end && *begin == '+' ? begin + 1 : begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(number, end, value, std::chars_format::general);
    (void)stop;
    // A number out of double's range, such as "1e999", also gives 0.
    return error == std::errc() ? value : 0.0;
}

bool GetUserSceneExists(const std::string& sceneName)
{
    // The availability array is indexed like the scene entries but may be shorter, hence the
    // second bound.
    const int index = FindEntry(sceneName);
    return index >= 0 && index < gUserConfig->mSceneAvailable.count && gUserConfig->mSceneAvailable.data[index];
}

bool SetSceneUserTagValue(const std::string& sceneName, const std::string& key, float value)
{
    if (!gUserConfig)
        return false;
    return gUserConfig->SetSceneTag(FindEntry(sceneName), key, FloatToString(value, 8));
}

bool SetSceneUserTagValue(const std::string& sceneName, const std::string& key, const std::string& value)
{
    if (!gUserConfig)
        return false;
    return gUserConfig->SetSceneTag(FindEntry(sceneName), key, value);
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
    // The full listing already covers the pending changes, so they are discarded; otherwise the
    // next Take calls would report them again.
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
