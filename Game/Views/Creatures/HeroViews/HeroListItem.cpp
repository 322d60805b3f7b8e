/*
 * Drives one entry of the heroes panel from a hero definition: Refresh reads the roster's state of
 * that hero and rewrites the figure, portrait, texts, markers and buttons from it. Create clones a
 * prefab and hands the definition to SetHero, which runs the first full Refresh. Refresh and
 * ShowHire leave the price of the offered action in the cost field, and UpdateButtons compares
 * that field with the wallet, so it has to run after them. Between OnEnable and OnDisable, five
 * event subscriptions lead back to Refresh or UpdateButtons, while the click methods pass the
 * player's action to the roster, an event or another screen.
 */
#include "Game/Views/Creatures/HeroViews/HeroListItem.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroPrize.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/HeroUnlockTable.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Game/Views/Creatures/HeroViews/HeroProgressPanel.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Game/Views/Screens/ContextVisibility.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace item_parts
{
// An entry in the roster does not make a hero owned by itself: a state at level 0 counts the same
// as no state, and level 1 is the first that counts.
bool IsOwned(HeroState* hero)
{
    return hero != nullptr && hero->get_Level() > 0;
}

corvane::String* ShortCoins(double amount)
{
    return NumberFormat::FormatShort(corvane::String::New(HeroListItem::kPriceFormat), amount);
}

// Labels are optional: one that is not set is passed over, so callers need no check of their own.
void SetText(::Text* label, corvane::String* value)
{
    if (Object::op_Implicit(label))
        label->set_text(value);
}

// Switches the button's whole game object on or off; whether a shown button can be pressed is
// decided separately in UpdateButtons.
void ShowButton(Button* button, bool shown)
{
    if (Object::op_Implicit(button))
        ObjectActivation::SetActiveIfChanged(button->get_gameObject(), shown);
}

// The values go into the argument array in the order given, so that order must match the
// placeholders of the localized text. A plain number such as the level has to be boxed by the
// caller first.
corvane::String* Formatted(const char* key, std::initializer_list<corvane::Object*> values)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (corvane::Object* value : values)
        (*arguments)[i++] = value;
    return Localization::Format(corvane::String::New(key), arguments);
}
}

// Fetched from the current progress at each call and not kept in a field, so the item follows
// whichever progress the game holds at that moment.
HeroRoster* HeroListItem::Roster()
{
    return corvane::Required(Game::get_Progress()).get_Heroes();
}

HeroListItem* HeroListItem::Create(Object* prefab, HeroDefinition* value, KestrumEngine::Transform* parent)
{
    // Without a live parent the clone starts at the world origin.
    const KestrumEngine::Vector3 at =
        Object::op_Implicit(parent) ? parent->get_position() : KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    // A component is swapped for its game object first, because the clone is cast strictly to
    // GameObject below and the clone of a component would not pass that cast.
    if (auto* component = KestrumEngine::SoftCast<KestrumEngine::Component>(prefab))
        prefab = component->get_gameObject();
    auto* clone = KestrumEngine::StrictCast<GameObject>(
        Object::Instantiate(prefab, at, KestrumEngine::Quaternion::get_identity()));
    clone->get_transform()->SetParent(parent, false);
    HeroListItem* item = clone->GetComponent<HeroListItem>();
    // Refresh does nothing until a definition is set, so this call is what first fills the clone's
    // texts and buttons.
    corvane::Required(item).SetHero(value);
    // The progress panel is an optional neighbour on the same game object; when present it must
    // get the same definition, or the two would show different heroes.
    if (HeroProgressPanel* panel = clone->GetComponent<HeroProgressPanel>(); Object::op_Implicit(panel))
        panel->set_Definition(value);
    return item;
}

void HeroListItem::SetHero(HeroDefinition* value)
{
    definition = value;
    Refresh();
}

void HeroListItem::OnEnable()
{
    // Handlers are found by method name and argument count, so the strings and numbers below must
    // match the methods registered at the end of the file. The delegates are kept in fields
    // because OnDisable has to hand the same ones to Disconnect.
    const corvane::Class& self = corvane::ClassOf<HeroListItem>();
    auto handler = [&](const corvane::Class& type, const char* method, int arguments) {
        return System::MulticastDelegate::New(type, this, *self.FindMethod(method, arguments));
    };
    unlockedHandler = handler(corvane::ClassOf<HeroUnlockedEvent>(), "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
    selectedHandler = handler(corvane::ClassOf<HeroStateEvent>(), "OnHeroEvent", 1);
    EventSubscription::Connect(HeroState::Selected, selectedHandler);
    levelledHandler = handler(corvane::ClassOf<HeroLevelledUp>(), "OnHeroLevelled", 2);
    EventSubscription::Connect(HeroState::LevelledUp, levelledHandler);
    tierHandler = handler(corvane::ClassOf<HeroTierCompleted>(), "OnTierCompleted", 2);
    EventSubscription::Connect(HeroState::TierCompleted, tierHandler);
    statsHandler = handler(corvane::ClassOf<HeroStateEvent>(), "OnHeroEvent", 1);
    EventSubscription::Connect(HeroState::StatsChanged, statsHandler);
    // Events raised while the item was disabled did not reach it, so everything is read again once
    // the subscriptions stand.
    Refresh();
}

void HeroListItem::OnDisable()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
    EventSubscription::Disconnect(HeroState::Selected, selectedHandler);
    EventSubscription::Disconnect(HeroState::LevelledUp, levelledHandler);
    EventSubscription::Disconnect(HeroState::TierCompleted, tierHandler);
    EventSubscription::Disconnect(HeroState::StatsChanged, statsHandler);
}

void HeroListItem::Refresh()
{
    if (!Object::op_Implicit(definition))
        return;
    HeroRow* row = definition->get_TableRow();
    // May be null for a hero the roster does not hold; below, owned implies a non-null hero, which
    // is why each use of its level data is guarded by owned.
    HeroState* hero = Roster()->GetHero(definition->id);
    const bool owned = item_parts::IsOwned(hero);
    if (Object::op_Implicit(modelHolder))
        modelHolder->SetStage(definition->GetStageFor(hero));

    // Stays false for a hero not owned, which keeps its figure paused and both activity markers
    // hidden.
    bool active = false;
    if (owned)
    {
        active = Roster()->IsActiveOfKind(hero);
        HeroStats* stats = hero->GetBonusedStats();
        // The price of the next level; missing stats give 0, which UpdateButtons treats as
        // affordable whenever the coins currency exists and is not negative.
        cost = stats != nullptr ? stats->get_NextCost() : 0.0;
        ShowOwnedTexts(hero);
    }
    // Called for owned heroes too, since it is also what hides the hire button after a hire. For a
    // hero not owned it replaces cost with the first level's price.
    ShowHire(owned);
    // An owned hero shows either the level-up area or the badge. A locked one shows neither,
    // because atMax is false and the area also asks for owned.
    const bool atMax = owned && hero->IsAtMaxLevel();
    ObjectActivation::SetActiveIfChanged(levelUpArea, owned && !atMax);
    ObjectActivation::SetActiveIfChanged(maxLevelBadge, atMax);

    // Opaque black turns the picture into a silhouette, while white leaves its own colours; figure
    // and portrait share the value so that they match.
    const KestrumEngine::Color tint =
        owned ? KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f) : KestrumEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    if (Object::op_Implicit(modelHolder))
    {
        modelHolder->SetPaused(!active);
        modelHolder->SetTint(tint);
    }
    if (Object::op_Implicit(portrait))
    {
        // The hero's own face of its tier (the first tier's before it is hired); a row without
        // portraits leaves the prefab's picture in place.
        KestrumEngine::Sprite* face =
            row != nullptr ? row->GetPortrait(hero != nullptr ? hero->get_Tier() : 0) : nullptr;
        if (Object::op_Implicit(face))
            portrait->set_sprite(face);
        portrait->set_color(tint);
    }
    if (Object::op_Implicit(lockedOverlay))
    {
        ObjectActivation::SetActiveIfChanged(lockedOverlay, !owned);
        if (!owned)
        {
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            // Box takes the address of the value, so the position needs a local variable of its
            // own.
            const int32_t position = HeroUnlockTable::GetUnlockPosition(definition);
            (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &position);
            item_parts::SetText(unlockText, Localization::Format(corvane::String::New(kUnlockTextKey), arguments));
        }
    }
    if (row != nullptr)
        item_parts::SetText(nameText, row->GetLocalizedName());

    // At most one of the two buttons is shown. If the hero can level and the next level is a
    // tier-up, tierUp hides levelUpButton and the price goes to tierUpPrice; if it cannot level,
    // both are hidden and their price texts stay as they were.
    const bool canLevel = owned && hero->CanLevelUp();
    const bool tierUp = owned && hero->IsNextLevelTierUp();
    item_parts::ShowButton(levelUpButton, canLevel && !tierUp);
    item_parts::ShowButton(tierUpButton, canLevel && tierUp);
    if (canLevel)
        item_parts::SetText(tierUp ? tierUpPrice : levelUpPrice, item_parts::ShortCoins(cost));

    // An owned hero shows exactly one of these markers, a locked hero none.
    ObjectActivation::SetActiveIfChanged(inactiveMarker, owned && !active);
    ObjectActivation::SetActiveIfChanged(activeMarker, owned && active);
    // Must come last: it reads the cost that the owned branch or ShowHire has just set.
    UpdateButtons();
}

void HeroListItem::ShowOwnedTexts(HeroState* hero)
{
    // GetBaseDamage returns the damage and fills gain through its reference parameter, so it has
    // to run before either text is built. The gain appears twice, alone in its own label and as
    // the second argument of the damage text.
    double gain = 0.0;
    const double damage = hero->GetBaseDamage(gain);
    item_parts::SetText(damageGainText, item_parts::ShortCoins(gain));
    int32_t level = hero->get_Level();
    item_parts::SetText(levelText,
                        item_parts::Formatted(kLevelTextKey, {corvane::Box(corvane::ClassOf<int32_t>(), &level)}));
    item_parts::SetText(damageText, item_parts::Formatted(kDamageTextKey, {item_parts::ShortCoins(damage),
                                                                           item_parts::ShortCoins(gain)}));
}

void HeroListItem::ShowHire(bool owned)
{
    // Null either because the hero is owned or because the definition has no first-level stats;
    // both hide the hire button. The early return then leaves cost alone, which for an owned hero
    // already holds the next level's price.
    HeroStats* first = owned ? nullptr : definition->GetFirstLevelStats();
    item_parts::ShowButton(hireButton, first != nullptr);
    if (first == nullptr)
        return;
    cost = first->get_Cost();
    item_parts::SetText(hirePrice, item_parts::ShortCoins(cost));
    // A hero not yet hired has no level or damage to show, so texts left from an earlier state are
    // emptied.
    item_parts::SetText(levelText, corvane::String::Empty());
    item_parts::SetText(damageText, corvane::String::Empty());
}

void HeroListItem::UpdateButtons()
{
    Currency* coins = corvane::Required(Game::get_Progress()).get_Wallet()->get_Coins();
    // A price equal to the balance can be paid: cost 250 with 250 coins enables the buttons, with
    // 249 it disables them. Without a coins currency nothing is affordable.
    const bool affordable = coins != nullptr && cost <= coins->get_Amount();
    // One cost serves all three buttons, hidden ones included, because at most one of them is on
    // offer at a time.
    for (Button* button : {levelUpButton, tierUpButton, hireButton})
    {
        if (Object::op_Implicit(button) && button->get_interactable() != affordable)
            button->set_interactable(affordable);
    }
}

void HeroListItem::OnLevelUpClicked()
{
    if (!Object::op_Implicit(definition))
        return;
    // The result is not examined here; the Refresh that follows reads the roster again and so
    // shows whatever state the call left.
    Roster()->LevelUp(definition);
    Refresh();
}

void HeroListItem::OnFigureClicked()
{
    if (!Object::op_Implicit(definition))
        return;
    // Unlike OnDetailsClicked this does not ask for ownership: a state at level 0 is announced
    // too, and just a missing one is passed over.
    if (HeroState* hero = Roster()->GetHero(definition->id); hero != nullptr)
        HeroState::RaiseSelected(hero);
}

void HeroListItem::OnDetailsClicked()
{
    if (!Object::op_Implicit(definition))
        return;
    if (HeroState* hero = Roster()->GetHero(definition->id); item_parts::IsOwned(hero))
        HeroDetailScreen::Open(HeroDetailScreen::Args::New(hero));
}

void HeroListItem::OnHeroChosen(HeroPrize* choice, bool open)
{
    // Definitions are compared by identity, so of several items told about the same choice, those
    // of other heroes do nothing.
    if (choice == nullptr || !Object::op_Implicit(definition) || choice->hero != definition)
        return;
    if (Object::op_Implicit(selectionMarkerPrefab))
    {
        KestrumEngine::Transform* prefab = selectionMarkerPrefab->get_transform();
        auto* marker = KestrumEngine::StrictCast<GameObject>(
            Object::Instantiate(selectionMarkerPrefab, prefab->get_localPosition(), prefab->get_localRotation()));
        marker->get_transform()->SetParent(selectionMarkerParent, false);
        // Set after parenting, because a local position is relative to the parent: the marker ends
        // at the origin of selectionMarkerParent, whatever position the prefab had.
        marker->get_transform()->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
    }
    if (open)
        HeroTierScreen::Open(HeroTierScreen::Args::New(definition));
}

// Refresh does not touch ownedMarker, so the marker follows a change of ownership only when this
// method is called.
void HeroListItem::RefreshOwnedMarker()
{
    ObjectActivation::SetActiveIfChanged(ownedMarker, Object::op_Implicit(definition) &&
                                                          item_parts::IsOwned(Roster()->GetHero(definition->id)));
}

// The argument is ignored, so an event about another hero refreshes this item as well; its active
// state depends on the roster and not on its own hero alone.
void HeroListItem::OnHeroUnlocked(HeroUnlockedArgs*)
{
    Refresh();
}

// Serves two subscriptions, Selected and StatsChanged, which share one delegate type.
void HeroListItem::OnHeroEvent(HeroState*)
{
    Refresh();
}

void HeroListItem::OnHeroLevelled(HeroState*, int32_t)
{
    Refresh();
}

// Checks the buttons against the coins again, using the cost from the last Refresh; texts and
// markers stay as they are.
void HeroListItem::OnTierCompleted(HeroState*, bool)
{
    UpdateButtons();
}

// The four handler names that OnEnable looks up are registered here, so renaming one means
// changing the method, this list and the string together.
CORVANE_DEFINE_CLASS(
    HeroListItem, GameAssembly, "", "HeroListItem", corvane::kClassPublic,
    CORVANE_FIELD(nameText, corvane::kFieldPublic), CORVANE_FIELD(levelUpButton, corvane::kFieldPublic),
    CORVANE_FIELD(tierUpButton, corvane::kFieldPublic), CORVANE_FIELD(levelUpPrice, corvane::kFieldPublic),
    CORVANE_FIELD(tierUpPrice, corvane::kFieldPublic), CORVANE_FIELD(damageGainText, corvane::kFieldPublic),
    CORVANE_FIELD(lockedOverlay, corvane::kFieldPublic), CORVANE_FIELD(inactiveMarker, corvane::kFieldPublic),
    CORVANE_FIELD(activeMarker, corvane::kFieldPublic), CORVANE_FIELD(ownedMarker, corvane::kFieldPublic),
    CORVANE_FIELD(auxiliary, corvane::kFieldPublic), CORVANE_FIELD(modelHolder, corvane::kFieldPublic),
    CORVANE_FIELD(selectionMarkerPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(selectionMarkerParent, corvane::kFieldPublic), CORVANE_FIELD(levelUpArea, corvane::kFieldPublic),
    CORVANE_FIELD(maxLevelBadge, corvane::kFieldPublic), CORVANE_FIELD(unlockText, corvane::kFieldPublic),
    CORVANE_FIELD(portrait, corvane::kFieldPublic), CORVANE_FIELD(levelText, corvane::kFieldPublic),
    CORVANE_FIELD(damageText, corvane::kFieldPublic), CORVANE_FIELD(hireButton, corvane::kFieldPublic),
    CORVANE_FIELD(hirePrice, corvane::kFieldPublic), CORVANE_FIELD(cost, corvane::kFieldPrivate),
    CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate), CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(tierHandler, corvane::kFieldPrivate), CORVANE_FIELD(statsHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetHero), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(UpdateButtons), CORVANE_METHOD(OnLevelUpClicked), CORVANE_METHOD(OnFigureClicked),
    CORVANE_METHOD(OnDetailsClicked), CORVANE_METHOD(OnHeroChosen), CORVANE_METHOD(RefreshOwnedMarker),
    CORVANE_METHOD(OnHeroUnlocked), CORVANE_METHOD(OnHeroEvent), CORVANE_METHOD(OnHeroLevelled),
    CORVANE_METHOD(OnTierCompleted))
