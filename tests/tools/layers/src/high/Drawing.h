#pragma once

namespace SLV {

class Drawing
{
public:
    void Draw();
};

}  // namespace SLV
