// The one-shot requests a scene's scripts and keys leave for the game's
// frame, which takes (reads and clears) each, and the shell's: the textures
// the main loop preloads (emptied once drawn) and a Lua text run at the next
// update.
#pragma once

#include <string>

#include "foundation/BasicArray.h"

namespace SLV {

class Assembly;
class Texture;

struct SceneRequests
{
    bool TakeSaveDiscoveryMapRequest()
    {
        const bool requested = mSaveDiscoveryMapRequest;
        mSaveDiscoveryMapRequest = false;
        return requested;
    }
    bool TakeLoadDiscoveryMapRequest()
    {
        const bool requested = mLoadDiscoveryMapRequest;
        mLoadDiscoveryMapRequest = false;
        return requested;
    }
    // A Lua text the scene runs in its state at its next update.
    void SetPendingScript(const std::string& text) { mPendingScript = text; }

    // A reset after library files changed.
    bool mResetRequest = false;
    bool mSaveDiscoveryMapRequest = false;
    bool mLoadDiscoveryMapRequest = false;
    // A blueprint save with its preview picture of this assembly.
    bool mBlueprintPhotoRequest = false;
    Assembly* mBlueprintPhotoAssembly = nullptr;
    // A scene save.
    bool mSaveRequested = false;
    BasicArray<Texture*> mPreloadList;
    std::string mPendingScript;
};

}  // namespace SLV
