/*
 * Shows one zone in its own scene and derives its state by comparing the zone's stage range with
 * the player's current stage. SetArgs looks up the zone, fills the widgets that are present and
 * sets the completed and current flags; Go later relies on the current flag. OnStart hides the
 * map's overlay panel and OnDestroy shows it again, each finding the panel anew by name.
 */
#include "Game/Views/Screens/ZoneDetails/ZoneDetailsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Session/Rankings/ZoneFriendsPanel.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "Game/Views/TapLoop/ItemListView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

// The callback is stored in a field inherited from ScreenArgs; only the zone index is this class's
// own.
ZoneDetailsArgs* ZoneDetailsArgs::New(ScreenClosedCallback* onClosed, int32_t zoneIndex)
{
    auto* args = static_cast<ZoneDetailsArgs*>(corvane::NewObject(corvane::ClassOf<ZoneDetailsArgs>()));
    args->onClosed = onClosed;
    args->zoneIndex = zoneIndex;
    return args;
}

void ZoneDetailsScreen::Open(ZoneDetailsArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// The string object is created on the first call and the same one is returned from then on.
corvane::String* ZoneDetailsScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

PanelVisibility* ZoneDetailsScreen::FindOverlayPanel()
{
    return NamedObjectRegistry::Find<PanelVisibility>(corvane::String::New(WorldMap::kHudPanelName));
}

void ZoneDetailsScreen::OnStart()
{
    PanelVisibility* overlay = FindOverlayPanel();
    // The map may have no such panel, in which case there is nothing to hide.
    if (KestrumEngine::Object::op_Implicit(overlay))
        overlay->ShowActivate(false);
}

void ZoneDetailsScreen::OnDestroy()
{
    SceneScreen::OnDestroy();
    PanelVisibility* overlay = FindOverlayPanel();
    // The panel is looked up again instead of being kept from OnStart, so nothing is shown if it
    // is no longer registered.
    if (KestrumEngine::Object::op_Implicit(overlay))
        overlay->ShowActivate(true);
}

void ZoneDetailsScreen::SetActiveAll(Objects* objects, bool active)
{
    // An array that was never assigned counts as empty.
    if (objects == nullptr)
        return;
    for (KestrumEngine::GameObject* object : *objects)
        ObjectActivation::SetActiveIfChanged(object, active);
}

void ZoneDetailsScreen::SetArgs(ScreenArgs* value)
{
    // The cast gives null for null arguments as well as for another class, and both lead to index
    // 0.
    args = dynamic_cast<ZoneDetailsArgs*>(value);
    const int32_t zoneIndex = args != nullptr ? args->zoneIndex : 0;
    GameData* data = GameData::get_Instance();
    zone = data != nullptr && data->zoneTable != nullptr ? data->zoneTable->Get(zoneIndex) : nullptr;
    // Both flags are cleared before the zone check, so after the early return below Go does
    // nothing, even if an earlier call had set them.
    completed = false;
    current = false;
    // Missing game data or a missing zone table ends here too, with the result false and both
    // object groups hidden.
    if (zone == nullptr)
    {
        CloseNow(false);
        SetActiveAll(completedObjects, false);
        SetActiveAll(currentObjects, false);
        return;
    }
    StageProgressModel* stages = Game::get_Progress()->get_StageProgress();
    const int32_t stage = stages->currentStage;
    if (KestrumEngine::Object::op_Implicit(title))
        title->set_text(zone->FormatName(false));
    // Only the zone's exact first stage picks the enter text: for a zone starting at stage 11,
    // stage 11 gives enter and stage 12 gives continue.
    if (KestrumEngine::Object::op_Implicit(subtitle))
        subtitle->set_text(Localization::Get(
            corvane::String::New(stage == zone->firstStage ? kEnterSubtitleKey : kContinueSubtitleKey)));
    const int32_t lastStage = zone->get_LastStage();
    // For a zone of stages 11 to 15, stage 16 makes it completed, stages 11 to 15 make it current,
    // and stage 10 makes it neither. The two flags are never true together.
    completed = lastStage < stage;
    current = zone->firstStage <= stage && stage <= lastStage;
    if (KestrumEngine::Object::op_Implicit(friendsPanel))
        friendsPanel->SetZone(zoneIndex);
    // This compares with the highest stage, not the current one used for the flags. A zone ending
    // at 15 lists its items while the highest stage is at most 15; from 16 on the list gets null.
    if (KestrumEngine::Object::op_Implicit(itemList))
        itemList->Show(lastStage >= stages->get_HighestStage() ? zone->get_StageItems() : nullptr);
    SetActiveAll(completedObjects, completed);
    SetActiveAll(currentObjects, current);
}

void ZoneDetailsScreen::Go()
{
    if (!current)
        return;
    // The screen closes with true before the stage starts, because StartCurrentStage may itself
    // open the event screen or a popup.
    CloseNow(true);
    StageGate::StartCurrentStage();
}

CORVANE_DEFINE_CLASS(ZoneDetailsArgs, GameAssembly, "", "ZoneDetailsArgs", corvane::kClassPublic,
                     CORVANE_FIELD(zoneIndex, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ZoneDetailsScreen, GameAssembly, "", "ZoneDetailsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(title, corvane::kFieldPublic), CORVANE_FIELD(subtitle, corvane::kFieldPublic),
                     CORVANE_FIELD(completedObjects, corvane::kFieldPublic),
                     CORVANE_FIELD(currentObjects, corvane::kFieldPublic),
                     CORVANE_FIELD(friendsPanel, corvane::kFieldPublic), CORVANE_FIELD(itemList, corvane::kFieldPublic),
                     CORVANE_FIELD(zone, corvane::kFieldPrivate), CORVANE_FIELD(completed, corvane::kFieldPrivate),
                     CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnStart),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Go), CORVANE_METHOD(SetActiveAll))
