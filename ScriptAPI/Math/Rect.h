#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
// A rectangle: the minimum corner (x, y) and a size that may be negative; only NormalizeEdges and
// Overlaps with allowInverse turn inverted rectangles around.
struct Rect
{
    CORVANE_VALUE_TYPE(Rect)
    float x;
    float y;
    float width;
    float height;

    Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}

    static Rect FromEdges(float xmin, float ymin, float xmax, float ymax);
    void Set(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }

    float get_x() const { return x; }
    float get_y() const { return y; }
    float get_width() const { return width; }
    float get_height() const { return height; }
    float get_xMin() const { return x; }
    float get_yMin() const { return y; }
    float get_xMax() const { return width + x; }
    float get_yMax() const { return height + y; }
    // Moving x moves the whole rectangle.
    void set_x(float value) { x = value; }
    void set_y(float value) { y = value; }
    void set_width(float value) { width = value; }
    void set_height(float value) { height = value; }
    // Keeps the right (top) edge where it was.
    void set_xMin(float value);
    void set_yMin(float value);
    void set_xMax(float value) { width = value - x; }
    void set_yMax(float value) { height = value - y; }
    Vector2 get_position() const { return {x, y}; }
    Vector2 get_size() const { return {width, height}; }
    Vector2 get_min() const { return {x, y}; }
    Vector2 get_max() const { return {get_xMax(), get_yMax()}; }
    Vector2 get_center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // The minimum edges are inside, the maximum edges outside; z is ignored.
    bool Contains(Vector2 point) const;
    bool Contains(Vector3 point) const { return Contains(Vector2(point)); }
    // Touching edges do not overlap.
    bool Overlaps(Rect other) const;
    bool Overlaps(Rect other, bool allowInverse) const;
    static Rect NormalizeEdges(Rect rect);
    // The point at the fraction, kept inside the rectangle.
    static Vector2 PointAtFraction(Rect rect, Vector2 fraction);
    static Vector2 FractionOfPoint(Rect rect, Vector2 point);

    int32_t GetHashCode() const;
    // True only for a boxed Rect with equal fields (NaN equals NaN).
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;
};

// Exact field comparison: NaN fields make two rectangles unequal.
bool operator==(Rect a, Rect b);
bool operator!=(Rect a, Rect b);
}
