/*
 * Drives one object's visibility from the player's progress and one animator flag from outside
 * calls. Awake hashes the parameter name that SetFlag uses, and each enabling switches the gated
 * object on or off. Nothing here listens for a stage change, so a threshold reached while enabled
 * shows only after another RefreshGate.
 */
#include "Game/Views/Creatures/Common/StageGateToggle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"

void StageGateToggle::Init()
{
    flagHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kFlagName));
}

void StageGateToggle::SetFlag(bool value)
{
    // A value that comes too early is dropped, not kept for later, so the caller has to set it
    // again.
    if (KestrumEngine::Object::op_Implicit(animator) && animator->get_isInitialized())
        animator->SetBool(flagHash, value);
}

void StageGateToggle::RefreshGate()
{
    const bool reached = corvane::Required(Game::get_Progress()).get_StageValues()->HasReachedThreshold();
    corvane::Required(gatedObject).get_gameObject()->SetActive(reached);
}

CORVANE_DEFINE_CLASS(StageGateToggle, GameAssembly, "", "StageGateToggle", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(gatedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(flagHash, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Init), CORVANE_METHOD(SetFlag), CORVANE_METHOD(ClearFlag),
                     CORVANE_METHOD(RefreshGate))
