/*
 * Shows one hero of a given kind at a time and keeps that choice in step with the roster. Awake
 * builds a figure for each fitting catalog definition and stores it by id; every change of the
 * shown hero then passes through ShowHero, which swaps the figures, rebuilds the neighbours,
 * updates the roster and tells listeners. While the view is enabled, game events reach it through
 * the handlers made in Connect, and most of these end in SwitchIfOfKind, which drops heroes of
 * other kinds. The boost methods work apart from this, turning the phase of a stat modifier into a
 * glow, an indicator and an animator flag.
 */
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroReward.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Game/Views/Creatures/HeroViews/HeroPlaceMarker.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;

HeroSelection* HeroSelection::New(int32_t kind, corvane::String* heroId, HeroFigure* figure, bool notify)
{
    auto* selection = static_cast<HeroSelection*>(corvane::NewObject(corvane::ClassOf<HeroSelection>()));
    selection->kind = kind;
    selection->heroId = heroId;
    selection->figure = figure;
    selection->notify = notify;
    return selection;
}

void HeroSelectionEvent::Invoke(HeroSelection* selection)
{
    void* arguments[] = {selection};
    MulticastDelegate::Invoke(arguments);
}

void BattleHeroViewEvent::Invoke(BattleHeroView* view)
{
    void* arguments[] = {view};
    MulticastDelegate::Invoke(arguments);
}

// Without a running session there is no roster to show: that raises, as any null use does.
HeroRoster* BattleHeroView::Roster()
{
    return corvane::Required(Game::get_Progress()).get_Heroes();
}

bool BattleHeroView::IsEmpty(corvane::String* id)
{
    return id == nullptr || id->get_Length() == 0;
}

void BattleHeroView::Awake()
{
    // The table has to exist before Refresh runs below, because ShowSelected and ShowHero look ids
    // up in it without a null test.
    figures = FigureTable::New(4);
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    if (Object::op_Implicit(catalog) && catalog->definitions != nullptr)
    {
        for (HeroDefinition* definition : *catalog->definitions)
        {
            HeroRow* row = Object::op_Implicit(definition) ? definition->get_TableRow() : nullptr;
            if (row == nullptr)
            {
                GameLog::Warning(corvane::String::New(kNotADefinitionWarning));
                continue;
            }
            // Definitions of another kind are skipped, and of two with the same id the first keeps
            // its figure.
            if (row->kind != kind || figures->ContainsKey(definition->id))
                continue;
            figures->set_Item(definition->id, HeroFigure::Create(definition, get_transform()));
            // The first definition that gets a figure becomes the default, unless one is set
            // already. A tap unlocks it when no hero is shown, and the placeholder is made from
            // it.
            if (defaultDefinition == nullptr)
                defaultDefinition = definition;
        }
    }
    corvane::String* empty = corvane::String::Empty();
    // The ids start as empty strings, not null, because ShowHero compares the new id with
    // currentId to see whether anything changes.
    currentId = nextId = previousId = previewNextId = previewPreviousId = empty;
    dragOffset = restOffset = KestrumEngine::Vector2(0.0f, 0.0f);
    liftProgress = 0.0f;
    armed = pressed = switching = false;
    SetGlow(0.0f);
    if (Object::op_Implicit(glowRenderer))
        glowMaterial = glowRenderer->get_material();
    RefreshBoostItem();
    Refresh(false);
    boostActiveHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kBoostActiveParameter));
}

void BattleHeroView::OnEnable()
{
    // Connect has no guard of its own and relies on being paired with Disconnect in OnDisable. Two
    // calls in a row would overwrite the handler fields and leave one set of handlers attached.
    Connect();
    dragOffset = KestrumEngine::Vector2(0.0f, 0.0f);
    liftProgress = 0.0f;
    armed = pressed = false;
    ClearPreviews();
    if (Object::op_Implicit(placeholder))
        placeholder->SetVisible(false);
}

void BattleHeroView::OnDisable()
{
    Disconnect();
    ResetGesture();
    StopAllCoroutines();
}

void BattleHeroView::OnDestroy()
{
    // The table is null if Awake never ran.
    if (figures != nullptr)
        figures->Clear();
}

void BattleHeroView::Connect()
{
    const corvane::Class& self = corvane::ClassOf<BattleHeroView>();
    // Methods are found by name and argument count and the result is dereferenced, so each name
    // and count below has to match a method that the class describes.
    auto handler = [&](const corvane::Class& type, const char* method, int arguments) {
        return System::MulticastDelegate::New(type, this, *self.FindMethod(method, arguments));
    };
    // Each handler is kept in a field, since Disconnect has to hand the same one back to the
    // event.
    selectedHandler = handler(corvane::ClassOf<HeroStateEvent>(), "OnHeroSelected", 1);
    EventSubscription::Connect(HeroState::Selected, selectedHandler);
    grantedHandler = handler(corvane::ClassOf<HeroRewardGranted>(), "OnHeroGranted", 1);
    EventSubscription::Connect(HeroReward::Granted, grantedHandler);
    tierHandler = handler(corvane::ClassOf<HeroTierCompleted>(), "OnTierCompleted", 2);
    EventSubscription::Connect(HeroState::TierCompleted, tierHandler);
    levelledHandler = handler(corvane::ClassOf<HeroLevelledUp>(), "OnHeroLevelled", 2);
    EventSubscription::Connect(HeroState::LevelledUp, levelledHandler);
    itemsHandler = handler(corvane::ClassOf<UpgradeItemEvent>(), "OnItemsChanged", 1);
    EventSubscription::Connect(ItemCollection::ItemChanged, itemsHandler);
    unlockedHandler = handler(corvane::ClassOf<HeroUnlockedEvent>(), "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
}

void BattleHeroView::Disconnect()
{
    EventSubscription::Disconnect(HeroState::Selected, selectedHandler);
    EventSubscription::Disconnect(HeroReward::Granted, grantedHandler);
    EventSubscription::Disconnect(HeroState::TierCompleted, tierHandler);
    EventSubscription::Disconnect(HeroState::LevelledUp, levelledHandler);
    EventSubscription::Disconnect(ItemCollection::ItemChanged, itemsHandler);
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
}

void BattleHeroView::Refresh(bool force)
{
    if (force)
        ShowNone();
    // A hero already on show is kept; the roster's choice is looked up only when the view is
    // empty. The neighbours are rebuilt in both cases, as the set of owned heroes may have
    // changed.
    if (IsEmpty(currentId))
        ShowSelected();
    RebuildNeighbours();
}

void BattleHeroView::ShowNone()
{
    ShowHero(corvane::String::Empty(), false, false);
}

void BattleHeroView::Show(corvane::String* id)
{
    ShowHero(id, false, false);
}

void BattleHeroView::ShowSelected()
{
    // The active hero is shown only if it is owned and has a figure here; otherwise the view stays
    // as it is. Unlike Show and SwitchTo, this passes notify as true to the listeners.
    HeroState* hero = Roster()->GetActiveHero(static_cast<HeroKind>(kind));
    if (hero != nullptr && hero->get_IsOwned() && Object::op_Implicit(hero->get_Definition()) &&
        figures->ContainsKey(hero->get_Definition()->id))
        ShowHero(hero->get_Definition()->id, false, true);
}

void BattleHeroView::ShowRosterSelection()
{
    // Ownership is not tested here. If the id has no figure, ShowHero refuses it and the hero
    // already on show is the one bound again.
    ShowHero(Roster()->GetActiveId(static_cast<HeroKind>(kind)), false, false);
    HeroFigure* figure = GetCurrentFigure();
    if (!IsEmpty(currentId) && Object::op_Implicit(figure))
        figure->BindHero();
}

// Returns false only for a non-empty id without a figure, and then changes nothing. A null id
// counts as empty and clears the view; the id already on show returns true without telling the
// roster or the listeners.
bool BattleHeroView::ShowHero(corvane::String* id, bool forward, bool notify)
{
    if (id == nullptr)
        id = corvane::String::Empty();
    if (!IsEmpty(id) && !figures->ContainsKey(id))
        return false;
    if (!corvane::String::op_Equality(id, currentId))
    {
        if (HeroFigure* current = GetCurrentFigure(); Object::op_Implicit(current))
        {
            current->HoldIdle();
            current->Hide();
        }
        if (HeroFigure* shown = GetFigure(id); Object::op_Implicit(shown))
        {
            shown->Show();
            shown->ReleaseModel();
            // The timed switch starts only for an id recorded as the next preview, which SwitchTo
            // does just before calling. Any other id swaps the figures without it.
            if (corvane::String::op_Equality(id, previewNextId))
            {
                switching = true;
                switchTime = 0.0f;
                switchForward = forward;
            }
        }
        // Set before the roster and the listeners are told, so that a call back into ShowHero with
        // the same id finds nothing to change and the two cannot call each other endlessly.
        currentId = id;
        RebuildNeighbours();
        Roster()->SetActive(static_cast<HeroKind>(kind), id);
        if (selectionChanged != nullptr)
            selectionChanged->Invoke(HeroSelection::New(kind, id, GetFigure(id), notify));
    }
    // Runs even when the id has not changed, so the renderer is on exactly while a hero is shown.
    if (Object::op_Implicit(bodyRenderer))
        bodyRenderer->set_enabled(!IsEmpty(currentId));
    return true;
}

void BattleHeroView::RebuildNeighbours()
{
    // Both are emptied first, so that each early return below leaves no stale neighbour behind.
    nextId = previousId = corvane::String::Empty();
    if (IsEmpty(currentId))
        return;
    HeroRoster::HeroList* heroes = Roster()->get_Heroes();
    auto* owned = System::Collections::Generic::List<corvane::String*>::New();
    for (int32_t i = 0; heroes != nullptr && i < heroes->get_Count(); ++i)
    {
        HeroState* hero = heroes->get_Item(i);
        // Level 0 means not owned here. Heroes without a figure in this view, such as those of
        // another kind, are left out too, so ShowNext and ShowPrevious cannot land on them.
        if (hero->get_Level() > 0 && Object::op_Implicit(hero->get_Definition()) &&
            figures->ContainsKey(hero->get_Definition()->id))
            owned->Add(hero->get_Definition()->id);
    }
    const int32_t count = owned->get_Count();
    // A single hero has no neighbour, and the empty ids make ShowNext and ShowPrevious do nothing.
    if (count < 2)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        if (corvane::String::op_Equality(owned->get_Item(i), currentId))
        {
            // The list wraps round. With three owned heroes, index 0 gets 2 as previous and 1 as
            // next, and index 2 gets 1 and 0. With two, both neighbours are the same hero. If the
            // current hero is not in the list, both ids stay empty.
            previousId = owned->get_Item(i == 0 ? count - 1 : i - 1);
            nextId = owned->get_Item(i == count - 1 ? 0 : i + 1);
            return;
        }
    }
}

void BattleHeroView::ShowNext()
{
    // A step is ignored while a timed switch is still running.
    if (!IsEmpty(nextId) && !switching)
        ShowHero(nextId, true, false);
}

void BattleHeroView::ShowPrevious()
{
    if (!IsEmpty(previousId) && !switching)
        ShowHero(previousId, false, false);
}

void BattleHeroView::SwitchTo(corvane::String* id, bool forward)
{
    if (!IsEmpty(id) && !corvane::String::op_Equality(id, currentId) && figures->ContainsKey(id))
    {
        // The old previews have to be cleared before the new id is recorded. The other way round,
        // the new id would be wiped as well and ShowHero would not start the timed switch.
        ClearPreviews();
        previewNextId = id;
    }
    ShowHero(id, forward, false);
}

// A preview that became the current hero, or shows on the other side too, stays recorded.
void BattleHeroView::ClearPreview(corvane::String*& slot, corvane::String* other)
{
    if (IsEmpty(slot) || corvane::String::op_Equality(slot, currentId) || corvane::String::op_Equality(slot, other))
        return;
    if (HeroFigure* figure = GetFigure(slot); Object::op_Implicit(figure))
        figure->Hide();
    // The slot is a reference to the caller's field, so this empties previewNextId or
    // previewPreviousId itself.
    slot = corvane::String::Empty();
}

void BattleHeroView::ClearPreviewNext()
{
    ClearPreview(previewNextId, previewPreviousId);
}

void BattleHeroView::ClearPreviewPrevious()
{
    ClearPreview(previewPreviousId, previewNextId);
}

void BattleHeroView::ClearPreviews()
{
    ClearPreviewNext();
    ClearPreviewPrevious();
}

HeroFigure* BattleHeroView::GetFigure(corvane::String* id)
{
    HeroFigure* figure = nullptr;
    // Gives null for a null id, for an unknown id and before Awake has made the table, so callers
    // test the result and not the id.
    return id != nullptr && figures != nullptr && figures->TryGetValue(id, &figure) ? figure : nullptr;
}

HeroState* BattleHeroView::GetHeroState(corvane::String* id)
{
    HeroFigure* figure = GetFigure(id);
    return Object::op_Implicit(figure) ? figure->get_Hero() : nullptr;
}

bool BattleHeroView::HasHero()
{
    return !IsEmpty(currentId);
}

void BattleHeroView::OnTapped()
{
    // Fetched before the level-up, so the tapped event depends on what was shown at the moment of
    // the tap: a tap that unlocks the default hero does not raise it.
    HeroState* hero = GetCurrentHeroState();
    LevelUpShownHero(hero);
    if (hero != nullptr)
        Raise(tapped);
}

void BattleHeroView::LevelUpShownHero(HeroState* hero)
{
    // With a hero on show the tap levels it up, without one it unlocks the default definition. The
    // view is not changed here; that is left to the event handlers.
    if (hero != nullptr)
        Roster()->LevelUp(hero->get_Definition());
    else if (Object::op_Implicit(defaultDefinition))
        Roster()->Unlock(defaultDefinition, false);
}

void BattleHeroView::Raise(BattleHeroViewEvent* event)
{
    if (event != nullptr)
        event->Invoke(this);
}

void BattleHeroView::RefreshBoostItem()
{
    // The kind also serves as the definition id of the boost item. When no item is found
    // boostModifierId keeps its old value, but CanBoost is then false and the modifier is not
    // looked up.
    boostItem = corvane::Required(Game::get_Progress()).get_OwnedItems()->FindByDefinitionId(kind);
    if (boostItem != nullptr)
        boostModifierId = boostItem->get_DefinitionId();
}

void BattleHeroView::SetGlow(float value)
{
    if (Object::op_Implicit(glowMaterial))
        glowMaterial->SetFloat(corvane::String::New(kGlowProperty), value);
}

void BattleHeroView::ApproachGlow(float target)
{
    // The glow rises by 0.5 a second and falls at once. From 0.2 towards 1.0, a frame of 0.1
    // seconds gives 0.25; a step that would pass the target stops on it.
    if (glowValue <= target)
    {
        const float next = glowValue + KestrumEngine::Time::get_deltaTime() * 0.5f;
        glowValue = next < target ? next : target;
    }
    else
        glowValue = target;
    SetGlow(glowValue);
}

StatModifier* BattleHeroView::BoostModifier()
{
    return corvane::Required(Game::get_Progress()).get_Stats()->GetModifier(boostModifierId);
}

// The shown hero and the boost item are both owned.
bool BattleHeroView::CanBoost()
{
    HeroState* hero = GetCurrentHeroState();
    return hero != nullptr && hero->get_Level() > 0 && boostItem != nullptr && boostItem->get_IsOwned();
}

void BattleHeroView::UpdateBoostState()
{
    const bool visible = CanBoost();
    float glow = 0.0f;
    StatModifier* modifier = visible ? BoostModifier() : nullptr;
    if (modifier != nullptr)
    {
        System::TimeSpan remaining;
        const StatModifierPhase phase = modifier->GetPhase(&remaining);
        const double left = remaining.get_TotalSeconds();
        const double duration = modifier->get_Definition()->duration.get_TotalSeconds();
        const double cooldown = modifier->get_Definition()->cooldown.get_TotalSeconds();
        // Idle glows fully. During the cooldown the glow fills up: 15 of 60 seconds left gives 1 -
        // 0.25 = 0.75. While active it drains: 5 of 20 seconds left gives 0.25. The tests for zero
        // length avoid a division by zero.
        if (phase == StatModifierPhase::Idle)
            glow = 1.0f;
        else if (phase == StatModifierPhase::Cooldown)
            glow = cooldown > 0.0 ? static_cast<float>(1.0 - left / cooldown) : 1.0f;
        else
            glow = duration > 0.0 ? static_cast<float>(left / duration) : 0.0f;
    }
    SetGlow(glow);
    SetGlowVisible(visible);
}

void BattleHeroView::SetGlowVisible(bool visible)
{
    // Set only when the value differs, so repeated calls with the same state do not touch the
    // renderer.
    if (Object::op_Implicit(glowRenderer) && glowRenderer->get_enabled() != visible)
        glowRenderer->set_enabled(visible);
}

void BattleHeroView::UpdateReadyIndicator()
{
    StatModifier* modifier = CanBoost() ? BoostModifier() : nullptr;
    System::TimeSpan remaining;
    // Only the idle phase counts as ready; the remaining time is passed because GetPhase takes it,
    // and is not used.
    const bool ready = modifier != nullptr && modifier->GetPhase(&remaining) == StatModifierPhase::Idle;
    if (Object::op_Implicit(readyIndicator) && readyIndicator->get_activeSelf() != ready)
        readyIndicator->SetActive(ready);
}

void BattleHeroView::PlayBoostEffect()
{
    if (!Object::op_Implicit(boostEffect))
        return;
    // Stopped and cleared first, so that a boost started while old particles are still visible
    // plays from the beginning.
    boostEffect->Stop(true);
    boostEffect->Clear(true);
    boostEffect->Play(true);
}

void BattleHeroView::OnBoostStarted(StatModifier* modifier)
{
    // The flag is raised only for a modifier that is active now, since HoldBoostFlag lowers it as
    // soon as the modifier no longer is.
    if (modifier == nullptr || !modifier->get_IsActive() || !Object::op_Implicit(boostAnimator) || !HasHero())
        return;
    boostAnimator->SetBool(boostActiveHash, true);
    StartCoroutine(HoldBoostFlag(modifier));
}

corvane::Enumerator BattleHeroView::HoldBoostFlag(StatModifier* modifier)
{
    while (modifier->get_IsActive())
        co_yield nullptr;
    // Tested again because the animator may have been destroyed during the frames spent waiting.
    if (Object::op_Implicit(boostAnimator))
        boostAnimator->SetBool(boostActiveHash, false);
}

void BattleHeroView::SetPlaceholderVisible(bool visible, bool dimmed)
{
    // Hiding does not create a marker; the first request to show one does, and later requests
    // reuse it.
    if (!visible)
    {
        if (Object::op_Implicit(placeholder))
            placeholder->SetVisible(false);
        return;
    }
    if (!Object::op_Implicit(defaultDefinition))
        return;
    if (!Object::op_Implicit(placeholder))
        placeholder = HeroPlaceMarker::Create(get_transform(), defaultDefinition);
    else
        placeholder->SetVisible(true);
    if (Object::op_Implicit(placeholder))
        placeholder->SetDimmed(dimmed);
}

void BattleHeroView::SwitchIfOfKind(HeroState* hero, bool forward)
{
    // The events are static, so a view also hears of heroes that are not its own. Level 0, a
    // missing definition or another kind ends here, which lets the handlers pass on a null hero
    // unchecked.
    if (hero == nullptr || hero->get_Level() <= 0 || !Object::op_Implicit(hero->get_Definition()))
        return;
    HeroRow* row = hero->get_Definition()->get_TableRow();
    if (row != nullptr && row->kind == kind)
        SwitchTo(hero->get_Definition()->id, forward);
}

void BattleHeroView::OnHeroSelected(HeroState* hero)
{
    SwitchIfOfKind(hero, true);
}

void BattleHeroView::OnHeroLevelled(HeroState* hero, int32_t levels)
{
    // The level count serves only as the direction of the switch: forward for any non-zero count,
    // backward for 0.
    SwitchIfOfKind(hero, levels != 0);
}

void BattleHeroView::OnHeroGranted(HeroRewardGrant* grant)
{
    // The grant names a definition, so the hero's state is looked up in the roster by id.
    if (grant != nullptr && grant->reward != nullptr && Object::op_Implicit(grant->reward->definition))
        SwitchIfOfKind(Roster()->GetHero(grant->reward->definition->id), true);
}

void BattleHeroView::OnHeroUnlocked(HeroUnlockedArgs* args)
{
    // A hero hired with coins is announced only by the roster: without this the line-up would show
    // it, and it would fight, only once something else selected it.
    if (args != nullptr)
        SwitchIfOfKind(args->hero, true);
}

void BattleHeroView::OnTierCompleted(HeroState* hero, bool firstTime)
{
    if (hero == nullptr || !Object::op_Implicit(hero->get_Definition()))
        return;
    HeroRow* row = hero->get_Definition()->get_TableRow();
    if (row == nullptr || row->kind != kind)
        return;
    HeroFigure* figure = GetCurrentFigure();
    if (!Object::op_Implicit(figure))
        return;
    // The tier screen shows its own figure: no effect over the battle one behind it.
    auto* tierScreen = static_cast<SceneScreen*>(ScreenLoader::GetScreen(HeroTierScreen::get_StaticSceneName()));
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    // Without an effect, because the tier screen is there or no catalog is, PlayTierUp is still
    // called with null.
    KestrumEngine::GameObject* effect =
        Object::op_Implicit(tierScreen) || !Object::op_Implicit(catalog) ? nullptr : catalog->tierUpEffectPrefab;
    // PlayTierUp stands first so that it runs for repeated completions too; the screen opens only
    // if it returns true and the tier is completed for the first time.
    if (figure->PlayTierUp(hero, effect) && firstTime)
        HeroTierScreen::Open(HeroTierScreen::Args::New(hero->get_Definition()));
}

void BattleHeroView::OnItemsChanged(UpgradeItem*)
{
    // The changed item is not looked at: any change leads to a fresh lookup, so an item gained
    // later is picked up.
    RefreshBoostItem();
}

void BattleHeroView::OnHeroAvailable(HeroDefinition* definition)
{
    if (!Object::op_Implicit(definition) || !Object::op_Implicit(unlockEffectPrefab))
        return;
    HeroRow* row = definition->get_TableRow();
    // The effect is placed at the view's position but not parented to it, so it does not follow
    // the view afterwards.
    if (row != nullptr && row->kind == kind)
        Object::Instantiate(unlockEffectPrefab, get_transform()->get_position(),
                            KestrumEngine::Quaternion::get_identity());
}
