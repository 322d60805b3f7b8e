/*
 * Shows and hides scene objects to match the active content. StageContentToggle refreshes on start
 * and on each LocationAttached event while enabled, testing every entry against the stage's group
 * and a content value of 0 or 1. ContentModeIndicator has no event and asks again every frame.
 * Both switch objects through ShowIfChanged, so a refresh that changes nothing touches nothing.
 */
#include "Game/Views/TapLoop/StageContentIndicators.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace
{
bool Holds(corvane::Array<int32_t>* values, int32_t value)
{
    // The null test is part of the loop's condition, so a missing list holds nothing, like an
    // empty one.
    for (size_t i = 0; values != nullptr && i < values->GetLength(); ++i)
    {
        if ((*values)[i] == value)
            return true;
    }
    return false;
}

void ShowIfChanged(KestrumEngine::GameObject* object, bool active)
{
    // A missing object is skipped, and one already in the wanted state is not set again, which
    // matters for the per-frame caller.
    if (KestrumEngine::Object::op_Implicit(object) && object->get_activeSelf() != active)
        object->SetActive(active);
}
}

void StageContentToggle::OnEnable()
{
    // Made once and kept over later enables, so OnDisable disconnects the very handler that was
    // connected.
    if (attachedHandler == nullptr)
        attachedHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<StagePlayEvent>(), this, "OnLocationAttached", 1);
    EventSubscription::Connect(StagePlay::LocationAttached, attachedHandler);
}

void StageContentToggle::OnDisable()
{
    EventSubscription::Disconnect(StagePlay::LocationAttached, attachedHandler);
}

// The answer is only ever 0 or 1, so an entry listing other values alone is never shown.
int32_t StageContentToggle::CurrentContentValue()
{
    // The instance itself is made on first use; without a current play its queries answer 0.
    return ActiveContent::get_Instance()->QueryA() ? 1 : 0;
}

void StageContentToggle::Refresh()
{
    const int32_t value = CurrentContentValue();
    // Progress, its stage model and the current stage must all exist by the time this runs.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    StageRef& stage = corvane::Required(corvane::Required(progress.get_StageProgress()).get_CurrentStage());
    const int32_t group = stage.get_Group();
    for (size_t i = 0; entries != nullptr && i < entries->GetLength(); ++i)
    {
        StageContentEntry* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        // Both lists must match: groups 2 and 3 with value 1 show the target in group 3 while the
        // content answers 1, and hide it once that turns 0.
        ShowIfChanged(entry->target, Holds(entry->groups, group) && Holds(entry->contentValues, value));
    }
}

void ContentModeIndicator::Refresh()
{
    const bool flagged = ActiveContent::get_Instance()->GetCurrentValue(false);
    ShowIfChanged(primary, flagged);
    // Never shown without the primary, as it needs the same flag and the class-wide one on top.
    ShowIfChanged(secondary, flagged && StageRun::get_ClassFlag());
}

CORVANE_DEFINE_CLASS(StageContentEntry, GameAssembly, "", "StageContentEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(groups, corvane::kFieldPublic),
                     CORVANE_FIELD(contentValues, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic))

CORVANE_DEFINE_CLASS(StageContentToggle, GameAssembly, "", "StageContentToggle", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic),
                     CORVANE_FIELD(attachedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnLocationAttached), CORVANE_METHOD(Refresh))

CORVANE_DEFINE_CLASS(ContentModeIndicator, GameAssembly, "", "ContentModeIndicator", corvane::kClassPublic,
                     CORVANE_FIELD(primary, corvane::kFieldPublic), CORVANE_FIELD(secondary, corvane::kFieldPublic),
                     CORVANE_METHOD(Update), CORVANE_METHOD(Refresh))
