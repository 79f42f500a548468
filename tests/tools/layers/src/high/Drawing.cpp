#include "high/Drawing.h"
#include "low/Shape.h"

namespace SLV {

namespace {

// A helper of this file only: not the low header's function.
int CountShapes() { return 0; }

}  // namespace

static int Twice(int x) { return x + x; }

/* Shape::Sides() in a comment is no body.
   int Shape::Area() const { */
void Drawing::Draw()
{
    const char* text = "} int Shape::Area() const {";
    (void)text;
    (void)CountShapes();
    (void)Twice(1);
}

int Shape::Area() const
{
    return 0;
}

int
Shape::Sides() const
{
    return mSides;
}

int SLV::Shape::Edge::Length2() const { return 2; }

int CountShapes2();

}  // namespace SLV

int SLV::CountShapes()
{
    return 1;
}
