// The HTML UI system as an application object: started once the renderer's
// context exists, shut down with the application objects.
#pragma once

namespace SLV {

struct CoherentUI
{
    bool mStarted = false;
};

// Starts the HTML UI on the renderer's context (current on the calling thread)
// and sets the started flag; logs "ERROR initializing Coherent UI" on failure.
void InitCoherentUI(CoherentUI& ui);
void ShutdownCoherentUI(CoherentUI& ui);

extern CoherentUI* gCoherentUI;

}  // namespace SLV
