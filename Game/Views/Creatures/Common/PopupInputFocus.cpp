/*
 * Ties the game object's allowance in InputFocus to the component's enabled state, so the two
 * calls must stay paired on the same object.
 */
#include "Game/Views/Creatures/Common/PopupInputFocus.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "ScriptAPI/Objects/GameObject.h"

void PopupInputFocus::OnEnable()
{
    InputFocus::Allow(get_gameObject());
}

void PopupInputFocus::OnDisable()
{
    InputFocus::Disallow(get_gameObject());
}

CORVANE_DEFINE_CLASS(PopupInputFocus, GameAssembly, "", "PopupInputFocus", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
