// A 4 x 4 float matrix stored as GL expects it (column-major, translation in
// elements 12, 13, 14); element (row r, column c) of the array is 4r + c.
#pragma once

namespace SLV {

struct Matrix4x4
{
    float m[16];

    void SetIdentity();
    // this = this x other, row by column on the stored indexing.
    void Multiply(const Matrix4x4& other);
};

}  // namespace SLV
