// The help window's navigation bar at work: the history buttons follow the
// view, the volume sliders follow the user configuration, and a click on a
// button either moves the window's own view or becomes a request the game
// carries out (addresses, Steam, restart, quit).
#include "ui/EditWindow.h"

#include <algorithm>

#include "foundation/settings/UserConfig.h"
#include "gameplay/PlayerInput.h"

namespace SLV {

namespace {

constexpr int LeftButton = 1;

// A slider drag that changed the configured volume stores the new value.
bool FollowVolumeSlider(ScreenButtonList& buttons, const char* name, bool pressed, bool held, float& volume)
{
    const ScreenButton* slider = buttons.FindButton(name);
    if (!slider || !buttons.UpdateSlider(name, pressed, held) || slider->mSliderValue == volume)
        return false;
    volume = std::clamp(slider->mSliderValue, 0.0f, 1.0f);
    return true;
}

}  // namespace

bool EditWindow::CanGoBack() const
{
    return mInitialised && !mDetached && mView && mView->CanGoBack();
}

bool EditWindow::CanGoForward() const
{
    return mInitialised && !mDetached && mView && mView->CanGoForward();
}

void EditWindow::UpdateNavigationButtons(const VectorI& pointer, float seconds)
{
    // The bar's buttons live in its own 63-pixel space above the page.
    const VectorF barPointer(float(pointer.mX - mLeft), float(pointer.mY - mTop + NavigationBarHeight));
    mButtons.mAnchor = VectorF();
    for (int32_t i = 0; i < mButtons.count; ++i)
        mButtons.data[i]->mOffset = VectorF();
    mButtons.Update(seconds, barPointer);
    // Without history a button shows its second picture, fully lit.
    const bool back = CanGoBack();
    mButtons.SetButtonState("navi back", back, !back, true);
    const bool forward = CanGoForward();
    mButtons.SetButtonState("navi fwd", forward, !forward, true);
}

NavigationBarRequest EditWindow::HandleNavigationBar(const PlayerInput& input, bool focused)
{
    NavigationBarRequest request;
    UserConfig* config = gUserConfig;
    if (config)
    {
        if (ScreenButton* sfx = mButtons.FindButton("sfx volume"))
            sfx->mSliderValue = config->mFXVolume;
        if (ScreenButton* music = mButtons.FindButton("music volume"))
            music->mSliderValue = config->mMusicVolume;
    }

    if (focused && input.IsMouseButtonClicked(0, LeftButton))
    {
        const bool canNavigate = mInitialised && !mDetached && mView;
        auto over = [this](const char* name) { return mButtons.IsMouseOver(name); };
        auto open = [&request](std::string address) {
            request.mAction = NavigationBarRequest::OpenAddress;
            request.mAddress = std::move(address);
        };
        if (over("navi back"))
        {
            if (canNavigate)
                mView->GoBack();
        }
        else if (over("navi fwd"))
        {
            if (canNavigate)
                mView->GoForward();
        }
        else if (over("navi help"))
            LoadURLDeferred(GetListURL(0));
        else if (over("navi guides"))
            request.mAction = NavigationBarRequest::Guides;
        else if (over("navi welcome"))
            LoadURLDeferred(GetListURL(2));
        else if (over("navi steam"))
            request.mAction = NavigationBarRequest::Store;
        else if (over("navi workshop"))
            request.mAction = NavigationBarRequest::Workshop;
        else if (over("navi lua"))
            open(GetListURL(3));
        else if (over("navi xq"))
            open(GetListURL(4));

        // The confirmation and its first step share one place; only the
        // visible one can be hit.
        ScreenButton* reset = mButtons.FindButton("reset user config");
        ScreenButton* confirm = mButtons.FindButton("reset user config 2");
        if (over("reset user config 2"))
        {
            request.mAction = NavigationBarRequest::Restart;
            if (reset)
                reset->mVisible = true;
            confirm->mVisible = false;
        }
        else if (over("reset user config"))
        {
            reset->mVisible = false;
            if (confirm)
                confirm->mVisible = true;
        }
        if (over("navi quit game"))
            request.mAction = NavigationBarRequest::Quit;
    }

    // The sliders follow a drag whether or not the window has the focus.
    const bool pressed = input.IsMouseButtonPressed(0, LeftButton);
    const bool held = input.IsMouseButtonDown(0, LeftButton) || pressed;
    if (config)
    {
        request.mVolumeChanged |= FollowVolumeSlider(mButtons, "sfx volume", pressed, held, config->mFXVolume);
        request.mVolumeChanged |= FollowVolumeSlider(mButtons, "music volume", pressed, held, config->mMusicVolume);
    }
    return request;
}

}  // namespace SLV
