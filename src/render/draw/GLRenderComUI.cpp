#include <cstring>

#include "render/gl/GLRenderCom.h"
#include "ui/EditWindow.h"
#include "ui/UIView.h"

namespace SLV {

int32_t GLRenderCom::DoPaintUIView(uint8_t* p)
{
    PaintUIViewPayload payload;
    std::memcpy(&payload, p, sizeof(payload));
    if (payload.mWindow && payload.mWindow->mView)
        payload.mWindow->mView->Paint();
    return sizeof(PaintUIViewPayload);
}

}  // namespace SLV
