/*
 * Runs the buttons that open the upgrade screen and switch its pages, and lights their badges.
 * Badges are polled in Update, while a tab's lock is worked out on enable and when a hero is
 * unlocked. Both read Game::progress directly and accept null, which means that no game is
 * running. Visible changes go through ObjectActivation::SetActiveIfChanged, which suits values
 * that are asked for every frame.
 */
#include "Game/Views/Creatures/Slots/UpgradeButtons.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Views/Creatures/Slots/UpgradeScreen.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "ScriptAPI/Objects/GameObject.h"

void UpgradeScreenButton::OnClicked()
{
    // Null arguments open the screen without asking for a page. Otherwise each click needs a fresh
    // object, because the screen clears jumpToPage on the one it has used.
    UpgradeScreen::Open(jumpToPage ? UpgradeScreenArgs::New(jumpToPage, page) : nullptr);
}

// Asked every frame: with no game running the badge is dark, rather than a failure each frame.
void UpgradeScreenButton::RefreshBadge()
{
    PlayerProgress* progress = Game::progress;
    // The null test guards both model reads. The slots' notice is read only when no owned item is
    // affordable.
    const bool lit = progress != nullptr &&
                     (progress->get_OwnedItems()->AnyAffordable() || progress->get_LevelledEntries()->get_Notice());
    ObjectActivation::SetActiveIfChanged(badge, lit);
}

void UpgradeTabButton::OnEnable()
{
    // Picks up heroes unlocked while the tab was disabled, since the event is heard only from the
    // next lines on.
    RefreshLock();
    unlockedHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroUnlockedEvent>(), this, "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
}

void UpgradeTabButton::OnDisable()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
}

void UpgradeTabButton::OnClicked()
{
    // The pager is optional; without one a click does nothing.
    if (KestrumEngine::Object::op_Implicit(pager))
        pager->GoToPage(page, true);
}

void UpgradeTabButton::RefreshLock()
{
    PlayerProgress* progress = Game::progress;
    // With no game running, both objects stay as they were instead of falling back to locked.
    if (progress == nullptr)
        return;
    // The slot tab asks for one flag, a hero tab for the summed levels of its kind: levels 0 and 0
    // keep it locked, 0 and 3 give 3 and open it.
    if (isSlotTab)
        SetUnlocked(progress->get_IdFlags()->Contains(kSlotsIntroducedFlag));
    else
        SetUnlocked(progress->get_Heroes()->SumLevelsOfKind(static_cast<HeroKind>(kind)) > 0);
}

// Always sets both objects to opposite states, so the tab never shows as open and locked together.
void UpgradeTabButton::SetUnlocked(bool value)
{
    ObjectActivation::SetActiveIfChanged(unlockedObject, value);
    ObjectActivation::SetActiveIfChanged(lockedObject, !value);
}

void UpgradeTabButton::RefreshBadge()
{
    // Without a running game nothing waits on the page.
    PlayerProgress* progress = Game::progress;
    // Stays false when no game runs: the first branch fails and the second gets a null item. For a
    // hero tab, kind serves here as the upgrade item's definition id, while RefreshLock uses the
    // same number as a HeroKind, so the two numberings must agree.
    bool lit = false;
    if (progress != nullptr && isSlotTab)
        lit = progress->get_LevelledEntries()->get_Notice();
    else if (UpgradeItem* item = progress != nullptr ? progress->get_OwnedItems()->FindByDefinitionId(kind) : nullptr)
    {
        Currency* coins = progress->get_Wallet()->get_Coins();
        // An item not yet owned leaves the badge dark however many coins there are. The price is
        // asked for in the same currency that is then tested.
        lit = item->get_IsOwned() && coins != nullptr && coins->CanAfford(item->GetPrice(coins));
    }
    ObjectActivation::SetActiveIfChanged(badge, lit);
}

// OnHeroUnlocked is also named as text in OnEnable, which the compiler does not check against this
// list.
CORVANE_DEFINE_CLASS(UpgradeScreenButton, GameAssembly, "", "UpgradeScreenButton", corvane::kClassPublic,
                     CORVANE_FIELD(badge, corvane::kFieldPublic), CORVANE_FIELD(jumpToPage, corvane::kFieldPublic),
                     CORVANE_FIELD(page, corvane::kFieldPublic), CORVANE_METHOD(OnClicked), CORVANE_METHOD(Update),
                     CORVANE_METHOD(RefreshBadge))
CORVANE_DEFINE_CLASS(UpgradeTabButton, GameAssembly, "", "UpgradeTabButton", corvane::kClassPublic,
                     CORVANE_FIELD(isSlotTab, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(pager, corvane::kFieldPublic), CORVANE_FIELD(page, corvane::kFieldPublic),
                     CORVANE_FIELD(unlockedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(lockedObject, corvane::kFieldPublic), CORVANE_FIELD(badge, corvane::kFieldPublic),
                     CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(OnClicked),
                     CORVANE_METHOD(RefreshLock), CORVANE_METHOD(OnHeroUnlocked), CORVANE_METHOD(SetUnlocked),
                     CORVANE_METHOD(RefreshBadge))
