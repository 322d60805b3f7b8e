/*
 * Draws the player's power ratio as a needle, a number, a highlight and animator parameters.
 * Refresh reads the ratio and the unlock flag, updates the panel and turns the needle on each
 * call, then does the rest only when the ratio differs from lastValue. The parts are optional, but
 * the progress, its flags and its stats are required.
 */
#include "Game/Views/TapLoop/PowerGauge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Quaternion;

// Two straight spans that meet at -35 degrees at kSkipRatio. Halfway to it the angle is -17.5, and
// halfway from it to kTopRatio it is -107.5. The clamp holds the needle at 0 below zero and at
// -180 above the top.
float PowerGauge::NeedleAngle(float ratio)
{
    const auto lerp = [](float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); };
    if (ratio <= kSkipRatio)
        return lerp(0.0f, -35.0f, ratio / kSkipRatio);
    return lerp(-35.0f, -180.0f, (ratio - kSkipRatio) / (kTopRatio - kSkipRatio));
}

void PowerGauge::Refresh()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    const bool unlocked = corvane::Required(progress.get_IdFlags()).Contains(kUnlockFlag);
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kUnlockedParameter), unlocked);
    const float ratio = corvane::Required(progress.get_Stats()).get_PowerRatio();
    const bool showPanel = unlocked && ratio >= kPanelRatio;
    // Called only when the wanted state differs from the present one, so a steady ratio does not
    // show the panel again on each refresh.
    if (Object::op_Implicit(panel) && showPanel != panel->get_IsShown())
        panel->ShowActivate(showPanel);
    if (Object::op_Implicit(needle))
    {
        const Quaternion aim = Quaternion::Euler(0.0f, 0.0f, NeedleAngle(ratio));
        // Turns by a step scaled with the frame time, so a second call in one frame would turn the
        // needle further. It must stay above the early return: the needle may still be on its way
        // after the ratio has stopped changing.
        needle->set_localRotation(Quaternion::TurnTowards(needle->get_localRotation(), aim,
                                                          turnSpeed * KestrumEngine::Time::get_deltaTime()));
    }
    if (ratio == lastValue)
        return;
    if (Object::op_Implicit(valueText))
        valueText->set_text(
            corvane::FormatNumberText(corvane::NumberValue::Of(ratio), corvane::String::New(kRatioFormat)));
    // Lights from kSkipRatio itself, the same ratio at which the needle's second span begins.
    if (Object::op_Implicit(highlight))
        highlight->SetActive(ratio >= kSkipRatio);
    if (Object::op_Implicit(animator))
        animator->SetFloat(corvane::String::New(kRatioParameter), ratio);
    lastValue = ratio;
}

CORVANE_DEFINE_CLASS(PowerGauge, GameAssembly, "", "PowerGauge", corvane::kClassPublic,
                     CORVANE_FIELD(valueText, corvane::kFieldPublic), CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_FIELD(needle, corvane::kFieldPublic), CORVANE_FIELD(highlight, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(turnSpeed, corvane::kFieldPublic),
                     CORVANE_FIELD(lastValue, corvane::kFieldPrivate), CORVANE_METHOD(Update), CORVANE_METHOD(Refresh))
