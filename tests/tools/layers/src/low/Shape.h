#pragma once

namespace SLV {

class Shape
{
public:
    struct Edge
    {
        int Length() const;
    };
    Shape();
    int Area() const;
    int Sides() const;
    // A brace in a comment { does not open anything.
    const char* Name() const { return "{"; }

private:
    int mSides{3};
};

// Declared here, defined above: a seam the check must see.
int CountShapes();
int ShapeCorners(const Shape& shape);
inline int Twice(int x) { return 2 * x; }

}  // namespace SLV
