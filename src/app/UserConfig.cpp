/*
 * Keeps gUserConfig on the newest configuration until that object is destroyed.
 */
#include "app/UserConfig.h"

namespace SLV {

UserConfig* gUserConfig = nullptr;

UserConfig::UserConfig() { gUserConfig = this; }

UserConfig::~UserConfig()
{
    if (gUserConfig == this)
        gUserConfig = nullptr;
}

}  // namespace SLV
