// Selecting by dragging over an input field edited in place: the moving end of the selection
// follows the pointer, and while the pointer is outside the label the selection keeps growing
// towards it, scrolling the shown text a line or a character at a time.

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::RectTransformUtility;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

namespace
{
// Seconds of game time between two steps of the selection while the pointer is outside.
constexpr float kLineStepSeconds = 0.1f;
// At most about 20 characters a second, against 10 lines a second for the step above.
constexpr float kCharacterStepSeconds = 0.05f;
}

Vector2 InputField::PointerInLabel(PointerEventRecord* eventData)
{
    // Measured with the camera of the press, so the whole drag is read through one camera even if
    // the pointer moves over another's area.
    Vector2 local(0.0f, 0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressCamera(), local);
    return local;
}

void InputField::ReceiveDragBegin(PointerEventRecord* eventData)
{
    // The flag only keeps the scrolling coroutine going; the selection itself is moved by the drag
    // events.
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::ReceiveDragEnd(PointerEventRecord* eventData)
{
    // A running coroutine isn't stopped here: it sees the cleared flag when its current wait is
    // over and ends itself.
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::ReceiveDrag(PointerEventRecord* eventData)
{
    if (!MayDrag(eventData))
        return;
    // The hit index counts from the first shown character, the caret positions from the start of
    // the text: with m_DrawStart at 5, a hit on 3 selects up to 8.
    SetCaretSelectPosition(CharacterIndexAt(PointerInLabel(eventData)) + m_DrawStart);
    MarkCaretGeometryDirty();
    // Set anew by every drag event, so bringing the pointer back inside also ends the scrolling.
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressCamera());
    // The null check keeps one coroutine at a time; a second would double the scrolling speed.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(ScrollWhileDraggingOutside(this, eventData));
    eventData->Use();
}

corvane::Enumerator InputField::ScrollWhileDraggingOutside(InputField* field, PointerEventRecord* eventData)
{
    while (field->m_UpdateDrag && field->m_DragPositionOutOfBounds)
    {
        // Read from the record at each step, so the direction follows the pointer while the
        // coroutine runs.
        const Vector2 local = field->PointerInLabel(eventData);
        const KestrumEngine::Rect rect = field->m_TextComponent->get_rectTransform()->get_rect();
        const bool multiLine = field->get_multiLine();
        // Several lines scroll only vertically, a single line only sideways. A pointer beside a
        // multi-line label moves nothing, yet the loop keeps waiting for it to go above or below.
        if (multiLine)
        {
            if (local.y > rect.get_yMax())
                field->MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                field->MoveDown(true, true);
        }
        else
        {
            if (local.x < rect.get_xMin())
                field->MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                field->MoveRight(true, false);
        }
        field->UpdateLabel();
        co_yield KestrumEngine::WaitForSeconds::New(multiLine ? kLineStepSeconds : kCharacterStepSeconds);
    }
    // Lets the next drag outside the label start a new coroutine.
    field->m_DragCoroutine = nullptr;
}

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    KestrumEngine::Canvas* canvas = Exists(m_TextComponent) ? m_TextComponent->get_canvas() : nullptr;
    if (!KestrumEngine::Object::op_Implicit(canvas))
        return screen;
    KestrumEngine::Transform* label = m_TextComponent->get_transform();
    // On an overlay canvas, screen pixels are already world coordinates, so no camera is needed.
    if (canvas->get_renderMode() == KestrumEngine::RenderMode::ScreenSpaceOverlay)
    {
        const Vector3 local = label->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
        return Vector2(local.x, local.y);
    }
    KestrumEngine::Camera* camera = canvas->get_worldCamera();
    if (!KestrumEngine::Object::op_Implicit(camera))
        return Vector2(0.0f, 0.0f);
    const KestrumEngine::Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    // The plane goes through the label along its own facing, so the point is also right for a
    // label turned in space.
    const KestrumEngine::Plane plane(label->get_forward(), label->get_position());
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    const Vector3 local = label->InverseTransformPoint(ray.PointAt(distance));
    return Vector2(local.x, local.y);
}
