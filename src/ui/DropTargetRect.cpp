/*
 * Fills a drop zone's record, putting its rectangle's corners in order.
 */
#include "ui/DropTargetRect.h"

#include <algorithm>

namespace SLV {

void DropTargetRect::Set(int32_t kind, const std::string& label, const std::string& script, const RectF& rect,
                         bool showBorder, bool pageHandlesDrop)
{
    mKind = kind;
    mLabel = label;
    mScript = script;
    // Corners (30, 5) and (10, 20) are stored as (10, 5) and (30, 20).
    mRect = RectF(std::min(rect.mP1.mX, rect.mP2.mX), std::min(rect.mP1.mY, rect.mP2.mY),
                  std::max(rect.mP1.mX, rect.mP2.mX), std::max(rect.mP1.mY, rect.mP2.mY));
    mShowBorder = showBorder;
    mPageHandlesDrop = pageHandlesDrop;
}

}  // namespace SLV
