/*
 * Keeps a construct's blueprint name in step with its file, and restarts the flicker of a hologram
 * that is looked up by id on every call.
 */
#include "assembly/Construct.h"

#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

void Construct::SetBlueprintFile(const std::string& file)
{
    mBlueprintFile = file;
    mBlueprintName = RemoveExtension(file);
}

void Construct::RestartHologramFlicker()
{
    Assembly* hologram =
        mScene ? BlueprintEditListsOf(GetSceneCore(mScene))->mBlueprintEditAssemblies.GetByID(mHologramAssemblyID)
               : nullptr;
    // Without a scene, or with an id the list does not find, there is nothing to restart.
    if (!hologram)
        return;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        // From full brightness down to 0.2 over 0.2 seconds.
        MO* mo = hologram->mMOs.data[i];
        // The current value is set with the start, so an old flicker's brightness does not linger.
        mo->mFlickerFrom = mo->mFlickerValue = 1.0f;
        mo->mFlickerTo = 0.2f;
        mo->mFlickerTimer.mTime = 0.0f;
        mo->mFlickerTimer.mTimeLimit = 0.2f;
        mo->mFlickerTimer.mPaused = false;
        for (int32_t k = 0; k < mo->mLinkedPSs.count; ++k)
        {
            PS* ps = mo->mLinkedPSs.data[k];
            // Systems linked to the hologram itself keep their particles.
            if (ps && ps->mAssemblyLinked != hologram)
                ps->DeleteAllParticles();
        }
    }
}

}  // namespace SLV
