-- The rows of "Camera": the scene's game camera and the camera of a player
-- deleted since.
local function v() return { VectorF(1, 2) } end
return {
  class = "Camera",
  object = "camera",
  deleted = function(f) return f.deadcamera end,
  deletedText = "attempt to dereference a nil Camera object",
  rows = {
    { names = {"MoveTo", "SetCurrentPosition", "SetPositionTarget", "SetPositionStart"},
      forms = { { args = v, results = {} } } },
    { names = {"SetPosition"}, forms = { { args = v, results = {} },
                                         { args = function() return { VectorF(1, 2), false } end, results = {} } } },
    { names = {"RotateTo", "ZoomTo", "SetZoom", "SetCurrentZoom", "SetZoomTarget", "SetZoomStart", "SetOrientation",
               "SetCurrentOrientation", "SetOrientationTarget", "SetOrientationStart"},
      forms = { { args = {1.5}, results = {} } } },
    { names = {"GetPosition", "GetCurrentPosition", "GetPositionTarget", "GetPositionStart", "GetViewportSize"},
      forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"GetZoom", "GetCurrentZoom", "GetZoomTarget", "GetZoomStart", "GetOrientation", "GetCurrentOrientation",
               "GetOrientationTarget", "GetOrientationStart", "GetTimeSinceControllerZoom"},
      forms = { { args = {}, results = {"number"} } } },
    { names = {"SetByCamera"}, forms = { { args = function(f) return { f.othercamera } end, results = {} } } },
    { names = {"AddShaking"}, forms = { { args = {0, 0.1, 0.1}, results = {} },
                                        { args = {0, 0.1, 0.1, true}, results = {} } } },
    { names = {"GetFocusArea"}, forms = { { args = {}, results = {"RectF"} } } },
    { names = {"GetRelativePointFromWorldPoint", "GetWorldPointFromRelativePoint", "GetWorldVectorFromRelativeVector"},
      forms = { { args = v, results = {"VectorF"} } } },
    { names = {"GetControllerZoomed_Now"}, forms = { { args = {}, results = {"boolean"} } } },
    { names = {"GetControllerZoomed_Within"}, forms = { { args = {1}, results = {"boolean"} } } },
    { names = {"GetControllerZoomedTimer"}, forms = { { args = {}, results = {"table"} } } },
  },
}
