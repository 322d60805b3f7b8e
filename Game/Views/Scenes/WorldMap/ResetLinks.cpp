/*
 * Connects the map's reset controls to the progress reset model, keeps a button aimed at the
 * current zone, and raises named animation signals. The controls that deal with the reset get the
 * model through one lookup that may give null, and both write the reward through the same
 * formatter. The zone button takes its target from the world map instead. Both heads-up buttons
 * listen to static events while enabled, so each OnEnable needs its matching OnDisable, and each
 * also updates itself on enabling to catch up on changes made while it was disabled.
 */
#include "Game/Views/Scenes/WorldMap/ResetLinks.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/WorldMap/ResetPortal.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <cstdio>
#include <string>

using KestrumEngine::Object;

namespace
{
constexpr char kRewardPrefix[] = "+";

// Null stands for two cases, no running progress and progress without a reset model, so callers
// have a single result to test.
ProgressResetModel* ResetModel()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr ? progress->get_ProgressReset() : nullptr;
}
}

corvane::String* FormatResetReward(double reward)
{
    if (reward < 1000.0)
    {
        // The format rounds to a whole number, so 12.4 becomes "+12". A reward of exactly 1000
        // fails the test above and takes the short format below.
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.0f", reward);
        return corvane::String::New((std::string(kRewardPrefix) + digits).c_str());
    }
    corvane::String* shortText = NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), reward);
    return corvane::String::New((std::string(kRewardPrefix) + shortText->ToUtf8()).c_str());
}

void ResetTapTarget::Start()
{
    MapTargetLink::Start();
    Refresh();
}

// The null test stands before get_CanReset, so without a running game the answer is false and the
// model is not touched.
bool ResetTapTarget::get_CanTap()
{
    ProgressResetModel* model = ResetModel();
    return MapTargetLink::get_CanTap() && model != nullptr && model->get_CanReset();
}

void ResetTapTarget::Refresh()
{
    // One answer drives every part, so the locked object is shown exactly when the reward label is
    // hidden, and the two cannot contradict each other.
    const bool allowed = get_CanTap();
    if (Object::op_Implicit(button))
        button->set_interactable(allowed);
    if (Object::op_Implicit(lockedObject))
        lockedObject->SetActive(!allowed);
    if (Object::op_Implicit(rewardLabel))
        rewardLabel->get_gameObject()->SetActive(allowed);
    if (allowed)
    {
        // A true get_CanTap implies that a reset model exists, so it is used here without another
        // null test.
        if (Object::op_Implicit(rewardLabel))
            rewardLabel->set_text(FormatResetReward(ResetModel()->GetReward()));
        return;
    }
    // While locked, the requirement line needs the zone's display name. If the game data, its zone
    // table or the zone is missing, the label keeps the text it had.
    GameData* data = GameData::get_Instance();
    ZoneDefinition* zone = data != nullptr && data->zoneTable != nullptr ? data->zoneTable->Get(kUnlockZone) : nullptr;
    if (zone != nullptr && Object::op_Implicit(requirementLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        arguments->UncheckedAt(0) = zone->get_DisplayName();
        requirementLabel->set_text(Localization::Format(corvane::String::New(kRequirementKey), arguments));
    }
}

void CurrentZoneButton::Awake()
{
    MapTargetButton::Awake();
    Retarget();
}

// The handlers are kept in fields because OnDisable must disconnect the same delegates. Methods
// are looked up by name and parameter count, 1 for OnSelected and 0 for Retarget, so a rename has
// to change the string as well.
void CurrentZoneButton::OnEnable()
{
    selectedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetEvent>(), this, "OnSelected", 1);
    EventSubscription::Connect(ZoneNode::Selected, selectedHandler);
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Retarget", 0);
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
    Retarget();
}

void CurrentZoneButton::OnDisable()
{
    EventSubscription::Disconnect(ZoneNode::Selected, selectedHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

// Asks the map afresh on every call, whatever was selected. Without a map or running progress the
// button keeps its previous target.
void CurrentZoneButton::Retarget()
{
    if (Object::op_Implicit(worldMap) && Game::progress != nullptr)
        SetTarget(worldMap->CurrentNode());
}

void ResetPortalButton::OnEnable()
{
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Refresh", 0);
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
    Refresh();
}

void ResetPortalButton::OnDisable()
{
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

void ResetPortalButton::Refresh()
{
    // The amount is written even while a reset is not allowed; get_IsAvailable decides that
    // separately.
    ProgressResetModel* model = ResetModel();
    if (model != nullptr && Object::op_Implicit(valueText))
        valueText->set_text(FormatResetReward(model->GetReward()));
}

// A ResetPortal target can open at any time, so for it the model alone decides. A target for which
// AsMapTarget gives null makes the button unavailable.
bool ResetPortalButton::get_IsAvailable()
{
    IMapTarget* live = AsMapTarget(mapTarget);
    ProgressResetModel* model = ResetModel();
    return live != nullptr && live->get_CanOpen() && model != nullptr && model->get_CanReset();
}

// The result tells whether the signal has a usable name, not whether it was heard: a named signal
// without listeners still returns true.
bool AnimationSignal::Raise()
{
    if (!IsValid())
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoName));
        return false;
    }
    if (Raised != nullptr)
        Raised->Invoke(signalName);
    return true;
}

bool AnimationSignal::IsValid()
{
    return !corvane::String::IsNullOrEmpty(signalName);
}

CORVANE_DEFINE_CLASS(ResetTapTarget, GameAssembly, "", "ResetTapTarget", corvane::kClassPublic,
                     CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_FIELD(rewardLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(requirementLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(lockedObject, corvane::kFieldPublic), CORVANE_METHOD(Refresh))
CORVANE_DEFINE_CLASS(CurrentZoneButton, GameAssembly, "", "CurrentZoneButton", corvane::kClassPublic,
                     CORVANE_FIELD(worldMap, corvane::kFieldPublic),
                     CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Retarget), CORVANE_METHOD(OnSelected))
CORVANE_DEFINE_CLASS(ResetPortalButton, GameAssembly, "", "ResetPortalButton", corvane::kClassPublic,
                     CORVANE_FIELD(valueText, corvane::kFieldPublic),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(get_IsAvailable))
CORVANE_DEFINE_CLASS(AnimationSignal, GameAssembly, "", "AnimationSignal", corvane::kClassPublic,
                     CORVANE_FIELD(signalName, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Raised, corvane::kFieldPublic), CORVANE_METHOD(Raise),
                     CORVANE_METHOD(IsValid))
