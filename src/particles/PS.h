// A particle system, as far as the lists that own particle systems need it:
// an object deleted through its base. The particle subsystem fills it in.
#pragma once

namespace SLV {

class PS
{
public:
    PS() = default;
    virtual ~PS() = default;
    PS(const PS&) = delete;
    PS& operator=(const PS&) = delete;
};

}  // namespace SLV
