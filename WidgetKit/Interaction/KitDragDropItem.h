#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class BoxCollider;
class Collider;
class Collider2D;
class GameObject;
class Transform;
}
class KitButton;
class KitDragScrollView;
class KitGrid;
class KitRoot;
class KitTable;
class PointerState;

// When a press on an item turns into carrying it.
enum class KitDragStartRule : int32_t
{
    Free = 0,
    // Only drags at least as wide as they are high.
    MostlyHorizontal = 1,
    // Only drags at least as high as they are wide.
    MostlyVertical = 2,
    // Only after the item was held for holdSeconds, without a drag.
    AfterHold = 3,
};

// A widget the user picks up with a finger or the mouse, carries and drops under a container, or
// back under its home parent. With dragCopy it leaves itself in place and carries a copy, which
// goes away however its carrying ends: dropped, released, disabled, or with its source.
class KitDragDropItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragDropItem, KestrumEngine::CorvaneBehaviour)

    virtual void Start();
    virtual void OnPointerPress(bool pressed);
    virtual void Update();
    virtual void OnDragStart();
    virtual void BeginDrag();
    virtual void OnDragMove(KestrumEngine::Vector2 delta);
    virtual void OnDragEnd();
    virtual void PickUp();
    virtual void CarryBy(KestrumEngine::Vector2 delta);
    virtual void PutDown(KestrumEngine::GameObject* surface);
    virtual void AfterPutDown() {}
    void EndDrag(KestrumEngine::GameObject* surface);
    // What the pointer that carries the item is over.
    KestrumEngine::GameObject* SurfaceUnderPointer();
    void OnDisable();
    void OnDestroy();

    KitDragStartRule startRule = KitDragStartRule::Free;
    bool dragCopy = false;
    float holdSeconds = 1.0f;
    bool acceptsInput = true;
    KestrumEngine::Transform* itemTransform = nullptr;
    KestrumEngine::Transform* homeParent = nullptr;
    KestrumEngine::Collider* itemCollider = nullptr;
    KestrumEngine::Collider2D* itemCollider2D = nullptr;
    KitButton* itemButton = nullptr;
    KitRoot* itemRoot = nullptr;
    KitGrid* parentGrid = nullptr;
    KitTable* parentTable = nullptr;
    float holdDeadline = 0.0f;
    KitDragScrollView* scrollForwarder = nullptr;
    bool isHeld = false;
    bool isDragging = false;
    PointerState* grabTouch = nullptr;
    // The copy this item is carrying for its user, while it lives.
    KestrumEngine::GameObject* carriedCopy = nullptr;
    // Set on a copy made for carrying: it destroys itself when it is put down or disabled.
    bool isCarriedCopy = false;

private:
    void SetSensitive(bool sensitive);
    void FindContainersAbove();
    void RequestReposition();
    void DestroySelf();
    corvane::Enumerator EnableForwarderAtFrameEnd();
};

// A drop target: items dropped on it or on anything below it go under dropParent.
class KitDragDropContainer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragDropContainer, KestrumEngine::CorvaneBehaviour)

    void Start();

    KestrumEngine::Transform* dropParent = nullptr;
};

// While enabled, the common parent of carried items, so that they are drawn above the rest.
class KitDragDropRoot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragDropRoot, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();

    static inline KestrumEngine::Transform* carryParent = nullptr;
};
CORVANE_DECLARE_ENUM(KitDragStartRule)
