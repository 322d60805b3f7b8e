/*
 * Redraws the stage bar when it is enabled and each time a stage play reports its location
 * attached. Refresh works out a range of stages, from the one after the previous milestone up to
 * the target, and places the current stage within it. The target starts as the last stage of the
 * table, may be pulled in to a milestone and then to a checkpoint, and the last of these to apply
 * decides the marker.
 */
#include "Game/Views/Screens/StageProgressBar.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

namespace
{
void ShowNumber(Text* text, int32_t number)
{
    if (KestrumEngine::Object::op_Implicit(text))
        text->set_text(corvane::String::New(std::to_string(number).c_str()));
}

void SetShown(KestrumEngine::GameObject* object, bool shown)
{
    // Compares first, so an object already in the wanted state gets no needless activation call.
    if (KestrumEngine::Object::op_Implicit(object) && object->get_activeSelf() != shown)
        object->SetActive(shown);
}
}

void StageProgressBar::OnEnable()
{
    Refresh();
    // A handler that is set also means connected: OnDisable clears it, so the next enable builds
    // and connects a new one, and never two at once.
    if (attachedHandler == nullptr)
    {
        attachedHandler = static_cast<StagePlayEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this,
                                           *corvane::ClassOf<StageProgressBar>().FindMethod("OnLocationAttached", 1)));
        EventSubscription::Connect(StagePlay::LocationAttached, attachedHandler);
    }
}

void StageProgressBar::OnDisable()
{
    System::MulticastDelegate* handler = attachedHandler;
    EventSubscription::Disconnect(StagePlay::LocationAttached, handler);
    attachedHandler = nullptr;
}

void StageProgressBar::OnLocationAttached(StagePlay*)
{
    Refresh();
}

void StageProgressBar::Refresh()
{
    PlayerProgress* progress = Game::get_Progress();
    StageProgressModel* stages = corvane::Required(progress).get_StageProgress();
    StageRef* stage = corvane::Required(stages).get_CurrentStage();
    // Leaves before anything is written, so the bar keeps showing the last main stage.
    if (corvane::Required(stage).get_Group() != static_cast<int32_t>(StageGroup::Main))
        return;
    StageTable& table = corvane::Required(corvane::Required(GameData::get_Instance()).stageTable);

    int32_t current = stage->get_Number();
    ShowNumber(currentText, current);
    const int32_t count = table.get_Count();
    int32_t target = count;
    // Without a milestone to start from the bar starts before the first stage, so a new player's
    // bar fills stage by stage towards the whole table or the checkpoint before it.
    int32_t previous = 0;
    bool markMilestone = false;
    if (!progress->HasZeroKeyedCount())
    {
        // The search backwards starts one below the next milestone: if that is 20, it starts from
        // 19. Both ends of the range thus depend on the same next milestone.
        const int32_t next = table.NextMilestone(current, false);
        previous = table.PreviousMilestone(next - 1, false);
        // A next milestone at or beyond the last stage changes nothing: the target stays the last
        // stage and gets no milestone marker.
        if (next < target)
        {
            target = next;
            markMilestone = true;
        }
    }
    const int32_t checkpoint = stages->GetCheckpoint();
    bool markCheckpoint = false;
    // A checkpoint already passed is no target any more.
    if (previous < checkpoint && target >= checkpoint && !stages->IsBelowHighest(checkpoint))
    {
        // With previous 10 and target 20, a checkpoint at 15 becomes the target, while one at 10
        // or 25 does not. One at 20 keeps the number and only changes the marker.
        target = checkpoint;
        markCheckpoint = true;
    }
    target = std::min(target, count);
    // The text above already has the real stage number; only the calculation below is limited to
    // the table.
    current = std::min(current, count);

    // The range begins at the first stage after the milestone. With previous 10 and target 20 it
    // runs from 11: stage 11 gives 0, stage 15 gives 4/9 or about 0.44, and stage 20 gives 1.
    previous += 1;
    float fraction = 1.0f;
    // When the range is a single stage, as with previous 19 and target 20, the bar stays full and
    // a division by zero is avoided.
    if (previous < target)
        fraction =
            std::clamp(static_cast<float>(current - previous) / static_cast<float>(target - previous), 0.0f, 1.0f);
    if (KestrumEngine::Object::op_Implicit(bar))
        bar->set_fillAmount(fraction);
    ShowNumber(targetText, target);
    // Hidden as soon as the current stage equals the target.
    SetShown(notReachedObject, current < target);
    SetShown(checkpointObject, markCheckpoint);
    // The checkpoint marker wins, so at most one of the two shows, and neither when the target is
    // simply the last stage.
    SetShown(milestoneObject, markMilestone && !markCheckpoint);
}

void ColorSwap::SetA()
{
    // Both setters write the whole colour, alpha included. Both colours default to opaque white,
    // so a switch shows only once they are set to differ.
    corvane::Required(graphic).set_color(colourA);
}

void ColorSwap::SetB()
{
    corvane::Required(graphic).set_color(colourB);
}

CORVANE_DEFINE_CLASS(StageProgressBar, GameAssembly, "", "StageProgressBar", corvane::kClassPublic,
                     CORVANE_FIELD(bar, corvane::kFieldPublic), CORVANE_FIELD(currentText, corvane::kFieldPublic),
                     CORVANE_FIELD(targetText, corvane::kFieldPublic),
                     CORVANE_FIELD(notReachedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(checkpointObject, corvane::kFieldPublic),
                     CORVANE_FIELD(milestoneObject, corvane::kFieldPublic),
                     CORVANE_FIELD(attachedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnLocationAttached), CORVANE_METHOD(Refresh))
CORVANE_DEFINE_CLASS(ColorSwap, GameAssembly, "", "ColorSwap", corvane::kClassPublic,
                     CORVANE_FIELD(graphic, corvane::kFieldPublic), CORVANE_FIELD(colourA, corvane::kFieldPublic),
                     CORVANE_FIELD(colourB, corvane::kFieldPublic), CORVANE_METHOD(SetA), CORVANE_METHOD(SetB))
