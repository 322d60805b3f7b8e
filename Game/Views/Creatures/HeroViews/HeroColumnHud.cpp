/*
 * Drives the controls that belong to one battle hero view: the level and tier buttons with their
 * price, the boost item's icon and text, the charge display and the cooldown clock. Initialise
 * takes the kind from the view and finds the matching item, on which the rest depends. After that
 * Update polls the hero and the boost modifier every frame, while item events renew the icon and
 * text. The view supplies the shown hero and the lift progress, and receives the anchor's offset
 * in return.
 */
#include "Game/Views/Creatures/HeroViews/HeroColumnHud.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Screens/PriceButton.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;

// The hero kind's number doubles as the definition id of its boost item. The result is null while
// the player's items hold none, which callers have to allow for.
UpgradeItem* HeroColumnHud::FindItem(int32_t itemKind)
{
    return corvane::Required(Game::get_Progress()).get_OwnedItems()->FindByDefinitionId(itemKind);
}

void HeroColumnHud::Initialise()
{
    // Without a view the column falls back to kind 0. The kind must be set first, because the
    // definition and item lookups below use it.
    kind = Object::op_Implicit(heroView) ? heroView->kind : 0;
    HeroCatalog::DefinitionList* definitions = HeroCatalog::GetDefinitionsOfKind(static_cast<HeroKind>(kind));
    heroDefinition = definitions->get_Count() > 0 ? definitions->get_Item(0) : nullptr;
    upgradeItem = FindItem(kind);
    RefreshIcon();
}

// Looks the item up again rather than relying on the stored pointer, as it may have been added
// since Initialise. If there is still none, the icon and text are left as they are.
void HeroColumnHud::RefreshIcon()
{
    upgradeItem = FindItem(kind);
    if (upgradeItem == nullptr)
        return;
    // RefreshModifier uses this id to find the item's modifier among the player's stats.
    modifierId = upgradeItem->get_DefinitionId();
    ItemDefinition* definition = upgradeItem->get_Definition();
    if (definition != nullptr && Object::op_Implicit(itemIcon))
    {
        itemIcon->set_sprite(definition->icon);
        // An image without a sprite would draw a blank square; it shows once the item has an icon.
        itemIcon->set_enabled(Object::op_Implicit(definition->icon));
    }
    // The description belongs to the item just found: an item bought or granted later has no
    // stats change to bring its text.
    RefreshText();
}

void HeroColumnHud::RefreshText()
{
    if (upgradeItem == nullptr || upgradeItem->get_Definition() == nullptr || !Object::op_Implicit(itemText))
        return;
    itemText->set_text(Localization::Get(upgradeItem->get_Definition()->descriptionKey));
}

void HeroColumnHud::Update()
{
    // Both results are stored before they are combined. Calling the two methods directly inside
    // the || would skip RefreshModifier whenever a hero is shown, and the charge display and timer
    // would freeze.
    const bool hasHero = RefreshButtons(false);
    const bool modifierShown = RefreshModifier();
    ObjectActivation::SetActiveIfChanged(root, hasHero || modifierShown);
}

// Shows at most one of the two buttons and returns whether the view has a hero. If the hero can
// level and the next level completes a tier, the tier button replaces the level button; if it
// cannot level, both are hidden.
bool HeroColumnHud::RefreshButtons(bool force)
{
    HeroState* hero = Object::op_Implicit(heroView) ? heroView->GetCurrentHeroState() : nullptr;
    Currency* coins = corvane::Required(Game::get_Progress()).get_Wallet()->get_Coins();
    const double balance = coins != nullptr ? coins->get_Amount() : 0.0;
    double cost = 0.0;
    bool canLevel = false;
    bool tierUp = false;
    if (hero != nullptr)
    {
        HeroStats* stats = hero->GetStats();
        cost = stats != nullptr ? stats->get_NextCost() : 0.0;
        canLevel = hero->CanLevelUp();
        tierUp = hero->IsNextLevelTierUp();
    }
    if (Object::op_Implicit(levelUpButton))
        ObjectActivation::SetActiveIfChanged(levelUpButton->get_gameObject(), canLevel && !tierUp);
    if (Object::op_Implicit(tierUpButton))
        ObjectActivation::SetActiveIfChanged(tierUpButton->get_gameObject(), canLevel && tierUp);
    // The price goes to the button that fits the next level, even when that button is hidden.
    // Without a hero this is the level button, which is told not to show, with a cost of 0.
    PriceButton* shown = tierUp ? tierUpButton : levelUpButton;
    if (Object::op_Implicit(shown))
        shown->Show(hero != nullptr, force, cost, balance);
    return hero != nullptr;
}

// Updates everything that depends on the boost's phase and returns whether the item is owned and
// the shown hero has at least level 1.
bool HeroColumnHud::RefreshModifier()
{
    HeroState* hero = Object::op_Implicit(heroView) ? heroView->GetCurrentHeroState() : nullptr;
    const bool owned = upgradeItem != nullptr && upgradeItem->get_IsOwned() && hero != nullptr && hero->get_Level() > 0;
    // Tells a real Idle phase from the default value of phase. Without it, an item that is not
    // owned or has no modifier would look ready.
    bool hasPhase = false;
    StatModifierPhase phase = StatModifierPhase::Idle;
    System::TimeSpan remaining = System::TimeSpan::get_Zero();
    if (owned)
    {
        if (StatModifier* modifier = Game::get_Progress()->get_Stats()->GetModifier(modifierId); modifier != nullptr)
        {
            phase = modifier->GetPhase(&remaining);
            hasPhase = true;
        }
    }
    // Parameters are set only once the animator is initialised. Both flags are false when there is
    // no phase or the boost is active.
    if (Object::op_Implicit(animator) && animator->get_isInitialized())
    {
        animator->SetBool(corvane::String::New(kReadyParameter), hasPhase && phase == StatModifierPhase::Idle);
        animator->SetBool(corvane::String::New(kCoolingParameter), hasPhase && phase == StatModifierPhase::Cooldown);
    }
    if (Object::op_Implicit(heroView))
    {
        const KestrumEngine::Vector3 offset = GetAnchorOffset();
        // Passed on every frame so that the hero follows an anchor that moves;
        // BattleHeroView::Update adds the y part to the figure's height.
        heroView->restOffset = KestrumEngine::Vector2(offset.x, offset.y);
    }
    const float charge = Object::op_Implicit(heroView) ? heroView->get_liftProgress() : 0.0f;
    const bool pressed = Object::op_Implicit(heroView) && heroView->get_pressed();
    // A press shows the charge at once, and a sufficient lift keeps it visible even when pressed
    // is false. It is hidden while the boost is active, but a press during the cooldown still
    // shows it.
    const bool chargeVisible =
        owned && (charge >= kChargeThreshold || pressed) && !(hasPhase && phase == StatModifierPhase::Active);
    ObjectActivation::SetActiveIfChanged(chargeObject, chargeVisible);
    if (chargeVisible && Object::op_Implicit(chargeGroup))
    {
        float alpha = kRestingAlpha;
        // Only a ready boost brightens with the lift; in any other phase the group stays at its
        // resting alpha. The clamp keeps the sum within the valid alpha range.
        if (hasPhase && phase == StatModifierPhase::Idle)
            alpha = std::clamp(kRestingAlpha + kChargeAlpha * charge, 0.0f, 1.0f);
        if (chargeGroup->get_alpha() != alpha)
            chargeGroup->set_alpha(alpha);
    }
    const bool cooling = hasPhase && phase == StatModifierPhase::Cooldown;
    ObjectActivation::SetActiveIfChanged(timerObject, cooling);
    if (cooling && Object::op_Implicit(timerText))
    {
        corvane::String* clock = TimeFormat::FormatClock(remaining);
        // The time left changes every frame but its formatted text does not, so the text is
        // assigned only when it differs.
        if (!corvane::String::op_Equality(timerText->get_text(), clock))
            timerText->set_text(clock);
    }
    return owned;
}

// The anchor's displacement from its parent in world units, so the parent's scale and rotation are
// already included. An anchor at y = 5 under a parent at y = 4 gives 1. Without an anchor the
// offset is zero, and without a parent it is measured from the world origin.
KestrumEngine::Vector3 HeroColumnHud::GetAnchorOffset()
{
    if (!Object::op_Implicit(anchor))
        return KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    const KestrumEngine::Vector3 at = anchor->get_position();
    KestrumEngine::Transform* parent = anchor->get_parent();
    const KestrumEngine::Vector3 base =
        Object::op_Implicit(parent) ? parent->get_position() : KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    return KestrumEngine::Vector3(at.x - base.x, at.y - base.y, at.z - base.z);
}

void HeroColumnHud::OnItemChanged(UpgradeItem* item)
{
    // The event reports changes to other items as well; the definition id picks out the one for
    // this column's kind.
    if (item != nullptr && item->get_DefinitionId() == kind)
        RefreshIcon();
}

void HeroColumnHud::OnLevelUpClicked()
{
    if (Object::op_Implicit(heroView))
        heroView->LevelUpShownHero(heroView->GetCurrentHeroState());
}

void HeroColumnHud::OnEnable()
{
    const corvane::Class& self = corvane::ClassOf<HeroColumnHud>();
    // The delegates are kept in fields because OnDisable has to disconnect the same ones that were
    // connected here.
    statsHandler =
        System::MulticastDelegate::New(corvane::ClassOf<HeroStateEvent>(), this, *self.FindMethod("OnStatsChanged", 1));
    EventSubscription::Connect(HeroState::StatsChanged, statsHandler);
    itemHandler = System::MulticastDelegate::New(corvane::ClassOf<UpgradeItemEvent>(), this,
                                                 *self.FindMethod("OnItemChanged", 1));
    EventSubscription::Connect(ItemCollection::ItemChanged, itemHandler);
    // Brings the description up to date after a time in which no events were received.
    RefreshText();
}

// Undoes both connections of OnEnable. The events are static and outlive this component, so a
// handler left behind would still be called while the column is disabled.
void HeroColumnHud::OnDisable()
{
    EventSubscription::Disconnect(HeroState::StatsChanged, statsHandler);
    EventSubscription::Disconnect(ItemCollection::ItemChanged, itemHandler);
}

// OnEnable finds OnStatsChanged and OnItemChanged by name and argument count, so these entries
// must keep matching the methods.
CORVANE_DEFINE_CLASS(
    HeroColumnHud, GameAssembly, "", "HeroColumnHud", corvane::kClassPublic,
    CORVANE_FIELD(levelUpButton, corvane::kFieldPublic), CORVANE_FIELD(tierUpButton, corvane::kFieldPublic),
    CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(heroView, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
    CORVANE_FIELD(chargeObject, corvane::kFieldPublic), CORVANE_FIELD(chargeGroup, corvane::kFieldPublic),
    CORVANE_FIELD(itemIcon, corvane::kFieldPublic), CORVANE_FIELD(itemText, corvane::kFieldPublic),
    CORVANE_FIELD(timerObject, corvane::kFieldPublic), CORVANE_FIELD(timerText, corvane::kFieldPublic),
    CORVANE_FIELD(kind, corvane::kFieldPrivate), CORVANE_FIELD(heroDefinition, corvane::kFieldPrivate),
    CORVANE_FIELD(upgradeItem, corvane::kFieldPrivate), CORVANE_FIELD(modifierId, corvane::kFieldPrivate),
    CORVANE_FIELD(statsHandler, corvane::kFieldPrivate), CORVANE_FIELD(itemHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(Start), CORVANE_METHOD(Initialise), CORVANE_METHOD(RefreshIcon), CORVANE_METHOD(RefreshText),
    CORVANE_METHOD(RefreshButtons), CORVANE_METHOD(RefreshModifier), CORVANE_METHOD(GetAnchorOffset),
    CORVANE_METHOD(Update), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnStatsChanged),
    CORVANE_METHOD(OnItemChanged), CORVANE_METHOD(OnLevelUpClicked), CORVANE_METHOD(ForceRefreshButtons))
