#include "WidgetKit/Widgets/KitButton.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMainThread.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;

namespace
{
// Sets current for as long as the callbacks run, however they end.
class CurrentButton
{
public:
    explicit CurrentButton(KitButton* button) { KitButton::current = button; }
    ~CurrentButton() { KitButton::current = nullptr; }
    CurrentButton(const CurrentButton&) = delete;
    CurrentButton& operator=(const CurrentButton&) = delete;
};
}

bool KitButton::get_interactive()
{
    if (!get_enabled())
        return false;
    if (auto* collider = GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        return collider->get_enabled();
    auto* collider2D = GetComponent<KestrumEngine::Collider2D>();
    return KitAlive(collider2D) && collider2D->get_enabled();
}

void KitButton::set_interactive(bool value)
{
    if (value == get_interactive())
        return;
    if (auto* collider = GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        collider->set_enabled(value);
    else if (auto* collider2D = GetComponent<KestrumEngine::Collider2D>(); KitAlive(collider2D))
        collider2D->set_enabled(value);
    else
    {
        set_enabled(value);
        return;
    }
    EnterState(value ? KitButtonState::Idle : KitButtonState::Blocked, false);
}

void KitButton::OnEnable()
{
    if (!get_interactive())
    {
        EnterState(KitButtonState::Blocked, true);
        return;
    }
    if (!tintReady)
        return;
    GameObject* self = get_gameObject();
    switch (UICamera::activeScheme)
    {
    case InputScheme::ControllerScheme: OnPointerHover(UICamera::get_selectionTarget() == self); break;
    case InputScheme::MouseScheme:
        OnPointerHover(KitAlive(UICamera::hoverTarget) && UICamera::hoverTarget == self);
        break;
    default: EnterState(KitButtonState::Idle, false); break;
    }
}

bool KitButton::DragConcernsSelf()
{
    if (!get_interactive())
        return false;
    PointerState* pointer = UICamera::activePointer;
    return highlightOnDrag || (pointer != nullptr && pointer->pressTarget == get_gameObject());
}

void KitButton::OnDragOver(GameObject* dragged)
{
    if (DragConcernsSelf())
        KitButtonColor::OnDragOver(dragged);
}

void KitButton::OnDragOut(GameObject* dragged)
{
    if (DragConcernsSelf())
        KitButtonColor::OnDragOut(dragged);
}

void KitButton::OnPointerClick()
{
    AssertKitMainThread();
    if (current != nullptr || !get_interactive())
        return;
    CurrentButton running(this);
    EventDelegate::CallAll(onClick);
}

CORVANE_DEFINE_CLASS(KitButton, WidgetKitAssembly, "", "KitButton", corvane::kClassPublic,
                     CORVANE_FIELD(highlightOnDrag, corvane::kFieldPublic),
                     CORVANE_FIELD(onClick, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(OnPointerClick))
