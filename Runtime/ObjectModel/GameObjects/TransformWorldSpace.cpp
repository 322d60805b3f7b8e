// World-space queries and setters of Transform and its cached local-to-world matrix.

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <cmath>

namespace
{
// Magnitudes up to and including this count as zero, which keeps 1/s finite and its size below
// about 1e5.
constexpr float kInverseScaleEpsilon = 1e-5f;

// Elements are stored column by column: m[0] to m[2] form the first column, so the diagonal is at
// 0, 4 and 8.
Vector3f Multiply(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                    m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
    // The product is built in a separate matrix, so a caller may assign it back to one of the
    // factors, as GetWorldRotationAndScale does with world.
    Matrix3x3f result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            result.Get(row, column) =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    }
    return result;
}

Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

Vector3f RotateVector(const Quaternionf& rotation, const Vector3f& vector)
{
    Matrix3x3f matrix;
    QuaternionToMatrix(rotation, matrix);
    return Multiply(matrix, vector);
}

// 1/s per component, 0 where the scale is (almost) 0.
Vector3f InverseScale(const Vector3f& scale)
{
    // The sign survives because fabs is used just for the test: -2 gives -0.5, 0.5 gives 2, and 0
    // gives 0 instead of infinity.
    auto inverse = [](float s) { return std::fabs(s) > kInverseScaleEpsilon ? 1.0f / s : 0.0f; };
    return Vector3f(inverse(scale.x), inverse(scale.y), inverse(scale.z));
}

// A transform and its ancestors, root first. World-space values are composed along it from the root
// down, in the order their recursive definitions multiply, with no stack frame per level: father
// chains come from files and may be arbitrarily deep.
class ChainFromRoot
{
public:
    // Walks the chain twice, first to count it and then to fill the slots from the back. For root
    // A, child B and this transform C, depth is 3 and C, B, A land in slots 2, 1, 0. The hierarchy
    // must not change while the object is in use, since it holds plain pointers.
    explicit ChainFromRoot(const Transform& transform) : m_Deep(MemoryLabel::TempAlloc)
    {
        size_t depth = 0;
        for (const Transform* link = &transform; link != nullptr; link = link->GetParent())
            ++depth;
        const Transform** slots = m_Shallow;
        if (depth > kShallowDepth)
        {
            // The new elements hold garbage until the second walk, which writes each of the depth
            // slots.
            m_Deep.resize_uninitialized(depth);
            slots = m_Deep.data();
        }
        m_Begin = slots;
        m_End = slots + depth;
        for (const Transform* link = &transform; link != nullptr; link = link->GetParent())
            slots[--depth] = link;
    }
    // m_Begin may point into this object's own m_Shallow, so a memberwise copy would iterate over
    // the array of the object it was copied from.
    ChainFromRoot(const ChainFromRoot&) = delete;
    ChainFromRoot& operator=(const ChainFromRoot&) = delete;

    const Transform* const* begin() const { return m_Begin; }
    const Transform* const* end() const { return m_End; }

private:
    static constexpr size_t kShallowDepth = 32;
    const Transform* m_Shallow[kShallowDepth];
    dynamic_array<const Transform*> m_Deep;
    const Transform** m_Begin;
    const Transform** m_End;
};

// Bit 1 gives way to bit 2.
uint32_t ClearUniformWhenNonUniform(uint32_t bits)
{
    // Example: 7 (uniform, non-uniform, mirrored) becomes 6, while 5 stays 5.
    return (bits & kNonUniformScaleTransform) != 0 ? (bits & ~static_cast<uint32_t>(kUniformScaleTransform)) : bits;
}
}

// Carries the point up the chain; each ancestor scales it, rotates it and then adds its own
// position. With local position (1, 0, 0) under an unrotated root at (10, 0, 0) with scale 2, the
// result is 10 + 2 * 1 = 12 on x.
Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
        position = ancestor->m_LocalPosition +
                   RotateVector(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position));
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndType(position, rotation);
}

uint32_t Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    uint32_t bits = m_ScaleClass;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
    {
        position = ancestor->m_LocalPosition +
                   RotateVector(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position));
        rotation = ancestor->m_LocalRotation * rotation;
        // The scale bits accumulate by OR, but the mirrored bit by XOR, because two mirrorings
        // cancel. Classes 6 and 6 combine to 2, and 6 and 2 combine to 6.
        bits = ((bits | ancestor->m_ScaleClass) & ~static_cast<uint32_t>(kOddNegativeScaleTransform)) |
               ((bits ^ ancestor->m_ScaleClass) & kOddNegativeScaleTransform);
    }
    return ClearUniformWhenNonUniform(bits);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    // The father's world rotation-and-scale times the local rotation times the local scale.
    Matrix3x3f world;
    // Serves as a first-pass marker: while it is null, world holds nothing yet and takes the
    // root's local matrix as it is.
    const Transform* father = nullptr;
    for (const Transform* link : ChainFromRoot(*this))
    {
        Matrix3x3f rotation;
        QuaternionToMatrix(link->m_LocalRotation, rotation);
        Matrix3x3f scale;
        // Reads the scale itself and not the scale class, so ApplyWorldRotationAndScale can change
        // m_LocalScale temporarily without re-classifying it first.
        scale.SetScale(link->m_LocalScale);
        const Matrix3x3f local = Multiply(rotation, scale);
        world = father == nullptr ? local : Multiply(world, local);
        father = link;
    }
    return world;
}

// Strips the world rotation from the combined matrix. The conjugate equals the inverse for unit
// quaternions, so this relies on normalised rotations along the chain.
Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    return Multiply(inverseRotation, GetWorldRotationAndScale());
}

Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale();
    // Off-diagonal terms, which appear when a rotated child sits under a non-uniformly scaled
    // ancestor, are dropped here; hence the result is exact just for chains without such shear.
    return Vector3f(scale[0], scale[4], scale[8]);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    // Starts at this transform, not its father, so the own local values apply too; the point (0,
    // 0, 0) maps to GetPosition().
    for (const Transform* transform = this; transform != nullptr; transform = transform->m_Father)
        result = transform->m_LocalPosition +
                 RotateVector(transform->m_LocalRotation, Scale(transform->m_LocalScale, result));
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // Into the father's space first, then undo the local position, rotation and scale.
    Vector3f result = point;
    for (const Transform* link : ChainFromRoot(*this))
    {
        result = RotateVector(Conjugate(link->m_LocalRotation), result - link->m_LocalPosition);
        // Class 0 skips the division, so m_ScaleClass has to be in step with m_LocalScale. For a
        // root at x = 10 with scale 2 and no rotation, world x = 12 gives 2 and then 1. An axis
        // with zero scale yields 0.
        if (link->m_ScaleClass != kNoScaleTransform)
            result = Scale(result, InverseScale(link->m_LocalScale));
    }
    return result;
}

// Applies rotation alone: neither positions nor scales of the chain affect the direction or its
// length.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVector(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVector(Conjugate(GetRotation()), direction);
}

uint32_t Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_ScaleClass == kNoScaleTransform)
        matrix.SetTR(m_LocalPosition, m_LocalRotation);
    else
        matrix.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_ScaleClass;
}

uint32_t Transform::FinalizeTransformType(uint32_t bits, const Transform& transform)
{
    // A clear bit needs no recount: the levels gathered by the caller have no mirroring, and a
    // cached ancestor's type already holds an even count. Two mirrored levels arrive as 4 after
    // the OR and leave as 0.
    if ((bits & kOddNegativeScaleTransform) != 0)
    {
        // OR-ing lost the parity: count the mirrored transforms of the chain again.
        bits &= ~static_cast<uint32_t>(kOddNegativeScaleTransform);
        for (const Transform* link = &transform; link != nullptr; link = link->m_Father)
            bits = ((bits | link->m_ScaleClass) & ~static_cast<uint32_t>(kOddNegativeScaleTransform)) |
                   ((bits ^ link->m_ScaleClass) & kOddNegativeScaleTransform);
    }
    return ClearUniformWhenNonUniform(bits);
}

uint32_t Transform::ComputeDeepWorldMatrix(Transform& transform, Matrix4x4f& matrix)
{
    if (transform.m_CacheValid)
    {
        matrix = transform.m_CachedLocalToWorld;
        return transform.m_CachedTransformType;
    }
    uint32_t bits = transform.GetLocalMatrix(matrix);
    Matrix4x4f local;
    // Each ancestor's matrix multiplies from the left until a valid cache is met. That cache
    // covers everything above it, so the walk can stop there.
    for (const Transform* ancestor = transform.m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
    {
        if (ancestor->m_CacheValid)
        {
            MultiplyMatrices3x4(ancestor->m_CachedLocalToWorld, matrix, matrix);
            bits |= ancestor->m_CachedTransformType;
            break;
        }
        bits |= ancestor->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, matrix, matrix);
    }
    // Stores the result for this transform alone; the ancestors passed on the way stay uncached.
    transform.m_CachedLocalToWorld = matrix;
    transform.m_CachedTransformType = static_cast<uint8_t>(FinalizeTransformType(bits, transform));
    transform.m_CacheValid = true;
    return transform.m_CachedTransformType;
}

uint32_t Transform::GetLocalToWorldMatrix(Matrix4x4f& matrix)
{
    if (m_CacheValid)
    {
        matrix = m_CachedLocalToWorld;
        return m_CachedTransformType;
    }

    // The uncached part of the chain, from this transform upwards, in a fixed array.
    Transform* chain[kMaxCachedChain];
    int count = 0;
    Transform* top = this;
    // Stops past the root (top is null), at a valid cache, or when the array is full. Just the
    // last case leaves top set with an invalid cache.
    while (top != nullptr && !top->m_CacheValid && count < kMaxCachedChain)
    {
        chain[count++] = top;
        top = top->m_Father;
    }

    uint32_t bits = 0;
    if (top != nullptr && !top->m_CacheValid)
    {
        // A chain longer than the array: its next ancestor is computed first, caching only that one.
        Matrix4x4f ignored;
        // The matrix is discarded because the loop below reads it from top's cache. With 40
        // uncached levels, the array takes the lowest 31 and this call covers the remaining 9.
        bits = ComputeDeepWorldMatrix(*top, ignored);
    }

    Matrix4x4f local;
    // Runs from the highest gathered transform down, so top is the father of entry with a filled
    // cache, or null when entry is the root. The last pass fills this transform's own cache.
    for (int index = count - 1; index >= 0; --index)
    {
        Transform& entry = *chain[index];
        const uint32_t scaleClass = entry.GetLocalMatrix(local);
        if (top != nullptr)
        {
            bits = bits | scaleClass | top->m_CachedTransformType;
            MultiplyMatrices3x4(top->m_CachedLocalToWorld, local, entry.m_CachedLocalToWorld);
        }
        else
        {
            entry.m_CachedLocalToWorld = local;
            bits |= scaleClass;
        }
        entry.m_CachedTransformType = static_cast<uint8_t>(FinalizeTransformType(bits, entry));
        entry.m_CacheValid = true;
        top = &entry;
    }

    matrix = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    GetLocalToWorldMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    // The local inverse (inverse scale, then inverse rotation and position) times the father's
    // world-to-local matrix.
    Matrix4x4f worldToLocal;
    const Transform* father = nullptr;
    for (const Transform* link : ChainFromRoot(*this))
    {
        Matrix4x4f matrix;
        matrix.SetTRInverse(link->m_LocalPosition, link->m_LocalRotation);
        if (link->m_ScaleClass != kNoScaleTransform)
        {
            Matrix4x4f inverseScale;
            inverseScale.SetScale(InverseScale(link->m_LocalScale));
            // Inverting a product reverses its order, so the inverse scale goes to the left of the
            // inverse rotation and position.
            MultiplyMatrices4x4(inverseScale, matrix, matrix);
        }
        if (father != nullptr)
            MultiplyMatrices4x4(matrix, worldToLocal, matrix);
        worldToLocal = matrix;
        father = link;
    }
    return worldToLocal;
}

// Leaves scale out of the axes, but ancestor scales still affect the position obtained from the
// chain.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldScaleMatrix()
{
    Matrix4x4f localToWorld;
    const uint32_t type = GetLocalToWorldMatrix(localToWorld);
    Matrix4x4f result;
    // Without scale bits the answer is the identity, which avoids another walk up the chain and
    // rounding noise.
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
        return result.SetIdentity();
    const Matrix4x4f noScaleInverse = GetWorldToLocalMatrixNoScale();
    MultiplyMatrices4x4(noScaleInverse, localToWorld, result);
    // Both matrices share the same world position, so the translation should cancel; clearing it
    // removes the rounding residue.
    result[12] = 0.0f;
    result[13] = 0.0f;
    result[14] = 0.0f;
    return result;
}

// Converts through the father's space, not this transform's own, and leaves the comparison and
// announcement to SetLocalPosition.
void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    // Removes the father's rotation from the left: a world turn of 90 degrees under a father
    // turned 30 about the same axis leaves 60.
    const Quaternionf local = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
    SetLocalRotation(NormalizeRotationSafe(local));
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotation(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // Both values are stored before the single announcement, so no receiver sees the new position
    // with the old rotation.
    SetPositionAndRotationNoNotify(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

// The cached matrices of this transform and its subtree keep their earlier state, so the caller
// has to follow up, as SetPositionAndRotation does with SendTransformChanged.
void Transform::SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Father != nullptr)
    {
        m_LocalPosition = m_Father->InverseTransformPoint(position);
        m_LocalRotation = NormalizeRotationSafe(Conjugate(m_Father->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeRotationSafe(rotation);
    }
}

void Transform::SetPositionNoNotify(const Vector3f& position)
{
    m_LocalPosition = m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position;
}

void Transform::SetRotationNoNotify(const Quaternionf& rotation)
{
    // Stored as computed, without the normalising done in SetPositionAndRotationNoNotify, so the
    // input should have unit length.
    m_LocalRotation = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
}

void Transform::ApplyWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With unit scale the world matrix is the father's part times the local rotation; its inverse
    // times the target leaves the scale. Under a father scaled by 2, a target of 6 gives 0.5 * 6 =
    // 3.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    // A singular matrix inverts to zeros, so the local scale becomes (0, 0, 0).
    inverse.Invert();
    const Matrix3x3f scale = Multiply(inverse, worldRotationAndScale);
    m_LocalScale = Vector3f(scale[0], scale[4], scale[8]);
    // GetLocalMatrix and the inverse queries choose their path by scale class, so it must follow
    // the new scale.
    RecalculateScaleType();
}
