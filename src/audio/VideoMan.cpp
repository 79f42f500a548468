#include "audio/VideoMan.h"

namespace SLV {

VideoMan* gVideoMan = nullptr;

// FFmpeg registers its formats and codecs by itself since version 4, so there
// is nothing to call here.
VideoMan::VideoMan()
{
    gVideoMan = this;
}

VideoMan::~VideoMan()
{
    if (gVideoMan == this)
        gVideoMan = nullptr;
}

}  // namespace SLV
