// The scene entries the user configuration keeps (name, rectangle, user-scene
// flag, key/value tags) and its three lists of scenes added, removed and
// updated since scripts last asked. Every scene reaches the one
// configuration; without one the reads are empty and the writes refused.
#pragma once

#include <string>

#include "foundation/Rect.h"

namespace SLV {

class StringArray;

// The value stored for the scene and key; "" when either is unknown.
std::string GetSceneUserTagValue(const std::string& sceneName, const std::string& key);
// The number the value begins with; 0 when it begins with none or is unknown.
double GetSceneUserTagValueNumber(const std::string& sceneName, const std::string& key);
// The longest decimal number the text begins with; 0 when it begins with none.
double LeadingDecimalNumber(const std::string& text);
// The number as text of at most 8 decimals; false for an unknown scene or an empty key.
bool SetSceneUserTagValue(const std::string& sceneName, const std::string& key, float value);
// The text as it stands; an empty one removes the key (false when it was not there).
bool SetSceneUserTagValue(const std::string& sceneName, const std::string& key, const std::string& value);
// False when the key is not there.
bool RemoveSceneUserTag(const std::string& sceneName, const std::string& key);
// The scene's file is there; false for an unknown scene.
bool GetUserSceneExists(const std::string& sceneName);
// All zeros for an unknown scene or one without a rectangle.
RectF GetUserSceneRect(const std::string& sceneName);
// The flagged entries in entry order; the three lists are emptied.
void TakeAllUserScenes(StringArray& out);
// Each list handed out and emptied (its room kept).
void TakeAddedUserScenes(StringArray& out);
void TakeRemovedUserScenes(StringArray& out);
void TakeUpdatedUserScenes(StringArray& out);

}  // namespace SLV
