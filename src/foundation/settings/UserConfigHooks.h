// What the user configuration's storage reaches above its layer: the Steam
// cloud, set by the Steam service while it lives, and the scene libraries,
// set by the libraries' layer. Unset, the cloud is not running and no
// library lists a scene, so the configuration keeps to its local file.
#pragma once

#include <string>
#include <vector>

namespace SLV {

class File;
class LibraryItem;

// One file of a scene library: its name without the folder, and its item (null when unknown).
struct SceneLibraryFile
{
    std::u16string mFileName;
    LibraryItem* mItem = nullptr;
};

struct UserConfigHooks
{
    void* mCloud = nullptr;
    bool (*mCloudRunning)(void* cloud) = nullptr;
    bool (*mCloudRead)(void* cloud, const std::string& fileName, File& archive) = nullptr;
    bool (*mCloudWrite)(void* cloud, const std::string& fileName, File& archive) = nullptr;
    bool (*mCloudDelete)(void* cloud, const std::string& fileName) = nullptr;
    // The files of the workshop scene library, then of the scene library.
    void (*mListSceneFiles)(std::vector<SceneLibraryFile>& out) = nullptr;
};

// The one table; the layers above fill in their parts.
UserConfigHooks& GetUserConfigHooks();

}  // namespace SLV
