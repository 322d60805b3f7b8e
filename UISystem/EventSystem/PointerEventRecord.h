/*
 * Holds the state of one pointer between frames: where it is, what it hovers, presses and drags,
 * and its latest hits. The pointer module writes position, delta and current hit first, and the
 * hover and drag steps then read them and update the object fields. The record decides little
 * itself; it mainly stores what the modules put in.
 */
#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "UISystem/EventSystem/BaseEventRecord.h"
#include "UISystem/EventSystem/PointerButton.h"
#include "UISystem/EventSystem/RaycastResult.h"

// Everything about one pointer (a touch or a mouse button) that pointer events carry. The input
// modules own one per pointer and reuse it from frame to frame.
namespace KestrumEngine
{
class Camera;
}

// Apart from set_pressedObject, the setters only store their value, so keeping related fields in
// step is up to the caller.
class PointerEventRecord : public BaseEventRecord
{
    CORVANE_CLASS(PointerEventRecord, BaseEventRecord)
    using GameObject = KestrumEngine::GameObject;
    using Vector2 = KestrumEngine::Vector2;
    using Vector3 = KestrumEngine::Vector3;
    using GameObjectList = System::Collections::Generic::List<GameObject*>;

    static PointerEventRecord* New(EventSystem* eventSystem);
    void Construct(EventSystem* eventSystem);

    GameObject* get_pressedObject() { return m_PointerPress; }
    // A new object moves the held one to lastPressedObject; the same object changes nothing.
    void set_pressedObject(GameObject* value);
    GameObject* get_enteredObject() { return m_PointerEnter; }
    // Does not touch hoveredObjects. HandlePointerExitAndEnter keeps the two in step, so setting
    // this alone sends no events and leaves the list as it was.
    void set_enteredObject(GameObject* value) { m_PointerEnter = value; }
    GameObject* get_lastPressedObject() { return m_LastPressed; }
    void set_lastPressedObject(GameObject* value) { m_LastPressed = value; }
    GameObject* get_rawPressedObject() { return m_RawPointerPress; }
    void set_rawPressedObject(GameObject* value) { m_RawPointerPress = value; }
    GameObject* get_draggedObject() { return m_PointerDrag; }
    void set_draggedObject(GameObject* value) { m_PointerDrag = value; }
    // Returns a copy, so a change to the result reaches the record only through the setter.
    RaycastResult get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
    void set_pointerCurrentRaycast(RaycastResult value) { m_PointerCurrentRaycast = value; }
    RaycastResult get_pointerPressRaycast() { return m_PointerPressRaycast; }
    void set_pointerPressRaycast(RaycastResult value) { m_PointerPressRaycast = value; }
    bool get_clickEligible() { return m_EligibleForClick; }
    void set_clickEligible(bool value) { m_EligibleForClick = value; }
    int32_t get_pointerId() { return m_PointerId; }
    void set_pointerId(int32_t value) { m_PointerId = value; }
    Vector2 get_position() { return m_Position; }
    void set_position(Vector2 value) { m_Position = value; }
    Vector2 get_delta() { return m_Delta; }
    void set_delta(Vector2 value) { m_Delta = value; }
    Vector2 get_pressPosition() { return m_PressPosition; }
    void set_pressPosition(Vector2 value) { m_PressPosition = value; }
    Vector3 get_worldPosition() { return m_WorldPosition; }
    void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
    Vector3 get_worldNormal() { return m_WorldNormal; }
    void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
    float get_clickTime() { return m_ClickTime; }
    void set_clickTime(float value) { m_ClickTime = value; }
    int32_t get_clickCount() { return m_ClickCount; }
    void set_clickCount(int32_t value) { m_ClickCount = value; }
    Vector2 get_scrollDelta() { return m_ScrollDelta; }
    void set_scrollDelta(Vector2 value) { m_ScrollDelta = value; }
    bool get_dragThresholdEnabled() { return m_UseDragThreshold; }
    void set_dragThresholdEnabled(bool value) { m_UseDragThreshold = value; }
    bool get_dragging() { return m_Dragging; }
    void set_dragging(bool value) { m_Dragging = value; }
    PointerButton get_button() { return m_Button; }
    void set_button(PointerButton value) { m_Button = value; }

    // The squared length is enough for a test against zero: a delta of (3, -4) gives 25 and counts
    // as moving. There is no tolerance here; the drag threshold is a separate test.
    bool IsMoving() { return m_Delta.x * m_Delta.x + m_Delta.y * m_Delta.y > 0.0f; }
    // The cameras of the raycasters behind the current and the press hit; null when the raycaster
    // is missing or destroyed.
    KestrumEngine::Camera* get_enterCamera() { return CameraOf(m_PointerCurrentRaycast); }
    KestrumEngine::Camera* get_pressCamera() { return CameraOf(m_PointerPressRaycast); }
    // Positions, the objects involved and both hits, for diagnostics.
    corvane::String* ToString();
    // Either axis counts, so purely horizontal scrolling is reported too.
    bool HasScroll() { return m_ScrollDelta.x * m_ScrollDelta.x + m_ScrollDelta.y * m_ScrollDelta.y > 0.0f; }

    GameObject* m_PointerPress = nullptr;
    // The objects that got enter and not yet exit: the entered object and its ancestors, added
    // from the innermost outwards.
    GameObjectList* hoveredObjects = nullptr;
    // The innermost hovered object, from which the next exit walk starts.
    GameObject* m_PointerEnter = nullptr;
    // Filled by set_pressedObject with the object held before the change, which may be null.
    GameObject* m_LastPressed = nullptr;
    // Stored separately from m_PointerPress; a drag that ends the press clears both.
    GameObject* m_RawPointerPress = nullptr;
    GameObject* m_PointerDrag = nullptr;
    // Refreshed by each raycast of the pointer; an empty hit means it is over nothing.
    RaycastResult m_PointerCurrentRaycast{};
    RaycastResult m_PointerPressRaycast{};
    // Cleared when a drag by another object takes over the press.
    bool m_EligibleForClick = false;
    // Must equal the key the record is filed under in the pointer map, because ForgetPointer
    // removes by this value.
    int32_t m_PointerId = -1;
    Vector2 m_Position{0.0f, 0.0f};
    // Movement since the previous update, computed before m_Position is overwritten.
    Vector2 m_Delta{0.0f, 0.0f};
    // The starting point from which the drag threshold is measured.
    Vector2 m_PressPosition{0.0f, 0.0f};
    Vector3 m_WorldPosition{0.0f, 0.0f, 0.0f};
    Vector3 m_WorldNormal{0.0f, 0.0f, 0.0f};
    float m_ClickTime = 0.0f;
    int32_t m_ClickCount = 0;
    Vector2 m_ScrollDelta{0.0f, 0.0f};
    // When false, a drag begins with the first movement, however small.
    bool m_UseDragThreshold = true;
    // True once the begin event has been sent, which keeps it from being sent again for the same
    // drag.
    bool m_Dragging = false;
    PointerButton m_Button = PointerButton::Left;

private:
    static KestrumEngine::Camera* CameraOf(const RaycastResult& hit);
};
