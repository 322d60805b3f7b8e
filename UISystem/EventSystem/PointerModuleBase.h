#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Input/Touch.h"
#include "UISystem/EventSystem/InputModuleBase.h"
#include "UISystem/EventSystem/MouseButtonStates.h"

#include <cstdint>

// The base of the pointer-driven input modules: one record per pointer id (a touch's finger id,
// or -1, -2, -3 for the left, right and middle mouse buttons), prepared each frame from the
// touches or the mouse, and the hover, move and drag handling they share.
class PointerModuleBase : public InputModuleBase
{
    CORVANE_CLASS(PointerModuleBase, InputModuleBase)
    using Vector2 = KestrumEngine::Vector2;
    using PointerMap = System::Collections::Generic::Dictionary<int32_t, PointerEventRecord*>;

    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;

    // The three mouse records, brought up to date with the mouse this frame.
    virtual MouseButtonStates* PrepareMouseButtons();
    virtual MouseButtonStates* PrepareMouseButtons(int32_t id);
    // Hover follows the object under the pointer.
    virtual void ProcessPointerMove(PointerEventRecord* pointerEvent);
    // Starts the drag once the pointer has moved past the threshold, then delivers drag.
    virtual void ProcessPointerDrag(PointerEventRecord* pointerEvent);
    bool IsPointerOverObject(int32_t pointerId) override;

    // The record of the id; made (true returned) when missing and create is set, else null.
    bool LookUpPointer(int32_t id, PointerEventRecord** data, bool create);
    void ForgetPointer(PointerEventRecord* data);
    // The finger's record for this frame; a new finger starts with no delta.
    PointerEventRecord* PrepareTouchPointer(KestrumEngine::Touch input, bool* pressed, bool* released);
    static void CopyPointerState(PointerEventRecord* from, PointerEventRecord* to);
    static ButtonFrameState ButtonFrameStateOf(int32_t buttonId);
    PointerEventRecord* LastPointerRecord(int32_t id);
    static bool DragThresholdPassed(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    // Every hovered object gets exit, every record goes and the selection is cleared.
    void ClearPointers();
    // Pressing where nothing selectable takes the press clears the selection.
    void DeselectIfPressedElsewhere(KestrumEngine::GameObject* currentOverGo, BaseEventRecord* pointerEvent);

    // Both made on first use.
    PointerMap* m_PointerData = nullptr;
    MouseButtonStates* m_MouseState = nullptr;

protected:
    PointerMap* Pointers();
    MouseButtonStates* MouseState();
    // The heading, then the text of every pointer record, for the modules' diagnostics.
    corvane::String* PointerRecordsText(const char* heading);

private:
    // The event system's hits for the record; the first live one becomes its current raycast.
    void RaycastPointer(PointerEventRecord* pointerEvent);
};
