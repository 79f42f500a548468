// The abstract HTML view as the renderer sees it.
#pragma once

namespace SLV {

class UIView
{
public:
    virtual ~UIView() = default;
    // Paints the view with the GL context current on the calling thread.
    virtual void Paint() = 0;
};

}  // namespace SLV
