/*
 * Drives the two reset screens: one offers the reset, the other explains that it is still locked.
 * Both hide the heads-up panel in OnStart, but they bring it back at different points: ResetScreen
 * in OnBack and Dismiss, ResetLockedScreen in OnDestroy. ResetScreen fills its views in SetArgs
 * from the reset model and the count of resets done, then ConfirmReset asks the model to reset.
 * ResetLockedScreen looks up the unlocking zone each time it needs it, for its message and for the
 * map route.
 */
#include "Game/Views/Screens/Reset/ResetScreens.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/MapRouteHandler.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
// The main heads-up panel (the map's overlay panel) is hidden while a reset screen is open.
void SetHudShown(bool shown)
{
    // Without a registered panel of that name the call does nothing.
    if (PanelVisibility* hud =
            NamedObjectRegistry::Find<PanelVisibility>(corvane::String::New(WorldMap::kHudPanelName)))
        hud->ShowActivate(shown);
}

// May return null, when there is no progress yet or it has no reset model, so callers check the
// result.
ProgressResetModel* RunningResets()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_ProgressReset() : nullptr;
}

// Counter 0 of the keyed counts: the progress resets done.
int32_t DoneResets()
{
    // A missing progress or missing counts read as 0, which the screen treats as a first visit.
    PlayerProgress* progress = Game::get_Progress();
    KeyedCountsModel* counts = progress != nullptr ? progress->get_KeyedCounts() : nullptr;
    return counts != nullptr ? counts->GetOrDefault(0) : 0;
}
}

ResetScreenArgs* ResetScreenArgs::New(ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<ResetScreenArgs*>(corvane::NewObject(corvane::ClassOf<ResetScreenArgs>()));
    args->onClosed = onClosed;
    return args;
}

void ResetScreen::Open(ResetScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ResetScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ResetScreen::OnStart()
{
    SetHudShown(false);
}

void ResetScreen::OnBack()
{
    TryClose();
    SetHudShown(true);
}

// Closes with false, the result that stands for no reset made.
void ResetScreen::Dismiss()
{
    CloseAnimated(false);
    SetHudShown(true);
}

void ResetScreen::SetArgs(ScreenArgs* value)
{
    args = dynamic_cast<ResetScreenArgs*>(value);
    // A missing model is treated like a forbidden reset. The method runs on after the close, which
    // is why the reward below has its own null check and falls back to 0.
    ProgressResetModel* resets = RunningResets();
    if (resets == nullptr || !resets->get_CanReset())
        CloseNow(false);
    // Formatted once, since every label shows the same text.
    corvane::String* text = NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat),
                                                      resets != nullptr ? resets->GetReward() : 0.0);
    if (rewardTexts != nullptr)
        for (Text* label : *rewardTexts)
            if (Object::op_Implicit(label))
                label->set_text(text);
    // The count decides two things: with 0 resets the done mark is hidden and page 0 is chosen;
    // with 3 the mark is shown and page 1 is chosen.
    const int32_t done = DoneResets();
    if (Object::op_Implicit(contentObject))
        contentObject->SetActive(true);
    if (Object::op_Implicit(resetDoneObject))
        resetDoneObject->SetActive(done > 0);
    // Skipped for a screen that was open already, so new arguments do not throw a player off the
    // information page, variant 2.
    if (!get_WasOpen())
        ShowVariant(done != 0 ? 1 : 0);
}

// Turns on the pages whose key equals the variant and turns off the rest. For 2, a page with key 2
// is shown and those with keys 0 and 1 are hidden; a variant that no page has hides them all.
void ResetScreen::ShowVariant(int32_t v)
{
    if (pages != nullptr)
        for (VariantPage* page : *pages)
            if (page != nullptr)
                ObjectActivation::SetActiveIfChanged(page->page, page->key == v);
    variant = v;
    // Off for the first visit's variant 0, on for 1 and 2.
    if (Object::op_Implicit(variantObject))
        variantObject->SetActive(v != 0);
}

void ResetScreen::ConfirmReset()
{
    ProgressResetModel* resets = RunningResets();
    // The model has the last word: if it refuses, the screen stays open and reports nothing.
    if (resets != nullptr && resets->TryReset())
        CloseNow(true);
}

void ResetLockedScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ResetLockedScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ResetLockedScreen::OnStart()
{
    SetHudShown(false);
}

// The panel comes back here rather than in a closing method, so GoToZone has no call of its own
// for it.
void ResetLockedScreen::OnDestroy()
{
    Unregister();
    SetHudShown(true);
}

void ResetLockedScreen::OnShown()
{
    ShowMessage();
}

void ResetLockedScreen::ShowMessage()
{
    GameData* data = GameData::get_Instance();
    // Data, table and zone may each be missing; the message is then formatted with an empty name.
    ZoneDefinition* zone = data != nullptr && data->zoneTable != nullptr ? data->zoneTable->Get(kUnlockZone) : nullptr;
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    arguments->UncheckedAt(0) = zone != nullptr ? zone->get_DisplayName() : corvane::String::Empty();
    if (Object::op_Implicit(messageText))
        messageText->set_text(Localization::Format(corvane::String::New(kMessageKey), arguments));
}

void ResetLockedScreen::GoToZone()
{
    GameData* data = GameData::get_Instance();
    ZoneDefinition* zone = data != nullptr && data->zoneTable != nullptr ? data->zoneTable->Get(kUnlockZone) : nullptr;
    // The order matters: route, action, then the zone's id name. The array has three places, so
    // the unchecked writes at 0 to 2 stay in range.
    auto* segments = corvane::Array<corvane::String*>::New(3);
    segments->UncheckedAt(0) = corvane::String::New(MapRouteHandler::kRoute);
    segments->UncheckedAt(1) = corvane::String::New(WorldMap::kZoneAction);
    segments->UncheckedAt(2) = zone != nullptr ? zone->get_IdName() : corvane::String::Empty();
    MapRouteHandler::get_Instance()->Handle(segments);
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(ResetScreenArgs, GameAssembly, "", "ResetScreenArgs", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(VariantPage, GameAssembly, "", "VariantPage", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(page, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ResetScreen, GameAssembly, "", "ResetScreen", corvane::kClassPublic,
                     CORVANE_FIELD(rewardTexts, corvane::kFieldPublic),
                     CORVANE_FIELD(variantObject, corvane::kFieldPublic),
                     CORVANE_FIELD(contentObject, corvane::kFieldPublic),
                     CORVANE_FIELD(resetDoneObject, corvane::kFieldPublic), CORVANE_FIELD(pages, corvane::kFieldPublic),
                     CORVANE_FIELD(variant, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnStart), CORVANE_METHOD(OnBack),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(Dismiss), CORVANE_METHOD(ShowVariant),
                     CORVANE_METHOD(ShowInfoPage), CORVANE_METHOD(ConfirmReset))
CORVANE_DEFINE_CLASS(ResetLockedScreen, GameAssembly, "", "ResetLockedScreen", corvane::kClassPublic,
                     CORVANE_FIELD(messageText, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnStart), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(ShowMessage), CORVANE_METHOD(GoToZone))
