/*
 * Brings one HtmlSystem and the renderer that serves the views up and down. InitCoherentUI reuses
 * the system an earlier launch left in mSystem or makes its own, then sets mStarted, which a view
 * checks before it uses either. Shutdown tolerates a system that was never made, so the destructor
 * can safely repeat it.
 */
#include "ui/CoherentUI.h"

#include "foundation/SLVLogger.h"
#include "platform/htmlkit/HtmlSystem.h"

namespace SLV {

CoherentUI* gCoherentUI = nullptr;
FileResourceHandler gFileResourceHandler;

CoherentUI::CoherentUI() = default;

CoherentUI::~CoherentUI()
{
    ShutdownCoherentUI(*this);
}

void LaunchCoherentUI(CoherentUI& ui)
{
    if (ui.mStarted || ui.mSystem)
        return;
    ui.mSystem = std::make_unique<HtmlSystem>();
    ui.mSystem->Launch(&gFileResourceHandler);
}

bool InitCoherentUI(CoherentUI& ui)
{
    if (ui.mStarted)
        return true;
    LogLine("Initializing Coherent UI");
    if (!ui.mSystem)
        ui.mSystem = std::make_unique<HtmlSystem>();
    // A browser that does not start leaves the views as fallbacks; the driver says why, once.
    ui.mSystem->Start(&gFileResourceHandler);
    ui.mRenderer = std::make_unique<UISystemRenderer>();
    ui.mStarted = true;
    return true;
}

void ShutdownCoherentUI(CoherentUI& ui)
{
    ui.mStarted = false;
    ui.mRenderer.reset();
    if (ui.mSystem)
        ui.mSystem->Stop();
    ui.mSystem.reset();
}

void AdvanceCoherentUI(CoherentUI& ui)
{
    if (ui.mSystem)
        ui.mSystem->Advance();
}

}  // namespace SLV
