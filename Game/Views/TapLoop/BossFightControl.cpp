/*
 * Polls the current play for a repeat run and switches the boss button on or off when the answer
 * changes. Update and the click share RepeatRun, and shown remembers the last answer.
 */
#include "Game/Views/TapLoop/BossFightControl.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace BossFightControlParts
{
StageRun* RepeatRun()
{
    if (ActiveContent::instance == nullptr)
        return nullptr;
    auto* run = dynamic_cast<StageRun*>(ActiveContent::instance->get_CurrentPlay());
    return run != nullptr && run->IsRepeating() ? run : nullptr;
}
}

void BossFightControl::Update()
{
    const bool repeating = BossFightControlParts::RepeatRun() != nullptr;
    // shown starts false, so the button has to start inactive in the scene: before the first
    // repeat run no SetActive call is made.
    if (repeating == shown)
        return;
    shown = repeating;
    if (shown)
        GameLog::Info(corvane::String::New(kShownLine));
    if (KestrumEngine::Object::op_Implicit(button))
        button->SetActive(shown);
}

void BossFightControl::FightBoss()
{
    // Asked again, since the repeat run may have ended after the last Update.
    StageRun* run = BossFightControlParts::RepeatRun();
    if (run == nullptr)
        return;
    GameLog::Info(corvane::String::New(kTappedLine));
    run->FightBoss();
}

CORVANE_DEFINE_CLASS(BossFightControl, GameAssembly, "", "BossFightControl", corvane::kClassPublic,
                     CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update), CORVANE_METHOD(FightBoss))
