/*
 * Runs an enemy body through one life between two stays in its pool: Spawn takes an instance,
 * Setup binds it to its look, and Release hands it back. Encounter code reaches these steps
 * through a table of functions filled at program start. Idle, hit and wound logic meet in the
 * state table: SetWoundLevel renames the clips in it, and PlayState looks an entry up and plays it
 * on the bone animation or, failing that, on the animator. The table stays with the view when the
 * body is reused, so Setup has to bring its names back to the first level.
 */
#include "Game/Views/Creatures/Common/EnemyView.h"

#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/EnemyBodyCalls.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/Decorations/DecorationSets.h"
#include "Game/Views/Creatures/Common/ScenePools.h"
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Screens/Decorations/DecorationSet.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>
#include <string>

using KestrumEngine::Object;

namespace
{
// Encounter parts hold their bodies as behaviours and ask them through these from the program's
// start (the layers are linked whole).
EnemyView* AsView(EnemyBodyCalls::Body* body)
{
    // The cast checks nothing at run time, so a body passed through the table must be an
    // EnemyView, as those handed out by Spawn are.
    return static_cast<EnemyView*>(body);
}

// The entries are matched by position, so their order must follow the members of the call table.
// The comma expression makes the assignment run as part of initializing this constant.
[[maybe_unused]] const bool s_EnemyBodyCallsInstalled =
    (EnemyBodyCalls::calls = {
         [](EnemyVisual* look, KestrumEngine::Transform* parent, corvane::String* decorationKey, float x, float y,
            float z) -> EnemyBodyCalls::Body* { return EnemyView::Spawn(look, parent, decorationKey, x, y, z); },
         [](EnemyBodyCalls::Body* body, bool variation) {
             AsView(body)->PlayState(variation ? EnemyView::kIdleVariation : EnemyView::kIdle, false);
         },
         [](EnemyBodyCalls::Body* body) { AsView(body)->ApplyFixedLook(); },
         [](EnemyBodyCalls::Body* body, double damage, double health, double baseHealth) {
             AsView(body)->OnDamaged(damage, health, baseHealth);
         },
         [](EnemyBodyCalls::Body* body, float fraction) { AsView(body)->HitReaction(fraction); },
         [](EnemyBodyCalls::Body* body, System::Action* onEnd) { AsView(body)->PlayDeath(onEnd); },
         [](EnemyBodyCalls::Body* body, corvane::String* name) { AsView(body)->PlayAnimatorState(name); },
         [](EnemyBodyCalls::Body* body) { AsView(body)->Release(); },
     },
     true);

// The size for looks that do not override the scale. A missing configuration or missing enemy
// settings is stopped by Required instead of yielding a default.
float GameEnemyScale()
{
    return corvane::Required(corvane::Required(GameConfig::get_Instance()).enemySettings).enemyScale;
}
}

void EnemyViewEvent::Invoke(EnemyView* view)
{
    void* arguments[] = {view};
    MulticastDelegate::Invoke(arguments);
}

// The clip name is stored twice: the base name stays as given, so that SetWoundLevel can build the
// current name afresh and suffixes do not pile up.
EnemyAnimState* EnemyAnimState::New(corvane::String* clip, corvane::String* animatorState, float crossFade)
{
    auto* state = static_cast<EnemyAnimState*>(corvane::NewObject(corvane::ClassOf<EnemyAnimState>()));
    state->clipName = clip;
    state->baseClipName = clip;
    state->animatorStateName = animatorState;
    state->crossFade = crossFade;
    return state;
}

void EnemyView::InitializeClass()
{
    IntComparer = SharedComparers::get_IntComparer();
}

EnemyView* EnemyView::Spawn(EnemyVisual* look, KestrumEngine::Transform* parent, corvane::String* decorationKey,
                            float x, float y, float z)
{
    KestrumEngine::GameObject& prefab = corvane::Required(corvane::Required(look).prefab);
    PrefabPool* pool = ScenePools::PoolOf(&prefab);
    if (pool == nullptr)
        return nullptr;
    auto* body = KestrumEngine::StrictCast<KestrumEngine::GameObject>(pool->Take());
    KestrumEngine::Transform* place = body->get_transform();
    place->SetParent(parent);
    // The prefab's scale is the base, not the body's: a reused body still carries the scale of its
    // last use, and multiplying that would compound. A prefab at 1.5 with a look scale of 0.8
    // gives 1.2.
    const float scale = look->overrideScale ? look->scale : GameEnemyScale();
    place->set_localScale(prefab.get_transform()->get_localScale() * scale);
    place->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
    place->set_localRotation(KestrumEngine::Quaternion::get_identity());
    // The prefab need not carry the component; a body without one gets it here.
    EnemyView* view = body->GetComponent<EnemyView>();
    if (!Object::op_Implicit(view))
        view = body->AddComponent<EnemyView>();
    // Release finds the pool again by this name.
    view->poolKey = pool->poolName;
    view->Setup(look, decorationKey);
    if (Object::op_Implicit(parent))
    {
        place->SetParent(parent);
        body->set_layer(parent->get_gameObject()->get_layer());
    }
    // Set last, so that neither the parenting nor the setup above can shift the requested point.
    place->set_localPosition(KestrumEngine::Vector3{x, y, z});
    return view;
}

void EnemyView::Setup(EnemyVisual* look, corvane::String* decorationKey)
{
    visual = look;
    // A reused body may come back wounded. UpdateWoundLevel acts on rises alone, so a stale level
    // would hide the first wounds of the new life.
    woundLevel = 1;
    boneAnimation = get_gameObject()->GetComponent<BoneAnimationPlayer>();
    // The animator is looked up just for bodies without a bone animation, and one already assigned
    // is kept.
    if (!Object::op_Implicit(boneAnimation) && !Object::op_Implicit(animator))
        animator = get_gameObject()->GetComponent<KestrumEngine::Animator>();
    decoration = get_gameObject()->GetComponent<DecorationSet>();
    ArmIdleTimer();
    reactionCooldown = 0;
    if (Object::op_Implicit(decoration))
        SetUpDecoration(decorationKey);
    // Needs the look and the bone animation set above: the first decides the wound levels, the
    // second whether a variation clip exists.
    BuildStates();
    // The listener added here is taken off again by DropBoneTrigger on release; otherwise a reused
    // body would hear its triggers twice.
    if (Object::op_Implicit(boneAnimation))
    {
        boneAnimation->AddUserTriggerListener(TriggerHandler());
        boneAnimation->set_playAutomatically(false);
    }
    else if (Object::op_Implicit(animator))
        animator->Rebind();
}

void EnemyView::SetUpDecoration(corvane::String* decorationKey)
{
    decoration->Prepare();
    decoration->SetPieceFlag(false);
    const float chance = DecorationChance();
    DecorationSetGroup* group = DecorationSets::FindGroup(decorationKey);
    // Below stage 30 the chance is -1, which a random value from 0 up cannot satisfy; a chance of
    // 0 could still tie with a value of 0.
    if (KestrumEngine::Random::get_value() <= chance && group != nullptr && DecorationSets::GetNames(group) != nullptr)
        decoration->PickRandom(DecorationSets::GetNames(group));
    else
        decoration->ResetLook();
    // Turns back on what ApplyFixedLook switches off, since a reused body may last have worn the
    // fixed set.
    decoration->SetProgressEnabled(true);
}

float EnemyView::DecorationChance()
{
    const int32_t highest = corvane::Required(Game::get_Progress()).get_StageProgress()->get_HighestStage();
    if (highest < 30)
        return -1.0f;
    // The ramp starts counting at stage 5 though the chance applies from 30: stage 30 gives 25/35,
    // about 0.71, and so a chance near 0.41; stage 40 gives 1 and so 0.5.
    const float rise = KestrumEngine::Mathf::Clamp(static_cast<float>(highest - 5) / 35.0f, 0.0f, 1.0f);
    return KestrumEngine::Mathf::Clamp(0.2f + 0.3f * rise, 0.2f, 0.5f);
}

UserTriggerHandler* EnemyView::TriggerHandler()
{
    // A new delegate is made for adding and again for removing, so removal has to match by target
    // and method, not by pointer. The method is found by its name and its one parameter; renaming
    // it means changing the string as well.
    return static_cast<UserTriggerHandler*>(System::MulticastDelegate::New(
        corvane::ClassOf<UserTriggerHandler>(), this, *corvane::ClassOf<EnemyView>().FindMethod("OnBoneTrigger", 1)));
}

void EnemyView::ArmIdleTimer()
{
    // A random value of 0.5 gives 5 + 0.5 * 15 = 12.5 seconds.
    idleTimer = idleMin + KestrumEngine::Random::get_value() * (idleMax - idleMin);
}

void EnemyView::BuildStates()
{
    // Built once per view. On reuse the entries stay, including the choice of variation clip made
    // the first time.
    if (states == nullptr)
    {
        // The class initializer supplies IntComparer, so it must have run before the table is
        // created with it.
        corvane::EnsureClassInitialized(corvane::ClassOf<EnemyView>());
        states = StateTable::New(IntComparer);
        corvane::String* idle = corvane::String::New(kIdleClip);
        corvane::String* variation = corvane::String::New(kVariationClip);
        const bool ownVariation = corvane::Required(visual).variationMode == 0 && Object::op_Implicit(boneAnimation) &&
                                  boneAnimation->HasClip(variation);
        states->set_Item(kIdle, EnemyAnimState::New(idle, idle, kIdleCrossFade));
        // Without a variation clip the entry falls back to the idle clip, so the state can still
        // be played. Its animator state is idle in both cases, so an unforced request leaves an
        // animator already in idle alone.
        states->set_Item(kIdleVariation, EnemyAnimState::New(ownVariation ? variation : idle, idle, kIdleCrossFade));
        corvane::String* hit = corvane::String::New(kHitClip);
        states->set_Item(kHitReaction, EnemyAnimState::New(hit, hit, 0.0f));
    }
    // For looks with two or more wound levels this puts the level 1 suffix on the clip names, also
    // replacing a higher one left from an earlier life.
    SetWoundLevel(1);
}

// Lets a state be asked for before Setup has built the table; the look must be set by then,
// because building reads it.
EnemyAnimState* EnemyView::StateEntry(int32_t state)
{
    if (states == nullptr)
        BuildStates();
    return states->get_Item(state);
}

void EnemyView::SetWoundLevel(int32_t level)
{
    if (states == nullptr || visual->woundLevels < 2)
        return;
    level = level < 1 ? 1 : (level > visual->woundLevels ? visual->woundLevels : level);
    // Level 2 turns idle into idle_wound2, and level 1 has a suffix too, so a look with wound
    // levels needs clips named for each of them. A clip already running is not touched: the new
    // names count from the next PlayState or IsInState.
    corvane::String* suffix = corvane::String::New((kWoundSeparator + std::to_string(level)).c_str());
    for (int32_t id : {kIdle, kHitReaction, kIdleVariation})
    {
        EnemyAnimState* entry = states->get_Item(id);
        entry->clipName = corvane::String::Concat(entry->baseClipName, suffix);
    }
    woundLevel = level;
}

void EnemyView::UpdateWoundLevel(float healthFraction)
{
    if (visual->woundLevels < 2 || states == nullptr)
        return;
    const int32_t levels = visual->woundLevels;
    // With 3 levels, full health gives 1, a fraction of 0.6 gives floor(2.2) = 2 and 0.3 gives
    // floor(3.1) = 3. At 0 the formula reaches 4, which the clamp brings back to 3.
    int32_t target = static_cast<int32_t>(std::floor((1.0f - healthFraction) * static_cast<float>(levels) + 1.0f));
    target = target < 1 ? 1 : (target > levels ? levels : target);
    // Healing or a further hit within the same level stops here, so the effect appears once per
    // rise, even when one hit skips a level.
    if (target <= woundLevel)
        return;
    SetWoundLevel(target);
    if (Object::op_Implicit(visual->woundEffect))
        ScenePools::SpawnAt(visual->woundEffect, get_transform()->get_position());
}

void EnemyView::ShowDecorationProgress(float healthFraction)
{
    if (Object::op_Implicit(decoration))
        decoration->ShowProgress(healthFraction);
}

void EnemyView::ApplyFixedLook()
{
    if (!Object::op_Implicit(decoration))
        return;
    decoration->SelectByName(corvane::String::New(kFixedSetName));
    decoration->SetProgressEnabled(false);
}

void EnemyView::PlayDeath(System::Action* onEnd)
{
    // Without a selected set the action runs inside this call, so a caller must be ready for it
    // before calling. A null action is accepted on that path.
    if (Object::op_Implicit(decoration) && decoration->HasSelection())
        decoration->PlayBreakApart(onEnd);
    else if (onEnd != nullptr)
        onEnd->Invoke();
}

void EnemyView::Release()
{
    if (Object::op_Implicit(decoration))
        decoration->ResetLook();
    decoration = nullptr;
    // Must come while the bone animation is still known, as the listener is removed from it.
    DropBoneTrigger();
    // Comes last, because from here on the pool may give the body to someone else.
    corvane::Required(PrefabPool::Find(poolKey)).Release(get_gameObject());
}

void EnemyView::PlayState(int32_t state, bool force)
{
    EnemyAnimState* entry = StateEntry(state);
    // The force flag matters to the animator alone: unforced, a state it is already in runs on. A
    // bone clip is started anew either way.
    if (Object::op_Implicit(boneAnimation))
    {
        // Stopping a running clip first lets a repeated request, such as a second hit, begin it
        // again.
        if (boneAnimation->IsPlaying(entry->clipName))
            boneAnimation->Stop(entry->clipName);
        if (entry->crossFade > 0.0f)
            boneAnimation->CrossFade(entry->clipName, entry->crossFade);
        else
            boneAnimation->Play(entry->clipName);
    }
    else if (Object::op_Implicit(animator) && (force || !AnimatorIsIn(entry->animatorStateName)))
        animator->Play(entry->animatorStateName, 0, 0.0f);
}

bool EnemyView::IsInState(int32_t state)
{
    // For a bone animation the name compared includes the wound suffix. When the variation fell
    // back to the idle clip, both states count as playing together.
    EnemyAnimState* entry = StateEntry(state);
    if (Object::op_Implicit(boneAnimation))
        return boneAnimation->IsPlaying(entry->clipName);
    return Object::op_Implicit(animator) && AnimatorIsIn(entry->animatorStateName);
}

// Bypasses the state table and addresses the animator by name, so a body without an animator
// ignores the call.
void EnemyView::PlayAnimatorState(corvane::String* name)
{
    if (Object::op_Implicit(animator) && !AnimatorIsIn(name))
        animator->Play(name);
}

// Callers check the animator first; this dereferences it directly.
bool EnemyView::AnimatorIsIn(corvane::String* name)
{
    return animator->GetCurrentAnimatorStateInfo(0).MatchesName(name);
}

void EnemyView::PlayRandomIdle()
{
    // One time in four the variation is chosen, otherwise plain idle.
    PlayState(KestrumEngine::Random::get_value() < 0.25f ? kIdleVariation : kIdle, false);
}

void EnemyView::Update()
{
    // Suspension also freezes the countdown, which goes on from the same value afterwards.
    if (!idleSuspended)
    {
        // Once run down, the timer stays there until the body is in idle, so a variation does not
        // cut off a hit reaction but follows at the first idle frame.
        if (idleTimer > 0.0f)
            idleTimer -= KestrumEngine::Time::get_deltaTime();
        else if (IsInState(kIdle))
        {
            PlayState(kIdleVariation, false);
            ArmIdleTimer();
        }
    }
    // Counts frames, not seconds, and runs on while idling is suspended.
    if (reactionCooldown > 0)
        --reactionCooldown;
}

void EnemyView::OnDamaged(double damage, double health, double baseHealth)
{
    if (damage < minHitDamage)
        return;
    // Both fractions divide by the base health, which must therefore be above 0. A hit of 20 that
    // leaves 60 of 100 gives 0.6 for wounds and decoration and 0.2 for the reaction.
    const auto fraction = static_cast<float>(health / baseHealth);
    // Wounds come before the reaction, so that the reaction plays the hit clip of the new level.
    UpdateWoundLevel(fraction);
    ShowDecorationProgress(fraction);
    HitReaction(static_cast<float>(damage / baseHealth));
}

void EnemyView::HitReaction(float fraction)
{
    if (fraction < hitReactionThreshold || reactionCooldown >= 1)
        return;
    PlayState(kHitReaction, true);
    // Two Updates must pass before the next reaction: the first leaves 1, which still blocks, and
    // the second leaves 0.
    reactionCooldown = 2;
    if (HitReacted != nullptr)
        HitReacted->Invoke(this);
}

// Clips end on one of two tags of their own user triggers and go back to idle.
void EnemyView::OnBoneTrigger(UserTriggerEvent* trigger)
{
    // A null tag cannot serve as a dictionary key, so it is turned away before the lookup.
    if (trigger->tag == nullptr)
        return;
    // The table is static, built at the first tagged trigger and shared by all views. Both end
    // tags map to 0, the value tested below; an unknown tag fails the lookup and leaves the clip
    // running.
    if (triggerTags == nullptr)
    {
        triggerTags = TagTable::New();
        triggerTags->set_Item(corvane::String::New(kEndTagA), 0);
        triggerTags->set_Item(corvane::String::New(kEndTagB), 0);
    }
    int32_t value = -1;
    if (triggerTags->TryGetValue(trigger->tag, &value) && value == 0)
        PlayRandomIdle();
}

void EnemyView::DropBoneTrigger()
{
    // Does nothing on a body without a bone animation, so a second call is harmless.
    if (Object::op_Implicit(boneAnimation))
        boneAnimation->RemoveUserTriggerListener(TriggerHandler());
    boneAnimation = nullptr;
}

// TriggerHandler looks OnBoneTrigger up among the methods registered here, so its entry must stay.
// WithInitializer ties InitializeClass to the class, which BuildStates relies on for the comparer.
CORVANE_DEFINE_CLASS(EnemyViewEvent, GameAssembly, "", "EnemyViewEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(EnemyView*)>("Invoke"))
CORVANE_DEFINE_CLASS(EnemyAnimState, GameAssembly, "", "EnemyAnimState", corvane::kClassPublic,
                     CORVANE_FIELD(clipName, corvane::kFieldPublic), CORVANE_FIELD(baseClipName, corvane::kFieldPublic),
                     CORVANE_FIELD(animatorStateName, corvane::kFieldPublic),
                     CORVANE_FIELD(crossFade, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    EnemyView, GameAssembly, "", "EnemyView", corvane::kClassPublic, CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(idleSuspended, corvane::kFieldPublic), CORVANE_FIELD(states, corvane::kFieldPrivate),
    CORVANE_FIELD(poolKey, corvane::kFieldPrivate), CORVANE_FIELD(woundLevel, corvane::kFieldPrivate),
    CORVANE_FIELD(boneAnimation, corvane::kFieldPrivate), CORVANE_FIELD(decoration, corvane::kFieldPrivate),
    CORVANE_FIELD(idleTimer, corvane::kFieldPrivate), CORVANE_FIELD(reactionCooldown, corvane::kFieldPrivate),
    CORVANE_FIELD(visual, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(IntComparer, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(HitReacted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(triggerTags, corvane::kFieldPrivate),
    corvane::WithInitializer(&EnemyView::InitializeClass), CORVANE_METHOD(Spawn), CORVANE_METHOD(Setup),
    CORVANE_METHOD(DecorationChance), CORVANE_METHOD(ShowDecorationProgress), CORVANE_METHOD(ApplyFixedLook),
    CORVANE_METHOD(PlayDeath), CORVANE_METHOD(Release), CORVANE_METHOD(PlayState), CORVANE_METHOD(IsInState),
    CORVANE_METHOD(PlayRandomIdle), CORVANE_METHOD(PlayAnimatorState), CORVANE_METHOD(OnDamaged),
    CORVANE_METHOD(HitReaction), CORVANE_METHOD(SetWoundLevel), CORVANE_METHOD(UpdateWoundLevel),
    CORVANE_METHOD(Update), CORVANE_METHOD(OnBoneTrigger), CORVANE_METHOD(DropBoneTrigger))
