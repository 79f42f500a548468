// The HTML UI system as an application object: started once the renderer's
// context exists, shut down with the application objects. It drives one
// headless browser for every view; without one, views are empty fallbacks
// and the game runs on.
#pragma once

#include <memory>

#include "ui/FileResourceHandler.h"
#include "ui/UIViewRenderer.h"

namespace SLV {

class HtmlSystem;

struct CoherentUI
{
    CoherentUI();
    ~CoherentUI();
    CoherentUI(const CoherentUI&) = delete;
    CoherentUI& operator=(const CoherentUI&) = delete;

    bool mStarted = false;
    std::unique_ptr<HtmlSystem> mSystem;
    std::unique_ptr<UISystemRenderer> mRenderer;
};

// Starts the browser early, without waiting for it, so that its start-up runs
// beside the game's own; InitCoherentUI later waits for what is left of it.
void LaunchCoherentUI(CoherentUI& ui);
// Starts the HTML UI once; returns the started flag. A missing browser still
// starts it, with fallback views.
bool InitCoherentUI(CoherentUI& ui);
void ShutdownCoherentUI(CoherentUI& ui);
// Hands the browser's queued events to the views (main thread, once a frame).
void AdvanceCoherentUI(CoherentUI& ui);

// The one handler that serves every page's files.
extern FileResourceHandler gFileResourceHandler;
extern CoherentUI* gCoherentUI;

}  // namespace SLV
