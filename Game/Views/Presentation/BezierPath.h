#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class BezierPathPoint;

// A curve through the points of its child objects. Between two neighbours the curve is cubic when
// the first has an outgoing and the second an incoming handle, quadratic with one of them and
// straight with none. Positions are asked for by the fraction of the path's length; the length is
// cached until a point, a handle or the closed flag changes.
class BezierPath : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BezierPath, KestrumEngine::CorvaneBehaviour)

public:
    // The names of points made by AddPointAt: the prefix and the point count.
    static constexpr char kPointNamePrefix[] = "Path Point ";
    // Samples per segment when GetPointAt measures the segments it passes over.
    static constexpr int32_t kFractionSamples = 10;

    void Awake() { SetDirty(); }

    BezierPathPoint* get_Item(int32_t index);
    int32_t get_PointCount();
    bool get_Closed() { return closed; }
    void set_Closed(bool value);
    bool get_Dirty() { return dirty; }
    void set_Dirty(bool value) { dirty = value; }
    void SetDirty() { dirty = true; }
    float get_Length();

    void AddPoint(BezierPathPoint* point);
    void RemovePoint(BezierPathPoint* point);
    // A new child object at the world position, with a point attached to this path.
    BezierPathPoint* AddPointAt(KestrumEngine::Vector3 position);
    corvane::Array<BezierPathPoint*>* GetAnchorPoints();
    // The first index of the point, or -1.
    int32_t IndexOf(BezierPathPoint* point);

    // The world position at the fraction of the length: the first point at 0 or less; at 1 or more
    // the last point of an open path and the first of a closed one (its closing segment ends
    // there). A path of fewer than two points or of no length answers its first point (zero
    // without points) and logs that once.
    KestrumEngine::Vector3 GetPointAt(float fraction);

    void OnDrawGizmos();

    // The point of the segment from a to b at the parameter; its kind follows the handles.
    static KestrumEngine::Vector3 GetPoint(BezierPathPoint* a, BezierPathPoint* b, float t);
    // The curved kinds clamp the parameter to 0..1; the straight kind does not.
    static KestrumEngine::Vector3 GetCubicPoint(KestrumEngine::Vector3 p0, KestrumEngine::Vector3 p1,
                                                KestrumEngine::Vector3 p2, KestrumEngine::Vector3 p3, float t);
    static KestrumEngine::Vector3 GetQuadraticPoint(KestrumEngine::Vector3 p0, KestrumEngine::Vector3 p1,
                                                    KestrumEngine::Vector3 p2, float t);
    static KestrumEngine::Vector3 GetLinearPoint(KestrumEngine::Vector3 p0, KestrumEngine::Vector3 p1, float t);
    // A curve of any degree over the control positions; zero without controls.
    static KestrumEngine::Vector3 GetBernsteinPoint(float t, corvane::Array<KestrumEngine::Vector3>* controls);
    // A polyline through resolution + 1 samples of the segment; 0 for a resolution below 1.
    static float ApproximateLength(BezierPathPoint* a, BezierPathPoint* b, int32_t resolution);
    static void DrawSegmentGizmo(BezierPathPoint* a, BezierPathPoint* b, int32_t steps);
    // n over k, multiplied out in 64 bits so that every intermediate value is exact; 0 for k
    // outside 0..n. Exact while the result fits (n up to 62 for every k).
    static int64_t BinomialCoefficient(int32_t k, int32_t n);
    // 1 for n of 0 or less; wraps past 20 as the managed 64-bit product does.
    static int64_t Factorial(int32_t n);

    int32_t resolution = 30;
    KestrumEngine::Color gizmoColor = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool closed = false;
    float length = 0.0f;
    corvane::Array<BezierPathPoint*>* points = nullptr;
    bool dirty = false;
    // Whether the degenerate-path line has been written.
    bool degenerateReported = false;

private:
    BezierPathPoint* PointAt(int32_t index) { return points->UncheckedAt(static_cast<size_t>(index)); }
    KestrumEngine::Vector3 DegenerateAnswer(int32_t count);
};
