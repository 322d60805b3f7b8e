/*
 * Draws a hero's level, milestone bar and next bonus, along two paths. Events that change the hero
 * shown set dirty, and the next Update redraws everything through Refresh. A level-up goes through
 * OnHeroLevelUp, which fixes the bar's segment, shows the old progress and sets a trigger;
 * animation events then move the bar, and reaching a milestone leads to AnnounceMilestone.
 * barStartLevel and barEndLevel carry the segment between these steps, so UpdateMilestones has to
 * run before the bar is drawn.
 */
#include "Game/Views/Creatures/HeroViews/HeroProgressPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/ProgressBar.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

#include <cmath>

using KestrumEngine::Object;

namespace panel_parts
{
corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Wraps a plain value as an object, since the format calls take their arguments as an object
// array.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

void SetText(::Text* label, corvane::String* value)
{
    if (Object::op_Implicit(label))
        label->set_text(value);
}
}

// Each call makes a new object holding its own level and panel, so a later level-up does not alter
// an announcement still waiting for its bar. The method is looked up by name and argument count
// and has to stay registered below as Announce.
System::Action* HeroMilestoneAnnouncement::For(int32_t level, HeroProgressPanel* panel)
{
    auto* announcement =
        static_cast<HeroMilestoneAnnouncement*>(corvane::NewObject(corvane::ClassOf<HeroMilestoneAnnouncement>()));
    announcement->level = level;
    announcement->panel = panel;
    return static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), announcement,
                                       *corvane::ClassOf<HeroMilestoneAnnouncement>().FindMethod("Announce", 0)));
}

void HeroMilestoneAnnouncement::Announce()
{
    // The panel may have been destroyed by the time the bar animation completes.
    if (KestrumEngine::Object::op_Implicit(panel))
        panel->AnnounceMilestone(level);
}

// Looks the hero up afresh on each call, so callers follow a changed selection at once. A live
// definition wins even when the view shows another hero; the result can be null.
HeroState* HeroProgressPanel::GetHero()
{
    if (Object::op_Implicit(definition))
        return corvane::Required(Game::get_Progress()).get_Heroes()->GetHero(definition->id);
    if (Object::op_Implicit(heroView))
        return heroView->GetCurrentHeroState();
    return nullptr;
}

bool HeroProgressPanel::HasHero()
{
    HeroState* hero = GetHero();
    return hero != nullptr && hero->get_Level() > 0;
}

int32_t HeroProgressPanel::GetLevel()
{
    HeroState* hero = GetHero();
    return hero != nullptr ? hero->get_Level() : 0;
}

double HeroProgressPanel::GetDamage()
{
    if (!HasHero())
        return 0.0;
    double gain = 0.0;
    return GetHero()->GetBaseDamage(gain);
}

// The 0 returned without a view could equal a real kind, which is why the callers that compare
// kinds first check that heroView is alive.
int32_t HeroProgressPanel::GetViewKind()
{
    return Object::op_Implicit(heroView) ? heroView->kind : 0;
}

// Does not mark the panel dirty itself; a definition set before the panel is enabled is drawn by
// the first Update, because OnEnable sets dirty.
void HeroProgressPanel::set_Definition(HeroDefinition* value)
{
    definition = value;
}

bool HeroProgressPanel::IsOfViewKind(HeroState* hero)
{
    return hero != nullptr && Object::op_Implicit(heroView) && Object::op_Implicit(hero->get_Definition()) &&
           static_cast<int32_t>(hero->get_Kind()) == GetViewKind();
}

void HeroProgressPanel::OnEnable()
{
    const corvane::Class& self = corvane::ClassOf<HeroProgressPanel>();
    // Binds a method of this panel by name and argument count, so renaming a handler means
    // changing the string here and its registration too.
    auto handler = [&](const corvane::Class& type, const char* method, int arguments) {
        return System::MulticastDelegate::New(type, this, *self.FindMethod(method, arguments));
    };
    // The delegates are kept in fields because OnDisable has to disconnect the same ones it was
    // connected with.
    unlockedHandler = handler(corvane::ClassOf<HeroUnlockedEvent>(), "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
    levelHandler = handler(corvane::ClassOf<HeroLevelledUp>(), "OnHeroLevelUp", 2);
    EventSubscription::Connect(HeroState::LevelledUp, levelHandler);
    selectedHandler = handler(corvane::ClassOf<HeroStateEvent>(), "OnHeroChanged", 1);
    EventSubscription::Connect(HeroState::Selected, selectedHandler);
    selectionHandler = handler(corvane::ClassOf<HeroSelectionEvent>(), "OnSelectionChanged", 1);
    EventSubscription::Connect(BattleHeroView::selectionChanged, selectionHandler);
    // Events raised while the panel was disabled did not reach it, so everything is drawn again.
    dirty = true;
}

void HeroProgressPanel::OnDisable()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
    EventSubscription::Disconnect(HeroState::LevelledUp, levelHandler);
    EventSubscription::Disconnect(HeroState::Selected, selectedHandler);
    EventSubscription::Disconnect(BattleHeroView::selectionChanged, selectionHandler);
    if (Object::op_Implicit(animator) && animator->get_isInitialized())
    {
        animator->SetTrigger(panel_parts::Str(kResetTrigger));
        // A step of zero seconds lets the animator act on the reset now, without waiting for a
        // later frame.
        animator->Update(0.0f);
    }
}

void HeroProgressPanel::Update()
{
    ObjectActivation::SetActiveIfChanged(ownedOnlyObject, HasHero());
    // The level-up animation's events move the bar; without one the bar moves at once.
    if (!dirty && HasHero() && GetLevel() != levelShown && !HasLevelUpAnimation())
        SnapBar();
    // Refresh clears dirty only for an owned hero, so the panel tries again each frame until there
    // is one. The damage stored here is the base for the next gain shown.
    if (dirty)
    {
        Refresh();
        lastDamage = GetDamage();
    }
}

void HeroProgressPanel::Refresh()
{
    HeroState* hero = GetHero();
    const bool owned = hero != nullptr && hero->get_Level() > 0;
    // Without a battle view the panel itself switches its animator and bar off for a hero not yet
    // owned.
    if (!Object::op_Implicit(heroView))
    {
        if (Object::op_Implicit(animator))
            animator->set_enabled(owned);
        if (Object::op_Implicit(progressBar))
            ObjectActivation::SetActiveIfChanged(progressBar->get_gameObject(), owned);
    }
    // Returns with dirty still set, which is what makes Update try again.
    if (!owned)
        return;
    dirty = false;
    // Has to come before ShowProgress, which is given the segment set here.
    UpdateMilestones(false);
    const int32_t level = hero->get_Level();
    ShowProgress(level, barStartLevel, barEndLevel, progressBar, progressText, nullptr, false);
    SetLevelText(level);
    ShowNextBonus(hero);
}

void HeroProgressPanel::ShowNextBonus(HeroState* hero)
{
    if (!Object::op_Implicit(nextBonusText))
        return;
    // Not the bar's end: a level-up onto a milestone keeps the bar on the segment it completed.
    if (hero->get_NextMilestoneLevel() < 1)
    {
        nextBonusText->set_text(corvane::String::Empty());
        return;
    }
    // The bonus asked for is that of the milestone ahead: with two reached, number 3.
    // AnnounceMilestone passes the reached count itself, for the one just gained.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    // The bonus is a multiplier a little above 1 (1.02, 1.5): in the compact number form with its
    // decimals, as the short form would cut it to its whole part. It is rounded to hundredths first:
    // the row's single-precision value (0.02 is 0.0199999...) would otherwise be cut to 1.01.
    const double bonus = std::round(hero->GetMilestoneBonus(hero->get_MilestonesReached() + 1) * 100.0) / 100.0;
    (*arguments)[0] = NumberFormat::FormatCompact(true, false, bonus);
    nextBonusText->set_text(Localization::Format(panel_parts::Str(kNextBonusKey), arguments));
}

// Sets the segment the bar covers. Without an owned hero the old segment stays.
void HeroProgressPanel::UpdateMilestones(bool atLevelUp)
{
    HeroState* hero = GetHero();
    if (hero == nullptr || hero->get_Level() <= 0)
        return;
    barStartLevel = hero->get_PreviousMilestoneLevel();
    barEndLevel = hero->get_NextMilestoneLevel();
    // Suppose milestones at 10 and 25. Going from 9 to 10 makes 10 the previous milestone and 25
    // the next, which would show an empty bar; the segment is therefore set back to end at 10, and
    // the bar can fill up. At level 12 the previous milestone differs from the level, and 10 to 25
    // stands.
    if (atLevelUp && barStartLevel == hero->get_Level() && Object::op_Implicit(hero->get_Definition()))
    {
        // The level-up has just reached a milestone: the bar shows the segment it completed.
        barEndLevel = hero->get_Level();
        barStartLevel =
            hero->get_Definition()->GetPreviousMilestoneLevel(hero->get_MilestonesReached() - 1, hero->get_Tier());
    }
}

void HeroProgressPanel::ShowProgress(int32_t level, int32_t start, int32_t end, ProgressBar* bar, ::Text* label,
                                     System::Action* onComplete, bool animate)
{
    const float seconds = animate ? kBarSeconds : 0.0f;
    // An end of 0 means that no milestone is left. Otherwise level 12 in the segment 10 to 25
    // reads "12/25", with the bar placed between the two levels.
    if (end != 0)
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(2);
        (*arguments)[0] = panel_parts::Boxed(level);
        (*arguments)[1] = panel_parts::Boxed(end);
        panel_parts::SetText(label, StringUtil::SafeFormat(panel_parts::Str(kProgressFormat), arguments));
        ProgressBar::AnimateTo(bar, barStyle, onComplete, level, start, end, seconds);
        return;
    }
    panel_parts::SetText(label, Localization::Get(panel_parts::Str(kMaxLevelKey)));
    // The range 0 to 1 with the value 1 draws a full bar whatever the level.
    ProgressBar::AnimateTo(bar, barStyle, onComplete, 1.0, 0.0, 1.0, seconds);
}

bool HeroProgressPanel::HasLevelUpAnimation()
{
    return Object::op_Implicit(animator) && animator->get_isInitialized();
}

void HeroProgressPanel::SetLevelText(int32_t level)
{
    // Recorded even when there is no label, since Update compares it with the hero's level to find
    // a level-up not yet shown.
    levelShown = level;
    panel_parts::SetText(levelText, corvane::String::Format(panel_parts::Str("{0}"), panel_parts::Boxed(level)));
}

// Moves the bar to the hero's present level within the segment last set. It does not recompute the
// segment, so the one completed by a level-up stays until the next UpdateMilestones.
void HeroProgressPanel::MoveBar(bool animate)
{
    const int32_t level = GetLevel();
    SetLevelText(level);
    // The two are equal after a level-up that landed on a milestone. At the last milestone's end
    // of 0 they differ, as an owned hero's level is above 0.
    System::Action* onComplete = level == barEndLevel ? HeroMilestoneAnnouncement::For(level, this) : nullptr;
    ShowProgress(level, barStartLevel, barEndLevel, progressBar, progressText, onComplete, animate);
}

void HeroProgressPanel::AnnounceMilestone(int32_t level)
{
    HeroState* hero = GetHero();
    StatBonusRow* milestone = hero != nullptr ? hero->GetCurrentUpgradeRow() : nullptr;
    // Without a hero or an upgrade row there is nothing to announce, and the bar and texts stay as
    // they are.
    if (milestone == nullptr)
        return;
    HeroRow* row = Object::op_Implicit(hero->get_Definition()) ? hero->get_Definition()->get_TableRow() : nullptr;
    corvane::String* name = row != nullptr ? row->GetLocalizedName() : nullptr;
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = name != nullptr ? name->ToUpperInvariant() : corvane::String::Empty();
    (*arguments)[1] = milestone->effectKind == kTierMultiplierKind
                          ? panel_parts::Boxed(hero->GetTierMultiplier())
                          : panel_parts::Boxed(hero->GetMilestoneBonus(hero->get_MilestonesReached()));
    panel_parts::SetText(milestoneText, Localization::Format(panel_parts::Str(kMilestoneKey), arguments));
    // Shows the milestone against itself, such as "10/10", at once. No completion action is
    // passed, so the announcement does not start itself again.
    ShowProgress(level, barEndLevel, barEndLevel, progressBar, progressText, nullptr, false);
    if (Object::op_Implicit(animator))
        animator->SetTrigger(panel_parts::Str(kMilestoneTrigger));
}

void HeroProgressPanel::RememberDamage()
{
    // Makes the present damage the new base. ShowDamageGain leaves the base alone, so if damage
    // goes from 100 to 110 to 125 without this call in between, the second gain shown is 25 and
    // not 15.
    lastDamage = GetDamage();
}

void HeroProgressPanel::ShowDamageGain()
{
    corvane::String* gain =
        NumberFormat::FormatShort(panel_parts::Str(NumberFormat::kDecimalsFormat), GetDamage() - lastDamage);
    panel_parts::SetText(damageGainText, corvane::String::Concat(panel_parts::Str(kDamageGainPrefix), gain));
}

void HeroProgressPanel::SpawnRewardEffect(KestrumEngine::GameObject* prefab)
{
    // Both the anchor and the prefab are optional; without either, or without the named parent, no
    // effect is made.
    if (!Object::op_Implicit(effectAnchor) || !Object::op_Implicit(prefab))
        return;
    KestrumEngine::Transform* parent = NamedObjectRegistry::FindTransform(panel_parts::Str(kRewardEffectParent));
    if (!Object::op_Implicit(parent))
        return;
    auto* effect = KestrumEngine::StrictCast<KestrumEngine::GameObject>(
        Object::Instantiate(prefab, effectAnchor->get_position(), effectAnchor->get_rotation()));
    // Passing true keeps the anchor's world position and rotation. It may also change the local
    // scale to make up for the parent's, so the scale is set to 1 afterwards and not before.
    effect->get_transform()->SetParent(parent, true);
    effect->get_transform()->set_localScale(KestrumEngine::Vector3(1.0f, 1.0f, 1.0f));
    AttachToAnchor* display = effect->GetComponent<AttachToAnchor>();
    if (!Object::op_Implicit(display))
    {
        GameLog::Error(corvane::String::Concat(panel_parts::Str(kNoAnchorDisplay), prefab->get_name()));
        return;
    }
    display->Refresh(OptionalInt{0, false});
}

void HeroProgressPanel::OnHeroUnlocked(HeroUnlockedArgs* args)
{
    // A panel with a definition and no view is not matched here; it stays dirty until its hero is
    // owned, so Update finds the unlock by itself.
    if (args != nullptr && IsOfViewKind(args->hero) && args->hero->get_Level() > 0)
        dirty = true;
}

void HeroProgressPanel::OnHeroLevelUp(HeroState* hero, int32_t levelsGained)
{
    if (hero == nullptr)
        return;
    // With a definition, heroes are matched by id. Otherwise IsOfViewKind has to be tested first,
    // as it also makes sure that heroView is alive before it is used.
    if (Object::op_Implicit(definition))
    {
        if (!Object::op_Implicit(hero->get_Definition()) ||
            !corvane::String::op_Equality(hero->get_Definition()->id, definition->id))
            return;
    }
    else if (!IsOfViewKind(hero) || hero->get_Level() <= 0 || hero != heroView->GetCurrentHeroState())
        return;
    if (Object::op_Implicit(animator))
        animator->SetTrigger(panel_parts::Str(kLevelUpTrigger));
    UpdateMilestones(true);
    // Draws the level before the gain: a hero now at 12 after gaining 2 shows 10, and the
    // animation moves the bar on from there. The level text and levelShown are left old, so that
    // without an animation the next Update sees the difference and snaps the bar.
    ShowProgress(hero->get_Level() - levelsGained, barStartLevel, barEndLevel, progressBar, progressText, nullptr,
                 false);
    ShowNextBonus(hero);
}

void HeroProgressPanel::OnHeroChanged(HeroState* hero)
{
    if (IsOfViewKind(hero))
        dirty = true;
}

void HeroProgressPanel::OnSelectionChanged(HeroSelection* selection)
{
    // Just the kind is compared; which hero was selected is read later, when Refresh calls
    // GetHero.
    if (selection != nullptr && Object::op_Implicit(heroView) && selection->kind == GetViewKind())
        dirty = true;
}

// Registers the fields and methods under their names. Announce and the four event handlers are
// looked up by these names through FindMethod, whose result is used at once, so they must stay
// listed.
CORVANE_DEFINE_CLASS(HeroMilestoneAnnouncement, GameAssembly, "", "HeroMilestoneAnnouncement", corvane::kClassPublic,
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_METHOD(Announce))
CORVANE_DEFINE_CLASS(
    HeroProgressPanel, GameAssembly, "", "HeroProgressPanel", corvane::kClassPublic,
    CORVANE_FIELD(heroView, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(barStyle, corvane::kFieldPublic), CORVANE_FIELD(progressBar, corvane::kFieldPublic),
    CORVANE_FIELD(nextBonusText, corvane::kFieldPublic), CORVANE_FIELD(progressText, corvane::kFieldPublic),
    CORVANE_FIELD(levelText, corvane::kFieldPublic), CORVANE_FIELD(damageGainText, corvane::kFieldPublic),
    CORVANE_FIELD(milestoneText, corvane::kFieldPublic), CORVANE_FIELD(ownedOnlyObject, corvane::kFieldPublic),
    CORVANE_FIELD(effectAnchor, corvane::kFieldPublic), CORVANE_FIELD(barStartLevel, corvane::kFieldPrivate),
    CORVANE_FIELD(barEndLevel, corvane::kFieldPrivate), CORVANE_FIELD(dirty, corvane::kFieldPrivate),
    CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(lastDamage, corvane::kFieldPrivate),
    CORVANE_FIELD(levelShown, corvane::kFieldPrivate), CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(levelHandler, corvane::kFieldPrivate), CORVANE_FIELD(selectedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(selectionHandler, corvane::kFieldPrivate), CORVANE_METHOD(GetHero), CORVANE_METHOD(HasHero),
    CORVANE_METHOD(GetLevel), CORVANE_METHOD(GetDamage), CORVANE_METHOD(GetViewKind), CORVANE_METHOD(set_Definition),
    CORVANE_METHOD(Refresh), CORVANE_METHOD(UpdateMilestones), CORVANE_METHOD(ShowProgress),
    CORVANE_METHOD(SetLevelText), CORVANE_METHOD(AnnounceMilestone), CORVANE_METHOD(AnimateBar),
    CORVANE_METHOD(SnapBar), CORVANE_METHOD(ShowNextBonus), CORVANE_METHOD(RememberDamage),
    CORVANE_METHOD(ShowDamageGain), CORVANE_METHOD(SpawnRewardEffect), CORVANE_METHOD(OnHeroUnlocked),
    CORVANE_METHOD(OnHeroLevelUp), CORVANE_METHOD(OnHeroChanged), CORVANE_METHOD(OnSelectionChanged),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update))
