#include "render/gl/GLRenderCom.h"
#include "ui/EditWindow.h"
#include "ui/UIView.h"

namespace SLV {

int32_t GLRenderCom::DoPaintUIView(uint8_t* p)
{
    auto payload = ReadPayload<PaintUIViewPayload>(p);
    // A view paints with the blend on, as every non-mesh draw.
    SetBlendEnabled(true);
    if (payload.mWindow && payload.mWindow->mView)
        payload.mWindow->mView->Paint();
    return sizeof(PaintUIViewPayload);
}

}  // namespace SLV
