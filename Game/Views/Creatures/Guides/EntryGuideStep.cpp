/*
 * Leads the player through a fixed sequence as a coroutine: a stage typically gives one object the
 * input focus, points at it and yields until the game's state shows that the step was done. Run
 * holds the sequence and polls for progress; only the level-up arrives as an event, which
 * OnEntryLevelled passes on through a flag. The pointer is hidden before the focus moves on.
 * Destroying the component disconnects the event and calls Complete, wherever the sequence stands.
 */
#include "Game/Views/Creatures/Guides/EntryGuideStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/NamedObjectCheck.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Game/Views/Screens/StateFlagComponent.h"
#include "Game/Views/Services/ScrollList.h"
#include "Game/Views/Stats/AnimatorFlag.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::WaitForSeconds;

namespace
{
corvane::String* GuideText(const char* text)
{
    return corvane::String::New(text);
}

// The screen that shows a levelled entry, and the one the guide ends on.
using EntryScreen = HeroDetailScreen;
using FinalScreen = HeroTierScreen;

// Read afresh on every frame of the unlock wait, which ends with the first slot.
int32_t UnlockedSlots()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_LevelledEntries()).slots;
}
}

void EntryGuideStep::Focus(GameObject* object)
{
    // The previous target gives up the focus first, so it cannot stand in the way of the new one.
    InputFocus::Release();
    InputFocus::TryAcquire(object);
}

void EntryGuideStep::PointAt(KestrumEngine::Transform* target, const char* textKey, bool first, bool second, bool panel,
                             float size)
{
    // Without a key the pointer is shown with empty text.
    corvane::String* text = textKey != nullptr ? Localization::Get(GuideText(textKey)) : corvane::String::Empty();
    // The element's own rectangle: a target that is no UI element points at nothing.
    auto* element = corvane::Required(target).GetComponent<KestrumEngine::RectTransform>();
    HintPointer::Show(element, first, second, text, nullptr, panel, size);
}

GameObject* EntryGuideStep::Required(const char* name)
{
    // Raises instead of returning null, so Run can use the result unchecked, but it must ask only
    // once the object is registered.
    GameObject* found = NamedObjectRegistry::FindFirst(GuideText(name));
    if (!Object::op_Implicit(found))
        corvane::Raise(nullptr);
    return found;
}

corvane::Enumerator EntryGuideStep::Run()
{
    // Screens already requested go first; the guide begins when none is pending.
    while (ScreenLoader::get_PendingRequests()->get_Count() > 0)
        co_yield nullptr;

    GameObject& intro = corvane::Required(introObject);
    Focus(&intro);
    intro.SetActive(true);
    PointAt(corvane::Required(firstTarget).get_transform(), nullptr, true, true, false, kSmallPointer);

    // Without this wait, a check that already holds would lead straight to Hide before the pointer
    // is there.
    while (!HintPointer::get_Exists())
        co_yield nullptr;
    while (!NamedObjectCheck::Holds())
        co_yield nullptr;

    HintPointer::Hide();
    // The guide cannot go on without the list, but it tolerates a missing button flag, which is
    // tested before each use.
    ScrollList* list = &corvane::Required(NamedObjectRegistry::Find<ScrollList>(GuideText(kEntryListName)));
    AnimatorFlag* buttonFlag = NamedObjectRegistry::Find<AnimatorFlag>(GuideText(kEntryButtonFlagName));
    Focus(list->get_gameObject());
    if (Object::op_Implicit(buttonFlag))
        buttonFlag->SetFlag(true);

    // The list may be destroyed during the wait, so it is tested every frame. The wait also ends
    // when the position reaches 0 or the check no longer holds.
    while (Object::op_Implicit(list) && list->get_Position() != 0 && NamedObjectCheck::Holds())
        co_yield nullptr;
    if (Object::op_Implicit(buttonFlag))
        buttonFlag->SetFlag(false);
    corvane::Required(NamedObjectRegistry::Find<StateFlagComponent>(GuideText(kSlotFlagName))).set_Flag(true);
    GameObject* slotButton = Required(kSlotButtonName);
    Focus(slotButton);

    // The focus is on the slot button already; only the pointer waits until the list is no longer
    // busy.
    while (Object::op_Implicit(list) && list->get_IsBusy())
        co_yield nullptr;
    PointAt(slotButton->get_transform(), kUnlockTextKey, false, true, true, kButtonPointer);

    // A player who already has a slot passes at once.
    while (UnlockedSlots() == 0)
        co_yield nullptr;
    // One more frame lets the other updates follow the new slot before the entry is looked up.
    co_yield nullptr;

    HintPointer::Hide();
    StateFlagComponent* entry =
        &corvane::Required(NamedObjectRegistry::Find<StateFlagComponent>(GuideText(kFirstEntryName)));
    // The target is the entry's first child, so reordering the children changes what the guide
    // points at.
    currentTarget = entry->get_transform()->GetChild(0);
    Focus(currentTarget->get_gameObject());
    PointAt(currentTarget, kChooseTextKey, false, false, true, kEntryPointer);

    // The entry's flag is followed twice: this wait ends when it goes up, the one after the second
    // element when it goes down again.
    while (!entry->get_Flag())
        co_yield nullptr;
    HintPointer::Hide();
    // The pointer is gone during the pause, but the focus stays with the old target until the next
    // Focus call.
    co_yield WaitForSeconds::New(0.5f);
    currentTarget = corvane::Required(entry->get_SecondElement()).get_transform();
    Focus(currentTarget->get_gameObject());
    PointAt(currentTarget, nullptr, false, false, false, kEntryPointer);

    while (entry->get_Flag())
        co_yield nullptr;
    HintPointer::Hide();
    co_yield WaitForSeconds::New(0.5f);
    currentTarget = entry->get_transform()->GetChild(0);
    Focus(currentTarget->get_gameObject());
    PointAt(currentTarget, kOpenTextKey, false, false, true, kEntryPointer);

    // Both tests are needed: the screen's object may be loaded while some scene is still loading.
    while (ScreenLoader::IsAnySceneLoading() || !ScreenLoader::IsSceneObjectOfTypeLoaded<EntryScreen>())
        co_yield nullptr;
    HintPointer::Hide();
    co_yield WaitForSeconds::New(0.4f);

    GameObject* levelButton = Required(kLevelButtonName);
    Focus(levelButton);
    co_yield WaitForSeconds::New(0.1f);
    PointAt(levelButton->get_transform(), kLevelTextKey, false, false, true, kEntryPointer);
    // Cleared before connecting, so only a level-up from this stage on counts.
    entryLevelled = false;
    // A handler from an earlier run has to go before the field is overwritten, as it could not be
    // disconnected afterwards.
    StopListening();
    // The method is looked up by its registered name, which this string has to match.
    levelledHandler = EventSubscription::HandlerOf(corvane::ClassOf<LevelledEntryEvent>(), this, "OnEntryLevelled", 1);
    EventSubscription::Connect(LevelledEntriesModel::EntryLevelled, levelledHandler);

    while (!entryLevelled)
        co_yield nullptr;
    StopListening();
    HintPointer::Hide();
    // Looked up before the input is locked: if the button is missing, the exception leaves the
    // input unlocked.
    GameObject* close = Required(kDetailCloseName);
    InputFocus::Release();
    // Presses are refused for the half second before the close button is pointed at, even on the
    // level button just used.
    InputFocus::set_Locked(true);
    co_yield WaitForSeconds::New(0.5f);

    PointAt(close->get_transform(), nullptr, false, false, false, kSmallPointer);
    // Unlocking and acquiring follow each other without a yield, so no frame passes with the input
    // open to everything.
    InputFocus::set_Locked(false);
    InputFocus::TryAcquire(close);

    while (ScreenLoader::IsSceneObjectOfTypeLoaded<EntryScreen>())
        co_yield nullptr;
    co_yield nullptr;
    HintPointer::Hide();
    GameObject* finish = Required(kFinishButtonName);
    Focus(finish);
    co_yield WaitForSeconds::New(0.5f);
    PointAt(finish->get_transform(), nullptr, false, false, false, kSmallPointer);

    // Waits for the final screen to go, not to come: if it is not loaded, the guide ends at once.
    while (ScreenLoader::IsSceneObjectOfTypeLoaded<FinalScreen>())
        co_yield nullptr;
    HintPointer::Hide();
    InputFocus::Release();
}

// Any entry's level-up counts. The handler only sets the flag, and Run goes on when it next polls.
void EntryGuideStep::OnEntryLevelled(LevelledEntry*)
{
    entryLevelled = true;
}

void EntryGuideStep::StopListening()
{
    // Also runs when nothing is connected: before the first connection, and on destruction after
    // the event has been handled.
    EventSubscription::Disconnect(LevelledEntriesModel::EntryLevelled, levelledHandler);
}

void EntryGuideStep::OnDestroy()
{
    // Disconnected first, so the event can no longer reach this component once it is gone.
    StopListening();
    Complete();
}

CORVANE_DEFINE_CLASS(EntryGuideStep, GameAssembly, "", "EntryGuideStep", corvane::kClassPublic,
                     CORVANE_FIELD(introObject, corvane::kFieldPublic),
                     CORVANE_FIELD(firstTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(currentTarget, corvane::kFieldPrivate),
                     CORVANE_FIELD(entryLevelled, corvane::kFieldPrivate),
                     CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate), CORVANE_METHOD(Finish),
                     CORVANE_METHOD(OnEntryLevelled), CORVANE_METHOD(OnDestroy))
