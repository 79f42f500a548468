// The per-user configuration, as far as the shell uses it so far: the volumes
// and gammas the main loop reads each frame, and the boot fields that name the
// main window and its icons.
#pragma once

#include <string>

namespace SLV {

class UserConfig
{
public:
    UserConfig();
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    float mFXVolume = 1.0f;
    float mMusicVolume = 0.2f;
    float mVoiceVolume = 1.0f;
    float mGammaCorrection = 1.25f;
    float mGammaCorrectionLights = 1.0f;

    std::string mWindowTitle = "Glebora Kelvans Early Access";
    std::string mBigIconFile = "Glebora Kelvans Icon.ico";
    std::string mSmallIconFile = "Glebora Kelvans Small Icon.ico";
};

extern UserConfig* gUserConfig;

}  // namespace SLV
