/*
 * Drives a hero's figure on the battlefield, from its visibility to its attacks and tier-up. Show
 * binds the owned hero, picks the stage for its tier and then activates the object; Hide unbinds
 * the hero and deactivates it. While enabled, the figure listens to static events raised for
 * heroes in general and reacts only to its own. An attack plays on the model, which is given a
 * callback that reports the hit to the tap loop. All model calls tolerate a missing model, since a
 * stage may have none.
 */
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

// The position is set after the parent, so zero means the parent's origin and not the world's.
// SetDefinition then leaves the object inactive until Show is called.
HeroFigure* HeroFigure::Create(HeroDefinition* definition, KestrumEngine::Transform* parent)
{
    corvane::String* name = corvane::String::Concat(corvane::String::New(kNamePrefix), definition->id);
    GameObject* object = GameObject::New(name);
    object->get_transform()->set_parent(parent);
    object->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    HeroFigure* figure = object->AddComponent<HeroFigure>();
    figure->SetDefinition(definition);
    return figure;
}

void HeroFigure::SetDefinition(HeroDefinition* value)
{
    definition = value;
    if (get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(false);
    // Has to agree with the object being inactive, or the next Show would return early.
    shown = false;
}

// Looks the hero up afresh on each call; when the roster has none, the model is left alone.
void HeroFigure::BindHero()
{
    hero = Game::get_Progress()->get_Heroes()->GetOwnedHero(definition);
    RefreshStage();
}

void HeroFigure::Show()
{
    if (shown)
        return;
    // Binding comes before activation, so the model of the right tier is already in place when the
    // figure appears.
    BindHero();
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    shown = true;
}

// The model and its stage are kept, so showing the hero again at the same tier reuses the model.
// With the hero cleared, later attack events no longer match.
void HeroFigure::Hide()
{
    if (!shown)
        return;
    hero = nullptr;
    get_gameObject()->SetActive(false);
    shown = false;
}

void HeroFigure::RefreshStage()
{
    if (hero != nullptr)
        SetStage(hero->get_Tier());
}

void HeroFigure::SetStage(int32_t tier)
{
    HeroStage* stage = definition->GetStage(tier);
    // Stages are compared by pointer, so repeated refreshes at an unchanged tier cost nothing and
    // do not restart the model.
    if (stage == currentStage)
        return;
    // Recorded before the load, so a prefab that fails is logged once and not on every refresh.
    currentStage = stage;
    if (Object::op_Implicit(model))
        Object::Destroy(model->get_gameObject());
    // Cleared at once, so the returns below leave no reference to the destroyed model.
    model = nullptr;
    if (stage == nullptr)
        return;
    Object* prefab = stage->LoadPrefab();
    if (!Object::op_Implicit(prefab))
    {
        GameLog::Error(corvane::String::Concat(corvane::String::New(kMissingPrefabError), stage->prefabPath));
        return;
    }
    model = HeroModel::Create(prefab, get_transform());
}

void HeroFigure::HoldIdle()
{
    if (Object::op_Implicit(model))
        model->HoldIdle();
}

void HeroFigure::ReleaseModel()
{
    if (Object::op_Implicit(model))
        model->Release();
}

// Without a live model the callback is not passed on, so no hit is reported for that attack.
void HeroFigure::PlayModelAttack(System::Action* onHit)
{
    if (Object::op_Implicit(model))
        model->Attack(onHit);
}

void HeroFigure::SetModelFlag(bool value)
{
    if (Object::op_Implicit(model))
        model->SetAnimatorFlag(value);
}

Object* HeroFigure::GetModelOverride()
{
    return Object::op_Implicit(model) ? model->hitOverride : nullptr;
}

// Returns true once the request is accepted, which may be well before the stage has switched.
bool HeroFigure::PlayTierUp(HeroState* forHero, GameObject* effectPrefab)
{
    if (forHero == nullptr || forHero->get_Level() <= 0 || !Object::op_Implicit(definition))
        return false;
    HeroDefinition* heroDefinition = forHero->get_Definition();
    // Compares ids rather than pointers, so two definition objects with the same id count as the
    // same hero.
    if (!Object::op_Implicit(heroDefinition) || !corvane::String::op_Equality(heroDefinition->id, definition->id))
        return false;
    // A coroutine needs an object active in the hierarchy, parents included, hence
    // activeInHierarchy and not activeSelf.
    if (get_gameObject()->get_activeInHierarchy())
        StartCoroutine(TierUpRoutine(effectPrefab));
    else
        RefreshStage();
    return true;
}

// The effect starts at 0.2 s and the stage switches 1.1 s later, at about 1.3 s, so the effect is
// already playing when the models are exchanged. The hold applies to the old model and the release
// to whichever model is current after the switch.
corvane::Enumerator HeroFigure::TierUpRoutine(GameObject* effectPrefab)
{
    HoldIdle();
    co_yield KestrumEngine::WaitForSeconds::New(kTierUpEffectDelay);
    SpawnEffect(effectPrefab);
    co_yield KestrumEngine::WaitForSeconds::New(kTierUpSwitchDelay);
    RefreshStage();
    ReleaseModel();
}

void HeroFigure::SpawnEffect(GameObject* prefab)
{
    if (!Object::op_Implicit(prefab))
        return;
    auto* effect = KestrumEngine::StrictCast<GameObject>(Object::Instantiate(prefab));
    KestrumEngine::Transform* transform = effect->get_transform();
    // Passing false keeps the local values instead of the world placement; rotation and position
    // are then set explicitly, the rotation from the prefab and the position to the figure's
    // origin.
    transform->SetParent(get_transform(), false);
    transform->set_localRotation(prefab->get_transform()->get_localRotation());
    transform->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
}

// Runs on each activation, so the subscriptions last only while the figure is enabled. Both
// handlers are found by name and parameter count.
void HeroFigure::OnEnable()
{
    unlockedHandler = System::MulticastDelegate::New(corvane::ClassOf<HeroUnlockedEvent>(), this,
                                                     *corvane::ClassOf<HeroFigure>().FindMethod("OnHeroUnlocked", 1));
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
    attackHandler = System::MulticastDelegate::New(corvane::ClassOf<HeroStateEvent>(), this,
                                                   *corvane::ClassOf<HeroFigure>().FindMethod("OnHeroAttack", 1));
    EventSubscription::Connect(HeroState::AttackDue, attackHandler);
}

void HeroFigure::OnDisable()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
    EventSubscription::Disconnect(HeroState::AttackDue, attackHandler);
    // Ends a tier-up sequence in progress; the next Show picks the stage from the hero's tier
    // anyway.
    StopAllCoroutines();
}

void HeroFigure::OnHeroUnlocked(HeroUnlockedArgs* args)
{
    // The null check on the hero keeps an event without a hero from matching an unbound figure.
    if (args != nullptr && args->hero == hero && hero != nullptr)
        RefreshStage();
}

void HeroFigure::OnHeroAttack(HeroState* attacker)
{
    // The event is shared by all heroes, so each figure filters for its own.
    if (attacker == nullptr || attacker != hero)
        return;
    PlayModelAttack(static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<HeroFigure>().FindMethod("OnAttackHit", 0))));
}

// Called back by the model during the attack, by which time Hide or ClearHero may have dropped the
// hero; the hit is then ignored.
void HeroFigure::OnAttackHit()
{
    if (hero != nullptr)
        Game::get_Progress()->get_TapModel()->OnHeroAttack(hero);
}

CORVANE_DEFINE_CLASS(HeroFigure, GameAssembly, "", "HeroFigure", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(hero, corvane::kFieldPrivate),
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_FIELD(currentStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(model, corvane::kFieldPrivate),
                     CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(attackHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnHeroUnlocked), CORVANE_METHOD(OnHeroAttack),
                     CORVANE_METHOD(OnAttackHit))
