/*
 * Displays a toast's text in one visual style and plays the matching animation. The toast queue
 * activates the object and then calls Show; enabling and disabling the object registers it with
 * the input focus and removes it again.
 */
#include "Game/Views/Screens/ToastView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

// The text and root must be assigned, while the animator may be missing. The message is written
// before the root is switched, so the root never appears with the previous message.
void ToastView::Show(bool visible, corvane::String* message)
{
    corvane::Required(text).set_text(message);
    corvane::Required(root).SetActive(visible);
    if (KestrumEngine::Object::op_Implicit(animator))
    {
        static corvane::String* const shown = corvane::String::New(kShowState);
        static corvane::String* const hidden = corvane::String::New(kHideState);
        animator->Play(visible ? shown : hidden);
    }
}

void ToastView::OnEnable()
{
    InputFocus::Allow(get_gameObject());
}

void ToastView::OnDisable()
{
    // Undoes the Allow made in OnEnable for the same object.
    InputFocus::Disallow(get_gameObject());
}

CORVANE_DEFINE_CLASS(ToastView, GameAssembly, "", "ToastView", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(root, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(Show), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable))
