/*
 * Supplies the arithmetic that poses and shapes are built on. A Transform rotates through its Quat
 * and then adds its position, a Mat33 can be filled from a Quat and turned back by QuatFromMatrix,
 * and Bounds3 grows by including points or other boxes. Rotations assume unit quaternions and
 * nothing renormalizes them on the way, so long chains of products need getNormalized, and poses
 * from outside can be tested with isValid.
 */
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// The value types of the 3D physics kit: vectors, rotations, rigid poses, boxes and 3x3 matrices.
// They are the kit's own so that the kit depends on nothing of the engine above it.
namespace kit3d
{
constexpr float kMaxFloat = FLT_MAX;

inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    static constexpr Vec3 Zero() { return Vec3(0.0f, 0.0f, 0.0f); }

    // An axis other than 0 or 1 gives z; there is no range check.
    float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison without tolerance: a NaN component makes a vector unequal even to itself,
    // while 0 and -0 compare equal.
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    Vec3 multiply(const Vec3& v) const { return Vec3(x * v.x, y * v.y, z * v.z); }
    float magnitudeSquared() const { return dot(*this); }
    float magnitude() const { return std::sqrt(magnitudeSquared()); }
    // The unit vector; zero for a zero vector.
    Vec3 getNormalized() const
    {
        // Squares of very small components underflow, so a vector such as (1e-30, 0, 0) has length
        // 0 here and also gives zero. Callers that divide by or rely on a unit length must allow
        // for that.
        const float length = magnitude();
        return length > 0.0f ? *this / length : Zero();
    }
    Vec3 abs() const { return Vec3(std::fabs(x), std::fabs(y), std::fabs(z)); }
    // The largest signed component: (-5, 1, 2) gives 2. Take abs() first to get the largest
    // magnitude.
    float maxElement() const { return std::fmax(x, std::fmax(y, z)); }
    bool isFinite() const { return IsFinite(x) && IsFinite(y) && IsFinite(z); }
};

inline Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}

inline Vec3 Min(const Vec3& a, const Vec3& b)
{
    // fmin returns the other operand when one is NaN, so a NaN coordinate does not spread into the
    // result; Max behaves alike.
    return Vec3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
}

inline Vec3 Max(const Vec3& a, const Vec3& b)
{
    return Vec3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
}

struct Quat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    static constexpr Quat Identity() { return Quat(0.0f, 0.0f, 0.0f, 1.0f); }
    // The rotation by angle radians about a unit axis.
    static Quat FromAxisAngle(const Vec3& axis, float angle)
    {
        // A quaternion carries half the angle, since rotating multiplies by it on both sides. The
        // axis must already be of length 1, or the result is not a unit quaternion.
        const float s = std::sin(angle * 0.5f);
        return Quat(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    }

    // The Hamilton product: the combined rotation applies q first, then this one, so the order of
    // the operands matters.
    Quat operator*(const Quat& q) const
    {
        return Quat(w * q.x + q.w * x + y * q.z - q.y * z, w * q.y + q.w * y + z * q.x - q.z * x,
                    w * q.z + q.w * z + x * q.y - q.x * y, w * q.w - x * q.x - y * q.y - z * q.z);
    }
    bool operator==(const Quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }

    // The inverse rotation, for a unit quaternion only; no division by the squared length is made.
    Quat getConjugate() const { return Quat(-x, -y, -z, w); }
    float magnitudeSquared() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(magnitudeSquared()); }
    Quat getNormalized() const
    {
        // A zero quaternion has no direction to keep, so it becomes the identity rather than a
        // division by zero.
        const float length = magnitude();
        return length > 0.0f ? Quat(x / length, y / length, z / length, w / length) : Identity();
    }
    bool isFinite() const { return IsFinite(x) && IsFinite(y) && IsFinite(z) && IsFinite(w); }
    // Finite and of length 1 within the tolerance the kit accepts for poses.
    bool isSane() const { return isFinite() && std::fabs(magnitude() - 1.0f) < 1e-3f; }

    // Expands q * v * conjugate(q) into two cross products, which holds only for a unit
    // quaternion. A quarter turn about z (z = w = 0.7071) takes (1, 0, 0) to t = (0, 1.414, 0);
    // then v + t * w is (1, 1, 0), and adding u x t = (-1, 0, 0) gives (0, 1, 0).
    Vec3 rotate(const Vec3& v) const
    {
        const Vec3 u(x, y, z);
        const Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    Vec3 rotateInv(const Vec3& v) const { return getConjugate().rotate(v); }
    Vec3 getBasisVector0() const { return rotate(Vec3(1.0f, 0.0f, 0.0f)); }
    Vec3 getBasisVector1() const { return rotate(Vec3(0.0f, 1.0f, 0.0f)); }
    Vec3 getBasisVector2() const { return rotate(Vec3(0.0f, 0.0f, 1.0f)); }
};

// A rigid pose: rotation q, then translation p.
struct Transform
{
    Quat q;
    Vec3 p;

    constexpr Transform() = default;
    constexpr explicit Transform(const Vec3& position) : q(Quat::Identity()), p(position) {}
    constexpr Transform(const Vec3& position, const Quat& rotation) : q(rotation), p(position) {}

    Vec3 transform(const Vec3& v) const { return q.rotate(v) + p; }
    // Undoes transform() in reverse order: the translation comes off before the rotation is turned
    // back.
    Vec3 transformInv(const Vec3& v) const { return q.rotateInv(v - p); }
    Vec3 rotate(const Vec3& v) const { return q.rotate(v); }
    Vec3 rotateInv(const Vec3& v) const { return q.rotateInv(v); }
    // this x other: other applied first.
    Transform operator*(const Transform& other) const { return Transform(transform(other.p), q * other.q); }
    // From v = q(u) + p follows u = q'(v) + q'(-p), so the new position is the old one negated and
    // turned back. Needs a unit rotation, as the conjugate stands in for the inverse.
    Transform getInverse() const { return Transform(q.rotateInv(-p), q.getConjugate()); }
    Transform getNormalized() const { return Transform(p, q.getNormalized()); }
    bool isFinite() const { return p.isFinite() && q.isFinite(); }
    // Finite with a unit rotation: what the kit accepts as a pose.
    bool isValid() const { return p.isFinite() && q.isSane(); }
};

// An axis-aligned box by its corners; empty when min exceeds max.
struct Bounds3
{
    Vec3 minimum;
    Vec3 maximum;

    static Bounds3 Empty()
    {
        // Inverted to the extremes so that the first include() replaces both corners with the
        // point or box given, with no special case for the first one.
        return Bounds3{Vec3(kMaxFloat, kMaxFloat, kMaxFloat), Vec3(-kMaxFloat, -kMaxFloat, -kMaxFloat)};
    }
    // The extents are half sizes and must not be negative, or the corners change places and the
    // box counts as empty.
    static Bounds3 CentreExtents(const Vec3& centre, const Vec3& extents)
    {
        return Bounds3{centre - extents, centre + extents};
    }
    // Looking at x alone is enough for the box from Empty(), which is inverted on all three axes.
    bool isEmpty() const { return minimum.x > maximum.x; }
    Vec3 getCenter() const { return (minimum + maximum) * 0.5f; }
    Vec3 getExtents() const { return (maximum - minimum) * 0.5f; }
    void include(const Vec3& v)
    {
        minimum = Min(minimum, v);
        maximum = Max(maximum, v);
    }
    void include(const Bounds3& b)
    {
        minimum = Min(minimum, b.minimum);
        maximum = Max(maximum, b.maximum);
    }
    bool intersects(const Bounds3& b) const
    {
        // Looks for an axis with a gap between the boxes; the strict comparisons let boxes that
        // merely touch count as intersecting, such as 0..1 and 1..2.
        return !(b.minimum.x > maximum.x || minimum.x > b.maximum.x || b.minimum.y > maximum.y ||
                 minimum.y > b.maximum.y || b.minimum.z > maximum.z || minimum.z > b.maximum.z);
    }
    // Moves each side outwards by the distance, so the full size grows by twice as much; a
    // negative distance shrinks the box.
    void fattenFast(float distance)
    {
        minimum -= Vec3(distance, distance, distance);
        maximum += Vec3(distance, distance, distance);
    }
};

// A 3x3 matrix stored by columns.
struct Mat33
{
    Vec3 column0, column1, column2;

    static Mat33 Diagonal(const Vec3& d)
    {
        return Mat33{Vec3(d.x, 0.0f, 0.0f), Vec3(0.0f, d.y, 0.0f), Vec3(0.0f, 0.0f, d.z)};
    }
    static Mat33 FromQuat(const Quat& q)
    {
        return Mat33{q.getBasisVector0(), q.getBasisVector1(), q.getBasisVector2()};
    }
    // Adds up the columns weighted by the vector's components, so each column is the image of one
    // axis. The matrix product below applies this to every column of m, which makes m the
    // transform applied first.
    Vec3 operator*(const Vec3& v) const { return column0 * v.x + column1 * v.y + column2 * v.z; }
    Mat33 operator*(const Mat33& m) const { return Mat33{*this * m.column0, *this * m.column1, *this * m.column2}; }
    Mat33 operator+(const Mat33& m) const
    {
        return Mat33{column0 + m.column0, column1 + m.column1, column2 + m.column2};
    }
    Mat33 operator*(float s) const { return Mat33{column0 * s, column1 * s, column2 * s}; }
    Mat33 getTranspose() const
    {
        return Mat33{Vec3(column0.x, column1.x, column2.x), Vec3(column0.y, column1.y, column2.y),
                     Vec3(column0.z, column1.z, column2.z)};
    }
    float& at(int row, int column)
    {
        // The column picks the vector and the row its component: at(1, 0) is column0.y. Indices
        // above 1 fall to the last column or row.
        Vec3& c = column == 0 ? column0 : (column == 1 ? column1 : column2);
        return c[row];
    }
    float at(int row, int column) const
    {
        const Vec3& c = column == 0 ? column0 : (column == 1 ? column1 : column2);
        return c[row];
    }
};

// The rotation whose columns are the matrix's (orthonormal) columns.
Quat QuatFromMatrix(const Mat33& m);
}
