/*
 * Fills an empty button list from a constant table, one 30 x 30 button per row in table order. The
 * table holds all that differs between buttons, so a new button needs only a new row.
 */
#include "world/TransformToolBar.h"

#include "world/ScreenButton.h"

namespace SLV {

namespace {

// One row of the table: the button's name, picture file, label and place relative to the bar's
// anchor.
struct ToolButton
{
    const char* name;
    const char* picture;
    const char* label;
    VectorF position;
};

// The places form three lines at heights 50, 0 and -50, with wider gaps between groups. "move_n"
// and "move_g" share (100, 50) because, as their labels say, they are the two states of one
// switch.
const ToolButton Buttons[] = {
    {"scale", "Editor\\nbtn_scale.png", "SCALE (S)", {0, 50}},
    {"rotate", "Editor\\nbtn_rotate.png", "ROTATE (A)", {30, 50}},
    {"move", "Editor\\nbtn_move.png", "MOVE (D)", {70, 50}},
    {"move_n", "Editor\\nbtn_move_normal.png", "NOW MOVING WITHOUT AUTO ROTATING BY GRAVITY, CLICK TO SWITCH",
     {100, 50}},
    {"move_g", "Editor\\nbtn_move_by_gravity.png", "NOW MOVING WITH AUTO ROTATING BY GRAVITY, CLICK TO SWITCH",
     {100, 50}},
    {"flip x", "Editor\\nbtn_flip_x.png", "FLIP HORIZONTAL (Q)", {140, 50}},
    {"flip y", "Editor\\nbtn_flip_y.png", "FLIP VERTICAL (W)", {170, 50}},
    {"bezier edit", "Editor\\nbtn_bezier.png", "SWITCH RECT./BEZIER EDIT (E)", {0, 0}},
    {"reset deform", "Editor\\nbtn_rect.png", "RESET DEFORMATION", {30, 0}},
    {"clone", "Editor\\nbtn_clone.png", "CLONE (C)", {70, 0}},
    {"delete", "Editor\\nbtn_delete.png", "DELETE (DEL)", {100, 0}},
    {"alpha inv", "Editor\\nbtn_alpha_inv.png", "SHOW INVERTED ALPHA", {140, 0}},
    {"layer down", "Editor\\nbtn_layerdown.png", "MOVE ONE LAYER FARTHER (PAGE UP)", {0, -50}},
    {"layer up", "Editor\\nbtn_layerup.png", "MOVE ONE LAYER CLOSER (PAGE DOWN)", {30, -50}},
    {"bring to front", "Editor\\nbtn_bringtofront.png", "BRING TO FRONT (END)", {70, -50}},
    {"send to back", "Editor\\nbtn_sendtoback.png", "SEND TO BACK (HOME)", {100, -50}},
};

}  // namespace

void CreateTransformToolBar(ScreenButtonList& bar)
{
    if (bar.count > 0)
        return;
    for (const ToolButton& b : Buttons)
        bar.AddButton(b.name, b.picture, "", b.position, VectorF(30, 30), true, b.label);
}

}  // namespace SLV
