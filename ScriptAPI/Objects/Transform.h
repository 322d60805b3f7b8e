#pragma once

#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
// The position, rotation and scale of a game object, its parent and its ordered children.
class Transform : public Component
{
    CORVANE_CLASS(Transform, Component)
    class Enumerator;

    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    void set_eulerAngles(Vector3 degrees) { set_rotation(Quaternion::Euler(degrees)); }
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    Vector3 get_up() { return get_rotation() * Vector3::get_up(); }
    Vector3 get_forward() { return get_rotation() * Vector3::get_forward(); }

    Transform* get_parent() { return get_parentInternal(); }
    // Keeps the world pose.
    // A rect transform re-parented this way keeps its world pose, which UI layouts rarely want: it
    // gets a warning first.
    void set_parent(Transform* parent);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();
    Vector3 TransformPoint(Vector3 point);
    Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(Vector3(x, y, z)); }
    Vector3 InverseTransformPoint(Vector3 point);
    // Rotation only: no scale or translation.
    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);

    int32_t get_childCount();
    // An index outside the children raises "Transform child out of bounds".
    Transform* GetChild(int32_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int32_t index);
    // Whether the argument is this transform or one of its ancestors.
    bool IsChildOf(Transform* parent);
    bool get_hasChanged();
    void set_hasChanged(bool changed);
    Enumerator* GetEnumerator();
};

// Walks a transform's children by index; re-reads the child count on every step, so children
// added or removed meanwhile are seen.
class Transform::Enumerator : public corvane::Object
{
    CORVANE_CLASS(Enumerator, corvane::Object)
    Transform* m_Outer = nullptr;
    int32_t m_CurrentIndex = -1;

    corvane::Object* get_Current() { return m_Outer->GetChild(m_CurrentIndex); }
    bool MoveNext();
    void Reset() { m_CurrentIndex = -1; }
};
}
