// The scene's Lua methods on the mixer's reverb and filters, the full-screen
// fade and the menu scene. The mixer keeps its own ranges and ignores values
// outside them; without a scene every call does nothing.
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "foundation/Color.h"
#include "gameplay/SceneUpdate.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneDrawing.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

void SetReverbDecayTime(W, double seconds)
{
    // The call takes nothing from the scene: Current() only gates it, so a script running without
    // a scene leaves the mixer's settings as they are. The four setters below follow the same
    // pattern.
    if (Current())
        Reverb::SetDecayTime(seconds);
}
void SetReverbDampening(W, double dampening)
{
    if (Current())
        Reverb::SetDampening(dampening);
}
void SetReverbMix(W, double mix)
{
    if (Current())
        Reverb::SetMix(mix);
}
void SetFilterCutoff(W, int channel, double frequency)
{
    // Neither the channel nor the frequency is checked here; both go on as the script gave them.
    if (Current())
        OutputFilter::SetCutoff(channel, frequency);
}
void SetFilterHPFMode(W, int channel, bool highPass)
{
    // The mixer takes a number here, so the Lua boolean becomes 1 for high-pass and 0 otherwise.
    if (Current())
        OutputFilter::SetHighPass(channel, highPass ? 1 : 0);
}

void FullScrFadeTo(W, const ColorRGBA& color, float time)
{
    SceneUpdate* stepping = CurrentOwner<SceneUpdate>();
    if (stepping)
        stepping->FullScrFadeTo(color, time);
}
void SetFadeInEditMode(W, bool on)
{
    if (SceneDrawing* drawing = CurrentOwner<SceneDrawing>())
        drawing->mRenderFullScrFadeInEditMode = on;
}
bool GetFadeInEditMode(W)
{
    SceneDrawing* drawing = CurrentOwner<SceneDrawing>();
    // False also comes back when there is no scene, so a script can't tell that case from a flag
    // that is off.
    return drawing && drawing->mRenderFullScrFadeInEditMode;
}
bool IsMenuScene(W)
{
    SceneCore* core = CurrentCore();
    return core && StepOf(core)->mIsMenuScene;
}
bool FadingToOrFromMenu(W)
{
    SceneCore* core = CurrentCore();
    // Either direction counts: one of the two transition flags is enough for true.
    return core && (StepOf(core)->mTransitionIn || StepOf(core)->mTransitionOut);
}

}  // namespace

void RegisterSceneMixerAndFade(SceneClass& c)
{
    // Scripts reach these functions only by the strings, which in several cases differ from the
    // C++ names, so a function can be renamed freely but its string can't.
    c.def("SetReverbDecayTime", &SetReverbDecayTime)
        .def("SetReverbDampening", &SetReverbDampening)
        .def("SetReverbMix", &SetReverbMix)
        .def("SetFilterCutoff", &SetFilterCutoff)
        .def("SetFilterHPFMode", &SetFilterHPFMode)
        .def("FullScrFadeTo", &FullScrFadeTo)
        .def("SetRenderFullScrFadeInEditMode", &SetFadeInEditMode)
        .def("GetRenderFullScrFadeInEditMode", &GetFadeInEditMode)
        .def("IsMenuScene", &IsMenuScene)
        .def("GetIsFadingNowToOrFromMenu", &FadingToOrFromMenu);
}

}  // namespace SLV
