/*
 * Writes the current stage into a text and shows an extra object beside it for regular stages.
 * Enabling the component refreshes it once and then connects it to the location event, whose
 * handler refreshes again; disabling disconnects that same handler.
 */
#include "Game/Views/Shop/StageLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Shop/ShopViewUtil.h"
#include "Platform/Corvane/String.h"

void StageLabel::OnEnable()
{
    // Events raised while the component was disabled did not reach it, so it reads the current
    // stage before listening again.
    Refresh();
    attachedHandler = EventSubscription::HandlerOf(corvane::ClassOf<StagePlayEvent>(), this, "OnLocationAttached", 1);
    EventSubscription::Connect(StagePlay::LocationAttached, attachedHandler);
}

void StageLabel::OnDisable()
{
    EventSubscription::Disconnect(StagePlay::LocationAttached, attachedHandler);
}

void StageLabel::Refresh()
{
    PlayerProgress* progress = Game::get_Progress();
    // Without the flag the label is emptied and the object hidden, and the stage is not looked up.
    // Gaining the flag shows at the next Refresh.
    if (!progress->get_IdFlags()->Contains(kShownFlag))
    {
        ShopViewUtil::SetText(label, corvane::String::Empty());
        ShopViewUtil::SetActive(regularStageObject, false);
        return;
    }
    StageRef* stage = progress->get_StageProgress()->GetCurrent();
    // The order is fixed by the localized text's placeholders: the formatted stage is argument 0,
    // the world's name argument 1.
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = stage->Format(corvane::String::New(kStageFormat));
    (*arguments)[1] = stage->get_WorldName();
    ShopViewUtil::SetText(label, Localization::GetWithArgs(corvane::String::New(kLabelKey), arguments));
    ShopViewUtil::SetActive(regularStageObject, stage->IsRegularStage());
}

// OnLocationAttached is named as a string in OnEnable, so its entry here must keep the same name.
CORVANE_DEFINE_CLASS(StageLabel, GameAssembly, "", "StageLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(regularStageObject, corvane::kFieldPublic),
                     CORVANE_FIELD(attachedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnLocationAttached))
