// Breaking: a crack walked along diagonals splits a polygon into two new
// pieces, and a single outline triangle can be chipped off in place. Both
// work only on the arrays reserved up front, so a break does not reallocate
// while pieces are filled.
#include <cmath>
#include <cstring>

#include "foundation/RandomGenerator.h"
#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

constexpr int StatLastBreakError = 181;
constexpr int StatBreakCalls = 182;
constexpr float CrackPi = 3.1415927f;

// The inner remainder can be negative in C++, so n is added before the second one. With n = 5, i =
// -1 gives -1, then 4, the last outline point. n must not be zero.
inline int WrapOutline(int i, int n) { return ((i % n) + n) % n; }

// The statistic is skipped when no logger exists, so a break also works without one.
void SetBreakError(int code)
{
    if (gSLVLogger)
        gSLVLogger->items[StatLastBreakError].Int() = code;
}

// Brings an angle into the range from -Pi up to Pi, so two directions can be compared by their
// short way round.
float WrapCrackAngle(float x)
{
    // fmod keeps the sign of its first argument, so a low x lands below -Pi and needs one more
    // full turn. For x = -4 the remainder is -0.858, r becomes -4.0, and the correction gives
    // 2.283.
    float r = std::fmod(x + CrackPi, 2.0f * CrackPi) - CrackPi;
    if (r < -CrackPi)
        r += 2.0f * CrackPi;
    return r;
}

// Returns false in each case, so a caller can report and leave in one statement. A negative code
// leaves the last error statistic as it was, and a null message logs nothing.
bool FailBreak(int code, const char* message)
{
    if (code >= 0)
        SetBreakError(code);
    if (message)
        SLVLogger::Error(message);
    return false;
}

// Empties the array but reserves room elements at once. The flood then appends without
// reallocating as long as a piece needs no more than the source holds.
template <typename T>
void BreakEmptyWithRoom(BasicArray<T>& array, int room)
{
    array.SetSize(0, room);
    array.growStep = room;
}

template <typename T>
void BreakEmptyWithRoomAligned(BasicArray<T>& array, int room)
{
    array.SetSizeAligned(0, room);
    array.growStep = room;
}

// Closes the gap while keeping the order, so each index above the removed one drops by exactly
// one; the renumbering code below relies on that. An index outside the array is ignored, which
// lets one call serve parallel arrays that happen to be empty.
template <typename T>
void BreakRemoveAt(BasicArray<T>& array, int index)
{
    if (index < 0 || index >= array.count)
        return;
    // With count 5 and index 2, two elements move down. For the last element the size is zero and
    // nothing moves. The regions overlap, hence memmove.
    std::memmove(static_cast<void*>(array.data + index), array.data + index + 1,
                 size_t(array.count - index - 1) * sizeof(T));
    --array.count;
}

// Inserts value at index, growing by one slot; index may be the count.
template <typename T>
void BreakInsertAt(BasicArray<T>& array, int index, const T& value)
{
    if (index < 0 || index > array.count)
        return;
    // If no slot can be had, the array stays as it was. Otherwise the value is written at the end
    // and then moved to its place, which shifts the elements in between up by one.
    T* slot = array.AppendSlot();
    if (!slot)
        return;
    array.data[array.count - 1] = value;
    array.MoveElement(array.count - 1, index);
}

// Same steps as BreakInsertAt, for arrays whose storage is grown through AddAligned.
template <typename T>
void BreakInsertAtAligned(BasicArray<T>& array, int index, const T& value)
{
    if (index < 0 || index > array.count)
        return;
    array.AddAligned(value);
    array.MoveElement(array.count - 1, index);
}

// Removes the first node of list whose payload in of is value.
void RemoveNodeOf(IndexListPool& pool, const BasicArray<int32_t>& of, int list, int value)
{
    // A node number is also the index of its payload in of. The search returns straight after the
    // removal, so it never steps on from an unlinked node. The payload itself stays in the array,
    // and a value that is not in the list changes nothing.
    for (int node = pool.GetHead(list); node >= 0; node = pool.GetNext(node))
        if (node < of.count && of.data[node] == value)
        {
            pool.Remove(node, list);
            return;
        }
}

// Moves a list's head entry only. The nodes stay where they are, so a list follows its point to
// the new index without being rebuilt.
void BreakMoveHead(IndexListPool& pool, int from, int to) { pool.mHeads.MoveElement(from, to); }

// Fills one piece triangle by triangle during the flood of a break.
struct PieceBuilder
{
    Polygon& source;
    Polygon& piece;
    int side;  // 1 = piece A, 2 = piece B

    // One pair per source point: mFirst is its index in piece A, mSecond its index in piece B, and
    // a negative value means not added there yet. Points on the crack end up with both set.
    int32_t& PointPair(int p) const
    {
        return side == 1 ? source.mBreakPointPairs.data[p].mFirst : source.mBreakPointPairs.data[p].mSecond;
    }

    // Records the new index before the append, while the count still equals it. Flags are stored
    // for outline points only, so mPointFlags stays parallel to the first mOutlineCount points.
    void AddPoint(int p, uint8_t flag, bool outline)
    {
        PointPair(p) = piece.mPoints.count;
        piece.mPoints.AddAligned(source.mPoints.data[p]);
        if (outline)
            piece.mPointFlags.Add(flag);
    }

    // Adds source triangle t with the given corners; fromCrack tells which
    // error a diagonal of the other side gives.
    bool AddTriangle(int t, int a, int b, int c, bool fromCrack)
    {
        const int corners[3] = {a, b, c};
        int mapped[3];
        for (int k = 0; k < 3; ++k)
        {
            // Outline and crack points were added before the flood, so a corner still unmapped
            // here is an inner point. It is appended on first use and therefore lands behind the
            // outline, as the index order requires.
            if (PointPair(corners[k]) < 0)
                AddPoint(corners[k], 0, false);
            mapped[k] = PointPair(corners[k]);
        }
        // A nonzero mSecond also marks the triangle as placed, so the flood will not add it again
        // when it arrives through another diagonal.
        source.mBreakTrianglePairs.data[t] = {piece.mTriangles.count, side};
        piece.mTriangles.Add({mapped[0], mapped[1], mapped[2]});
        TriangleEdges edges;
        const TriangleEdges& from = source.mTriangleEdges.data[t];
        for (int k = 0; k < 3; ++k)
        {
            const int d = from.mEdges[k];
            if (d < 0)
                continue;
            if (d >= source.mDiagonals.count)
                return FailBreak(2, "Polygon break error 3");
            PolygonIndexPair& pair = source.mBreakDiagonalPairs.data[d];
            // mSecond holds the state of a source diagonal: 0 not seen, 1 or 2 given to that
            // piece, 3 part of the crack. A crack diagonal becomes an outline edge in the pieces,
            // so its slot turns into -1. Meeting a diagonal of the other piece means the crack did
            // not separate the two sides.
            if (pair.mSecond == 0)
            {
                const PolygonDiagonal& sd = source.mDiagonals.data[d];
                const int p1 = PointPair(sd.mP1), p2 = PointPair(sd.mP2);
                if (p1 < 0 || p2 < 0)
                    return FailBreak(2, "Polygon break error 3");
                pair = {piece.mDiagonals.count, side};
                // The triangles stay -1 for now, because the neighbour may not have a new index
                // yet; LinkDiagonal fills them in after the flood.
                piece.mDiagonals.Add({p1, p2, -1, -1});
                // Appending to the list that Break is walking is what carries the flood on to the
                // triangle beyond this diagonal.
                source.mBreakDiagonalList.Add(d);
                edges.mEdges[k] = pair.mFirst;
            }
            else if (pair.mSecond == side)
                edges.mEdges[k] = pair.mFirst;
            else if (pair.mSecond == 3)
                edges.mEdges[k] = -1;
            else if (fromCrack)
                return side == 1 ? FailBreak(4, "Polygon break error 5") : FailBreak(5, "Polygon break error 6");
            else
                return side == 1 ? FailBreak(6, "Polygon break error 8") : FailBreak(7, "Polygon break error 9");
        }
        piece.mTriangleEdges.Add(edges);
        return true;
    }

    // Gives every diagonal of this side its two new triangles.
    bool LinkDiagonal(int d, const char* noIndex, const char* badFirst, const char* badSecond)
    {
        const PolygonIndexPair& pair = source.mBreakDiagonalPairs.data[d];
        if (pair.mFirst < 0 || pair.mFirst >= piece.mDiagonals.count)
            return FailBreak(9, noIndex);
        const PolygonDiagonal& sd = source.mDiagonals.data[d];
        // Maps a source triangle to its index in this piece, or to -1 if it is out of range, not
        // placed, or in the other piece. Both triangles of a diagonal must map, since a diagonal
        // that lost one would really be an outline edge.
        auto newTriangle = [&](int t) {
            if (t < 0 || t >= source.mBreakTrianglePairs.count)
                return -1;
            const PolygonIndexPair& tp = source.mBreakTrianglePairs.data[t];
            return tp.mSecond == side && tp.mFirst >= 0 ? tp.mFirst : -1;
        };
        const int t1 = newTriangle(sd.mT1);
        if (t1 < 0)
            return FailBreak(10, badFirst);
        const int t2 = newTriangle(sd.mT2);
        if (t2 < 0)
            return FailBreak(11, badSecond);
        piece.mDiagonals.data[pair.mFirst].mT1 = t1;
        piece.mDiagonals.data[pair.mFirst].mT2 = t2;
        return true;
    }
};

}  // namespace

// Works in stages: walk a crack from outline to outline, validate it, lay down both new outlines,
// flood the triangles outwards from the crack, link the diagonals, then copy the per-element data.
// The pieces must be two different polygons and neither may be this one, as they are emptied while
// the source is still read. They are untouched until the crack has been validated; after a later
// false they are only partly filled.
bool Polygon::Break(int startPoint, VectorF direction, Polygon& pieceA, Polygon& pieceB, float directionShifter,
                    float randomizer, bool throughCore, RandomGenerator& random, int* outFirstPoint,
                    int* outLastPoint, int* outCrackCount)
{
    if (gSLVLogger)
        ++gSLVLogger->items[StatBreakCalls].Int();
    const int points = mPoints.count;
    const int n = mOutlineCount;
    if (points == 3)
        return false;
    // The start must be an outline point, and the point lists and triangle edges must match the
    // current arrays, because the walk and the flood index them without further checks.
    if (startPoint < 0 || startPoint >= n || n > points || mPointDiagonals.GetListCount() != points ||
        mTriangleEdges.count != mTriangles.count)
        return FailBreak(1, nullptr);
    // What follows counts on clear marks, negative point pairs and a zero mSecond in the diagonal
    // and triangle pairs, so this has to come before the walk.
    ResetBreakWork();

    // The crack never starts at a point without a diagonal.
    int s = startPoint;
    // After n tries s is back at startPoint. If no outline point has a diagonal, the walk then
    // finds no candidate at its first step and returns false.
    for (int tries = 0; tries < n && mPointDiagonals.GetHead(s) < 0; ++tries)
        s = WrapOutline(s + 1, n);
    const VectorF& start = mPoints.data[s];
    // Without a given direction the crack heads from the start towards the origin of the point
    // coordinates.
    if (direction.mX == 0.0f && direction.mY == 0.0f)
        direction = -start;
    mBreakPointList.Add(s);
    mBreakPointMarks.data[s] = 1;
    float theta = std::atan2(direction.mY, direction.mX);
    const int prev = WrapOutline(s - 1, n), next = WrapOutline(s + 1, n);
    bool firstStep = true;

    int k = s;
    for (;;)
    {
        int best = -1, bestPoint = -1;
        float bestDelta = 0.0f;
        for (int node = mPointDiagonals.GetHead(k); node >= 0; node = mPointDiagonals.GetNext(node))
        {
            const int d = node < mPointDiagonalOf.count ? mPointDiagonalOf.data[node] : -1;
            if (d < 0 || d >= mDiagonals.count)
                return FailBreak(2, "Polygon break error 3");
            const PolygonDiagonal& diagonal = mDiagonals.data[d];
            // The end of the diagonal that is not k. A diagonal that does not touch k at all gives
            // -1, which means the point lists are out of step with the diagonals.
            const int q = diagonal.mP1 == k ? diagonal.mP2 : (diagonal.mP2 == k ? diagonal.mP1 : -1);
            if (q < 0 || q >= points)
                return FailBreak(2, "Polygon break error 3");
            // A direct cut to an outline neighbour would leave one piece with an outline of just
            // two points. With last == next, for example, span below is 1 and piece B would get
            // only first and last.
            if (firstStep && (q == prev || q == next))
                continue;
            // Unless throughCore is set, hull diagonals are closed to the crack. Diagonals beyond
            // the end of mHullDiagonals count as ordinary ones.
            if (!throughCore && d < mHullDiagonals.count && mHullDiagonals.data[d])
                continue;
            // A point is entered at most once, dead ends included. This keeps the crack from
            // crossing itself and guarantees that the walk ends.
            if (mBreakPointMarks.data[q])
                continue;
            const VectorF& pq = mPoints.data[q];
            // The angle is taken from the start point, not from k, so the crack keeps close to one
            // ray from the start instead of drifting with each step.
            const float phi = std::atan2(pq.mY - start.mY, pq.mX - start.mX);
            // The difference is wrapped before its size is taken. With theta = 3.0 and phi = -3.0
            // the raw difference is 6.0, but the directions are only 0.283 apart. On a tie the
            // earlier diagonal in the list wins.
            const float delta = std::fabs(WrapCrackAngle(theta - phi));
            if (best < 0 || delta < bestDelta)
            {
                best = d;
                bestPoint = q;
                bestDelta = delta;
            }
        }
        if (best < 0)
        {
            // A dead end: back out; the point stays marked.
            if (mBreakPointList.count <= 1)
                return false;
            // Point and diagonal are dropped together, so there is always one diagonal fewer than
            // points. The diagonal goes back to state 0 so the flood can treat it as an ordinary
            // one, and back at the start the neighbour rule applies again. Turns already added to
            // theta stay.
            --mBreakPointList.count;
            const int dead = mBreakDiagonalList.data[--mBreakDiagonalList.count];
            mBreakDiagonalPairs.data[dead] = {-1, 0};
            k = mBreakPointList.data[mBreakPointList.count - 1];
            firstStep = k == s;
            continue;
        }
        mBreakPointList.Add(bestPoint);
        mBreakDiagonalList.Add(best);
        mBreakDiagonalPairs.data[best] = {-1, 3};
        mBreakPointMarks.data[bestPoint] = 1;
        if (directionShifter != 0.0f)
        {
            // Without randomizer the aim turns by the same amount at each step. With it, r = 0.5,
            // randomizer = 0.4 and directionShifter = 0.2 give a turn of 0.04, whose sign comes
            // from the low bit of the generator state after a second draw. Removing that draw
            // would alter the sequence the generator hands out.
            float turn = directionShifter;
            if (randomizer != 0.0f)
            {
                const float r = random.GetRandom();
                random.GetRandom();
                turn = r * randomizer * directionShifter;
                if (random.GetState() & 1)
                    turn = -turn;
            }
            theta = WrapCrackAngle(theta + turn);
        }
        // The crack ends at the first outline point it reaches, so the points between its two ends
        // are inner points with indices of n or more.
        if (bestPoint < n && bestPoint != s)
            break;
        k = bestPoint;
        firstStep = false;
    }

    // Validation of the crack.
    const int c = mBreakPointList.count;
    if (c < 2)
        return FailBreak(3, nullptr);
    const int* crack = mBreakPointList.data;
    const int first = crack[0], last = crack[c - 1];
    if (first >= n || last >= n)
        return FailBreak(-1, "Polygon break error 4");
    for (int i = 1; i + 1 < c; ++i)
        if (crack[i] < n)
            return FailBreak(-1, "Polygon break error 4.1");
    if (mBreakDiagonalList.count != c - 1)
        return FailBreak(-1, "Polygon break error 4.2");
    // Diagonal j must join crack points j and j + 1. The flood uses the same j for both lists and
    // would sort triangles to the wrong side if they were out of step.
    for (int j = 0; j + 1 < c; ++j)
    {
        const PolygonDiagonal& d = mDiagonals.data[mBreakDiagonalList.data[j]];
        if (!((d.mP1 == crack[j] && d.mP2 == crack[j + 1]) || (d.mP2 == crack[j] && d.mP1 == crack[j + 1])))
            return FailBreak(-1, "Polygon break error 4.3");
    }
    if (outFirstPoint)
        *outFirstPoint = first;
    if (outLastPoint)
        *outLastPoint = last;
    if (outCrackCount)
        *outCrackCount = c;

    // Pieces start empty with room for the whole source.
    const int diagonals = mDiagonals.count, triangles = mTriangles.count;
    // A source point, diagonal or triangle is added at most once per piece, so the source counts
    // are enough room for either piece.
    for (Polygon* piece : {&pieceA, &pieceB})
    {
        BreakEmptyWithRoomAligned(piece->mPoints, points);
        BreakEmptyWithRoom(piece->mPointFlags, points);
        BreakEmptyWithRoom(piece->mDiagonals, diagonals);
        BreakEmptyWithRoom(piece->mTriangles, triangles);
        BreakEmptyWithRoom(piece->mTriangleEdges, triangles);
        piece->mBreakTriangles.SetSize(0, piece->mBreakTriangles.capacity);
    }
    PieceBuilder a{*this, pieceA, 1};
    PieceBuilder b{*this, pieceB, 2};

    // Number of outline edges from first up to last. With n = 6, first = 4 and last = 1, span is
    // 3: piece A takes points 1, 2, 3, 4 and piece B takes 4, 5, 0, 1. Both end points of the
    // crack go to both pieces.
    const int span = WrapOutline(last - first, n);
    for (int i = 0; i <= n - span; ++i)
    {
        const int p = WrapOutline(last + i, n);
        a.AddPoint(p, p < mPointFlags.count ? mPointFlags.data[p] : 255, true);
    }
    // Piece A has arrived at first, so it returns to last along the crack forwards; piece B stands
    // at last and returns backwards. That way both outlines run in the same direction as the
    // source outline.
    for (int i = 1; i + 1 < c; ++i)
        a.AddPoint(crack[i], 0, true);
    // Taken before the flood, because the points added from then on are inner points.
    pieceA.mOutlineCount = pieceA.mPoints.count;
    for (int i = 0; i <= span; ++i)
    {
        const int p = WrapOutline(first + i, n);
        b.AddPoint(p, p < mPointFlags.count ? mPointFlags.data[p] : 255, true);
    }
    for (int i = c - 2; i >= 1; --i)
        b.AddPoint(crack[i], 0, true);
    pieceB.mOutlineCount = pieceB.mPoints.count;

    // Flood from the crack outwards; the list grows while it is walked.
    for (int j = 0; j < mBreakDiagonalList.count; ++j)
    {
        const int d = mBreakDiagonalList.data[j];
        // The first c - 1 entries are the crack diagonals in crack order, and a triangle met there
        // is sorted by its side of the crack. Later entries belong to a piece already and pull
        // their other triangle into the same piece.
        const int sideOfD = mBreakDiagonalPairs.data[d].mSecond;
        const PolygonDiagonal diagonal = mDiagonals.data[d];
        const int sides[2] = {diagonal.mT1, diagonal.mT2};
        if (sideOfD == 0)
            return FailBreak(8, "Polygon break error 10");
        for (int t : sides)
        {
            if (t < 0 || t >= triangles)
                return FailBreak(8, "Polygon break error 10");
            if (mBreakTrianglePairs.data[t].mSecond != 0)
                continue;
            const PolygonTriangle& tr = mTriangles.data[t];
            if (sideOfD == 3)
            {
                const int pa = crack[j], pb = crack[j + 1];
                int q = -1;
                bool hasA = false;
                for (int kk = 0; kk < 3; ++kk)
                {
                    const int corner = tr.Corner(kk);
                    if (corner == pa)
                        hasA = true;
                    else if (corner != pb)
                        q = corner;
                }
                if (!hasA || q < 0)
                    return FailBreak(105, "Polygon break error 7");
                // A positive cross product puts the triangle in piece A. With pa (0,0), pb (1,0)
                // and q (0.5,1) it is 1, so A gets pa, pb, q. With q (0.5,-1) it is -1, and B gets
                // pa, q, pb, an order that again has positive area. Zero goes to B.
                const VectorF u = mPoints.data[pb] - mPoints.data[pa];
                const VectorF v = mPoints.data[q] - mPoints.data[pa];
                const bool ok = u.GetCrossProduct(v) > 0.0f ? a.AddTriangle(t, pa, pb, q, true)
                                                            : b.AddTriangle(t, pa, q, pb, true);
                if (!ok)
                    return false;
            }
            else if (!(sideOfD == 1 ? a : b).AddTriangle(t, tr.mA, tr.mB, tr.mC, false))
                return false;
        }
    }
    // A crack that leaves one side without a triangle is no split, so the break fails here.
    if (pieceA.mTriangles.count == 0 || pieceB.mTriangles.count == 0)
        return FailBreak(10, nullptr);

    // Linking waits until the flood is done, since both triangles need their new indices. State 0
    // here means the flood never reached the diagonal. Crack diagonals, state 3, exist in neither
    // piece and are passed over.
    for (int d = 0; d < diagonals; ++d)
    {
        const int side = mBreakDiagonalPairs.data[d].mSecond;
        if (side == 1)
        {
            if (!a.LinkDiagonal(d, "Polygon break error 11", "Polygon break error 12", "Polygon break error 13"))
                return false;
        }
        else if (side == 2)
        {
            if (!b.LinkDiagonal(d, "Polygon break error 14", "Polygon break error 15", "Polygon break error 16"))
                return false;
        }
        else if (side == 0)
            return FailBreak(12, "Polygon break error 17");
    }

    // Data carried over from the source.
    for (Polygon* piece : {&pieceA, &pieceB})
    {
        piece->mTriangleGroupCount = mTriangleGroupCount;
        if (mTriangleGroupCount > 0)
        {
            // The groups are zeroed first, so a triangle without a source group ends up in group
            // 0. When the source has no groups the array is freed, so a reused piece keeps nothing
            // of its former content.
            piece->mTriangleGroups.SetSize(piece->mTriangles.count, piece->mTriangles.count);
            std::memset(piece->mTriangleGroups.data, 0, size_t(piece->mTriangles.count) * sizeof(int32_t));
        }
        else
            piece->mTriangleGroups.Free();
    }
    if (mTriangleGroupCount > 0)
        for (int t = 0; t < triangles; ++t)
        {
            const PolygonIndexPair& pair = mBreakTrianglePairs.data[t];
            if (pair.mSecond != 1 && pair.mSecond != 2)
            {
                SLVLogger::Error("Polygon break error 19");
                continue;
            }
            Polygon& piece = pair.mSecond == 1 ? pieceA : pieceB;
            piece.mTriangleGroups.data[pair.mFirst] = t < mTriangleGroups.count ? mTriangleGroups.data[t] : 0;
        }
    for (Polygon* piece : {&pieceA, &pieceB})
    {
        piece->mAllowBurning = mAllowBurning;
        piece->mBurnTime = mBurnTime;
        // The burnt fraction starts again at zero, while the other burning and melting values come
        // from the source.
        piece->mBurntFraction = 0.0f;
        piece->mBurnState = mBurnState;
        piece->mHeatScale = mHeatScale;
        piece->mBurnStartTemperature = mBurnStartTemperature;
        piece->mBurnStopTemperature = mBurnStopTemperature;
        piece->mBurningWarmUp = mBurningWarmUp;
        piece->mAllowMelting = mAllowMelting;
        piece->mMeltSpeed = mMeltSpeed;
        if (mTriangleHeat.count > 0)
        {
            piece->mTriangleHeat.SetSize(piece->mTriangles.count, piece->mTriangles.count);
            std::memset(static_cast<void*>(piece->mTriangleHeat.data), 0,
                        size_t(piece->mTriangles.count) * sizeof(TriangleHeat));
        }
        else
            piece->mTriangleHeat.Free();
        piece->mAverageTemperature = mAverageTemperature;
    }
    if (mTriangleHeat.count > 0)
        for (int t = 0; t < triangles; ++t)
        {
            const PolygonIndexPair& pair = mBreakTrianglePairs.data[t];
            if (pair.mSecond != 1 && pair.mSecond != 2)
            {
                SLVLogger::Error("Polygon break error 18");
                continue;
            }
            if (t < mTriangleHeat.count)
                (pair.mSecond == 1 ? pieceA : pieceB).mTriangleHeat.data[pair.mFirst] = mTriangleHeat.data[t];
        }
    // Translates the source's break triangles into the numbering of the piece each one went to;
    // entries outside the triangle range are skipped.
    for (int i = mBreakTriangles.count - 1; i >= 0; --i)
    {
        const int t = mBreakTriangles.data[i];
        if (t < 0 || t >= triangles)
            continue;
        const PolygonIndexPair& pair = mBreakTrianglePairs.data[t];
        (pair.mSecond == 1 ? pieceA : pieceB).AddBreakTriangle(pair.mFirst);
    }
    for (Polygon* piece : {&pieceA, &pieceB})
    {
        piece->mPoints.ShrinkToFitAligned();
        piece->mDiagonals.ShrinkToFit();
        piece->mTriangles.ShrinkToFit();
        piece->mTriangleEdges.ShrinkToFit();
        // Sized after the flood, when the final counts are known, and zeroed so that elements
        // without source data count as not hull.
        piece->mHullDiagonals.SetSize(piece->mDiagonals.count, piece->mDiagonals.count);
        if (piece->mDiagonals.count > 0)
            std::memset(piece->mHullDiagonals.data, 0, size_t(piece->mDiagonals.count));
        piece->mHullPoints.SetSize(piece->mPoints.count, piece->mPoints.count);
        if (piece->mPoints.count > 0)
            std::memset(piece->mHullPoints.data, 0, size_t(piece->mPoints.count));
        piece->mTexCoords.SetSizeAligned(piece->mPoints.count, piece->mPoints.count);
    }
    for (int d = 0; d < diagonals && d < mHullDiagonals.count; ++d)
    {
        const PolygonIndexPair& pair = mBreakDiagonalPairs.data[d];
        if (pair.mSecond == 1 || pair.mSecond == 2)
            (pair.mSecond == 1 ? pieceA : pieceB).mHullDiagonals.data[pair.mFirst] = mHullDiagonals.data[d];
    }
    for (int p = 0; p < points; ++p)
    {
        const PolygonIndexPair& pair = mBreakPointPairs.data[p];
        const uint8_t hull = p < mHullPoints.count ? mHullPoints.data[p] : 0;
        const VectorF tex = p < mTexCoords.count ? mTexCoords.data[p] : VectorF();
        // Two separate tests rather than an else, because a crack point exists in both pieces and
        // needs its hull mark and texture coordinate in each.
        if (pair.mFirst >= 0)
        {
            pieceA.mHullPoints.data[pair.mFirst] = hull;
            pieceA.mTexCoords.data[pair.mFirst] = tex;
        }
        if (pair.mSecond >= 0)
        {
            pieceB.mHullPoints.data[pair.mSecond] = hull;
            pieceB.mTexCoords.data[pair.mSecond] = tex;
        }
    }
    pieceA.FinishBrokenPiece(*this);
    pieceB.FinishBrokenPiece(*this);
    return true;
}

// Removes one triangle that lies on the outline. If its three corners are outline points it is an
// ear and its tip disappears; if one corner is an inner point, that point joins the outline and
// two edges replace one. Each false return comes before the first change, so a refused call leaves
// the polygon as it was.
bool Polygon::BreakPolygonOneTriangle(int triangle, int* outFirstEdge, int* outEdgeCount)
{
    if (mConstructionStored)
        return FailBreak(-1, "BreakPolygonOneTriangle - 0");
    if (triangle < 0 || triangle >= mTriangles.count)
        return FailBreak(-1, "BreakPolygonOneTriangle - 1");
    if (mTriangles.count == 1)
        return FailBreak(-1, "BreakPolygonOneTriangle - 2");
    const int n = mOutlineCount;
    // There is one inverse rest length per outline edge, edge i running from point i to point i +
    // 1. The updates below keep that pairing and need it to hold on entry.
    if (n != mEdgeInvRestLengths.count)
        return FailBreak(-1, "BreakPolygonOneTriangle - 2 B");
    const PolygonTriangle removed = mTriangles.data[triangle];
    if (!removed.HasOutlineEdge(*this))
        return false;
    const int corners[3] = {removed.mA, removed.mB, removed.mC};
    int outlineCorners = 0;
    for (int corner : corners)
        outlineCorners += corner < n ? 1 : 0;
    if (outlineCorners < 2)
        return FailBreak(-1, "BreakPolygonOneTriangle - 4");
    // Copied, because the row is erased from mTriangleEdges further down.
    const TriangleEdges removedEdges = mTriangleEdges.data[triangle];
    // The nodes are found by the old triangle number, so they must be unlinked before the numbers
    // above it drop. The other way round, the next triangle would already carry this number.
    auto removeTriangleNodes = [&]() {
        for (int corner : corners)
            RemoveNodeOf(mPointTriangles, mPointTriangleOf, corner, triangle);
        for (int i = 0; i < mPointTriangleOf.count; ++i)
            if (mPointTriangleOf.data[i] > triangle)
                --mPointTriangleOf.data[i];
    };
    auto renumberTriangleEdges = [&](int gone) {
        for (int i = 0; i < mTriangleEdges.count; ++i)
            for (int32_t& e : mTriangleEdges.data[i].mEdges)
                if (e == gone)
                    e = -1;
                else if (e > gone)
                    --e;
    };
    // Expects the nodes of the removed diagonal to be unlinked already; it only closes the gap in
    // the numbers above it.
    auto renumberPointDiagonals = [&](int gone) {
        for (int i = 0; i < mPointDiagonalOf.count; ++i)
            if (mPointDiagonalOf.data[i] > gone)
                --mPointDiagonalOf.data[i];
    };

    int firstEdge = 0, edgeCount = 0;
    if (outlineCorners == 3)
    {
        const int c0 = corners[0], c1 = corners[1], c2 = corners[2];
        // The tip is the middle one of three consecutive outline points, whichever corner comes
        // first. With n = 6, corners 2, 3, 4 match the first test, 4, 2, 3 the second, and 3, 4, 2
        // neither, so c0 stands; the tip is 3 each time.
        int tip = c0;
        if (WrapOutline(c0 + 1, n) == WrapOutline(c2 - 1, n))
            tip = WrapOutline(c0 + 1, n);
        else if (WrapOutline(c1 + 1, n) == WrapOutline(c0 - 1, n))
            tip = WrapOutline(c1 + 1, n);
        // Only a true ear can go: its tip's neighbours are the other corners,
        // else removing the tip would cut the outline in two.
        const int before = WrapOutline(tip - 1, n), after = WrapOutline(tip + 1, n);
        bool isEar = false;
        for (int i = 0; i < 3; ++i)
            if (corners[i] == tip)
                isEar = (corners[(i + 1) % 3] == after && corners[(i + 2) % 3] == before) ||
                        (corners[(i + 1) % 3] == before && corners[(i + 2) % 3] == after);
        if (!isEar)
            return false;
        // Two sides of an ear are outline edges, so its one real diagonal is the first entry that
        // is not -1.
        int d = -1;
        for (int e : removedEdges.mEdges)
            if (e != -1)
            {
                d = e;
                break;
            }
        if (d < 0 || d >= mDiagonals.count)
            return FailBreak(-1, "BreakPolygonOneTriangle - 5");

        BreakRemoveAt(mPoints, tip);
        BreakRemoveAt(mPointFlags, tip);
        mOutlineCount = n - 1;
        const int m = mOutlineCount;
        StoreRestShape();
        BreakRemoveAt(mTexCoords, tip);

        const PolygonDiagonal gone = mDiagonals.data[d];
        // Still the old triangle number. It is used on mTriangleEdges before the removed row is
        // taken out there, so it must not be renumbered.
        const int neighbour = gone.mT1 == triangle ? gone.mT2 : gone.mT1;
        BreakRemoveAt(mDiagonals, d);
        for (int i = 0; i < mDiagonals.count; ++i)
        {
            PolygonDiagonal& x = mDiagonals.data[i];
            // Only indices above the removed one move. With tip 3, point 5 becomes 4 and point 2
            // stays.
            x.mP1 -= x.mP1 > tip ? 1 : 0;
            x.mP2 -= x.mP2 > tip ? 1 : 0;
            x.mT1 -= x.mT1 > triangle ? 1 : 0;
            x.mT2 -= x.mT2 > triangle ? 1 : 0;
        }
        BreakRemoveAt(mTriangles, triangle);
        for (int i = 0; i < mTriangles.count; ++i)
        {
            PolygonTriangle& x = mTriangles.data[i];
            x.mA -= x.mA > tip ? 1 : 0;
            x.mB -= x.mB > tip ? 1 : 0;
            x.mC -= x.mC > tip ? 1 : 0;
        }

        removeTriangleNodes();
        // Lists are addressed by old point numbers up to here. Removing the tip's list shifts the
        // later ones down, in line with mPoints, so the corner lookups have to be finished for
        // this pool first.
        mPointTriangles.RemoveList(tip);
        for (int corner : corners)
            RemoveNodeOf(mPointDiagonals, mPointDiagonalOf, corner, d);
        mPointDiagonals.RemoveList(tip);
        renumberPointDiagonals(d);

        if (neighbour >= 0 && neighbour < mTriangleEdges.count)
            for (int32_t& e : mTriangleEdges.data[neighbour].mEdges)
                if (e == d)
                    e = -1;
        BreakRemoveAt(mTriangleEdges, triangle);
        renumberTriangleEdges(d);

        mArea = ComputeOutlineArea();
        BreakRemoveAt(mTriangleAreas, triangle);
        BreakRemoveAt(mDiagonalInvRestLengths, d);
        BreakRemoveAt(mEdgeInvRestLengths, tip);
        // The edge before the tip now joins the tip's two neighbours and needs a new rest length.
        // With n = 6 and tip 3 it is edge 2; with tip 0 it is edge 4, the new last one. A zero
        // length stores 1 instead of dividing by zero.
        const int edge = WrapOutline(tip - 1, m);
        if (edge < mEdgeInvRestLengths.count)
        {
            const float length = mPoints.data[edge].GetLengthTo(mPoints.data[WrapOutline(edge + 1, m)]);
            mEdgeInvRestLengths.data[edge] = length > 0.0f ? 1.0f / length : 1.0f;
        }
        BreakRemoveAt(mHullDiagonals, d);
        BreakRemoveAt(mHullPoints, tip);
        if (mTriangleGroups.count > 0)
            BuildTriangleGroups();
        BreakRemoveAt(mTriangleHeat, triangle);
        BreakRemoveAt(mPointHeatColours, tip);
        firstEdge = edge;
        edgeCount = 1;
    }
    else
    {
        int inner = -1, lo = -1, hi = -1;
        for (int corner : corners)
            if (corner >= n)
                inner = corner;
            else if (lo < 0)
                lo = corner;
            else
                hi = corner;
        if (lo > hi)
            std::swap(lo, hi);
        // The outline edge starts at l and the inner point is inserted behind it. Corners 0 and n
        // - 1 share the closing edge, which starts at n - 1, so the new point goes to the end of
        // the outline.
        int l = lo;
        if (lo == 0 && hi == n - 1)
            l = n - 1;
        int o = -1, t = -1, extra = -1;
        for (int e : removedEdges.mEdges)
            if (e != -1)
            {
                if (o < 0)
                    o = e;
                else if (t < 0)
                    t = e;
                else
                    extra = e;
            }
        if (o < 0 || t < 0 || extra >= 0 || o >= mDiagonals.count || t >= mDiagonals.count || o == t)
            return FailBreak(-1, "BreakPolygonOneTriangle - 6");
        // The smaller index is kept in o so that t can be removed first without moving o.
        if (o > t)
            std::swap(o, t);
        const int h = inner, to = l + 1;
        // The same shift that moving h to slot l + 1 causes in the arrays. With l = 2 and h = 8,
        // point 8 becomes 3, points 3 to 7 become 4 to 8, and the rest stay.
        auto renumber = [h, l, to](int32_t p) { return p == h ? to : (p > l && p < h ? p + 1 : p); };

        mPoints.MoveElement(h, to);
        BreakInsertAt(mPointFlags, to, uint8_t(0));
        mOutlineCount = n + 1;
        StoreRestShape();
        mTexCoords.MoveElement(h, to);

        BreakRemoveAt(mDiagonals, t);
        BreakRemoveAt(mDiagonals, o);
        for (int i = 0; i < mDiagonals.count; ++i)
        {
            PolygonDiagonal& x = mDiagonals.data[i];
            x.mP1 = renumber(x.mP1);
            x.mP2 = renumber(x.mP2);
            x.mT1 -= x.mT1 > triangle ? 1 : 0;
            x.mT2 -= x.mT2 > triangle ? 1 : 0;
        }
        BreakRemoveAt(mTriangles, triangle);
        for (int i = 0; i < mTriangles.count; ++i)
        {
            PolygonTriangle& x = mTriangles.data[i];
            x.mA = renumber(x.mA);
            x.mB = renumber(x.mB);
            x.mC = renumber(x.mC);
        }

        removeTriangleNodes();
        // The corners are old point numbers, so their nodes had to be unlinked before the heads
        // are moved.
        BreakMoveHead(mPointTriangles, h, to);
        for (int corner : corners)
        {
            RemoveNodeOf(mPointDiagonals, mPointDiagonalOf, corner, o);
            RemoveNodeOf(mPointDiagonals, mPointDiagonalOf, corner, t);
        }
        // Larger number first. With o = 2 and t = 5, entry 6 becomes 5 and then 4. The other order
        // would make it 5, which is no longer above t, and leave it there.
        renumberPointDiagonals(t);
        renumberPointDiagonals(o);
        BreakMoveHead(mPointDiagonals, h, to);

        BreakRemoveAt(mTriangleEdges, triangle);
        for (int i = 0; i < mTriangleEdges.count; ++i)
            for (int32_t& e : mTriangleEdges.data[i].mEdges)
                if (e == o || e == t)
                    e = -1;
        renumberTriangleEdges(t);
        renumberTriangleEdges(o);

        mArea = ComputeOutlineArea();
        BreakRemoveAt(mTriangleAreas, triangle);
        BreakRemoveAt(mDiagonalInvRestLengths, t);
        BreakRemoveAt(mDiagonalInvRestLengths, o);
        // The 1 merely opens a slot; the loop below then computes both new edges, l to the
        // inserted point and from there to the next. The second wraps to point 0 when the
        // insertion was at the end.
        BreakInsertAtAligned(mEdgeInvRestLengths, to, 1.0f);
        const int m = mOutlineCount;
        for (int edge : {l, to})
            if (edge < mEdgeInvRestLengths.count)
            {
                const float length = mPoints.data[edge].GetLengthTo(mPoints.data[WrapOutline(edge + 1, m)]);
                mEdgeInvRestLengths.data[edge] = length > 0.0f ? 1.0f / length : 1.0f;
            }
        BreakRemoveAt(mHullDiagonals, t);
        BreakRemoveAt(mHullDiagonals, o);
        mHullPoints.MoveElement(h, to);
        if (mTriangleGroups.count > 0)
            BuildTriangleGroups();
        BreakRemoveAt(mTriangleHeat, triangle);
        mPointHeatColours.MoveElement(h, to);
        firstEdge = l;
        edgeCount = 2;
    }

    // The deformation buffers no longer match: they are rebuilt on next use.
    mDeformReady = 0;
    // Only the counts go to zero; the capacity is kept for the rebuild.
    mSprings.SetSize(0, mSprings.capacity);
    mDeformVelocities.SetSizeAligned(0, mDeformVelocities.capacity);
    mDeformForces.SetSizeAligned(0, mDeformForces.capacity);
    mSavedDeformForces.SetSizeAligned(0, mSavedDeformForces.capacity);
    // Moves the points so that the centroid of the smaller shape is the origin again. It needs the
    // new area, and the radius is computed after the shift.
    mCentroid = ComputeCentroid(mArea);
    ActiveVectorStream->AddVector(-mCentroid, mPoints.data, mPoints.count);
    ComputeRadius();
    // Walks backwards so the entry swapped in from the end has already been renumbered. With
    // entries 2, 5, 7 and triangle 5, the 7 becomes 6, replaces the 5, and 2, 6 remain.
    for (int i = mBreakTriangles.count - 1; i >= 0; --i)
    {
        int32_t& entry = mBreakTriangles.data[i];
        if (entry > triangle)
            --entry;
        else if (entry == triangle)
        {
            entry = mBreakTriangles.data[mBreakTriangles.count - 1];
            --mBreakTriangles.count;
        }
    }
    mEdgeStripBuilt = 0;
    // The edges are reported only if both pointers are given; one alone is left unwritten.
    if (outFirstEdge && outEdgeCount)
    {
        *outFirstEdge = firstEdge;
        *outEdgeCount = edgeCount;
    }
    return true;
}

}  // namespace SLV
