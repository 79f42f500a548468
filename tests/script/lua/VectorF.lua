-- The rows of "VectorF": every method on the vector (3, 4).
local function v() return VectorF(1, 2) end
local none, number, boolean, vector, angle = {}, {"number"}, {"boolean"}, {"VectorF"}, {"Angle"}
local function form(args, results) return { args = args, results = results } end
local function vargs(...) local extra = { ... } return function() return { v(), table.unpack(extra) } end end
return {
  class = "VectorF",
  object = function() return VectorF(3, 4) end,
  rows = {
    { names = {"mX", "mY", "x", "y"}, property = 1.5 },
    { names = {"SetZero"}, forms = { form({}, vector) } },
    { names = {"IsZero", "IsNotZero", "IsZeroXorY", "IsNaN"}, forms = { form({}, boolean) } },
    { names = {"GetLength", "GetLengthSquared", "GetAngleRad", "NormalizeAndReturnLength"}, forms = { form({}, number) } },
    { names = {"GetLengthTo", "GetLengthSquaredTo", "GetCrossProduct", "GetDotProduct"}, forms = { form(vargs(), number) } },
    { names = {"GetAngle"}, forms = { form({}, angle) } },
    { names = {"Invert", "Normalize", "Truncate", "RotateLeft90", "RotateRight90"}, forms = { form({}, none) } },
    { names = {"NormalizeTo", "ClampMin", "ClampMax"}, forms = { form({2}, none) } },
    { names = {"NormalizeToAndReturnLength"}, forms = { form({2}, number) } },
    { names = {"GetNormalized", "GetAbs", "GetTruncated", "GetRotatedLeft90", "GetRotatedRight90"}, forms = { form({}, vector) } },
    { names = {"GetNormalizedTo"}, forms = { form({2}, vector) } },
    { names = {"Clamp"}, forms = { form({0, 0, 2, 2}, none), form({0, 2}, none) } },
    { names = {"MorphVector"}, forms = { form(vargs(VectorF(5, 6), 0.5), none) } },
    { names = {"MorphTo"}, forms = { form(vargs(0.5), none) } },
    { names = {"GetMorphedTo"}, forms = { form(vargs(0.5), vector) } },
    { names = {"RotateLeft", "RotateRight"}, forms = { form({0.5}, none), form(function() return { Angle(0.5) } end, none) } },
    { names = {"GetRotatedLeft", "GetRotatedRight"}, forms = { form({0.5}, vector), form(function() return { Angle(0.5) } end, vector) } },
    { names = {"RotateAroundPivot"}, forms = { form(vargs(0.5), none) } },
  },
}
