/*
 * Sets and multiplies 4 x 4 matrices in place.
 */
#include "render/Matrix4x4.h"

namespace SLV {

void Matrix4x4::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4x4::Multiply(const Matrix4x4& other)
{
    // The product is built apart, because m is read until the last element, also through other
    // when squaring.
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * row + k] * other.m[4 * k + col];
            r[4 * row + col] = sum;
        }
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
}

}  // namespace SLV
