#include "assembly/Construct.h"

#include "assembly/Assembly.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "world/scene/Scene.h"

namespace SLV {

void Construct::SetBlueprintFile(const std::string& file)
{
    mBlueprintFile = file;
    const size_t slash = file.find_last_of("\\/");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        name.resize(name.size() - 4);
    mBlueprintName = name;
}

void Construct::ResetHologramFlicker()
{
    Assembly* hologram = mScene ? mScene->mBlueprintEditAssemblies.GetByID(mHologramAssemblyID) : nullptr;
    if (!hologram)
        return;
    for (int32_t i = 0; i < hologram->mMOs.count; ++i)
    {
        MO* mo = hologram->mMOs.data[i];
        mo->mFlickerFrom = mo->mFlickerTo = mo->mFlickerValue = 1.0f;
        mo->mFlickerTimer.mTime = 0.0f;
        mo->mFlickerTimer.mTimeLimit = 0.05f;
        for (int32_t k = 0; k < mo->mLinkedPSs.count; ++k)
        {
            PS* ps = mo->mLinkedPSs.data[k];
            if (ps && ps->mAssemblyLinked != hologram)
                ps->mEmitBoomRequested = true;
        }
    }
}

}  // namespace SLV
