#include "ui/CoherentUI.h"

namespace SLV {

CoherentUI* gCoherentUI = nullptr;

void InitCoherentUI(CoherentUI& ui)
{
    // No HTML kit is linked yet: the UI counts as started with nothing to draw.
    ui.mStarted = true;
}

void ShutdownCoherentUI(CoherentUI& ui)
{
    ui.mStarted = false;
}

}  // namespace SLV
