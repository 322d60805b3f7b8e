/*
 * Dresses a bone character by tinting bones: white shows an accessory, zero alpha hides it. The
 * Show methods end in ShowSetAt or HideAll, which set the current set and its counts; Drop reads
 * those counts to decide which bones FlyOff sends away. Each flight saves the bone's pose first,
 * and RestoreBones uses it to put the bone back. Awake must run before any flight, since it
 * creates the tables the flights write to.
 */
#include "Game/Views/Screens/Decorations/CharacterAccessories.h"

#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Screens/Decorations/AccessorySet.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>
#include <cmath>

using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;
using EngineObject = KestrumEngine::Object;

// Reads the bone without a check, so the caller must pass a live transform, as BoneFlyOff does.
// The pose is local, so it stays valid when the character itself moves.
BonePose* BonePose::New(Transform* bone)
{
    auto* pose = static_cast<BonePose*>(corvane::NewObject(corvane::ClassOf<BonePose>()));
    pose->localPosition = bone->get_localPosition();
    pose->localRotation = bone->get_localRotation();
    return pose;
}

// Dropping is enabled from here on, although the field starts out false.
void CharacterAccessories::Awake()
{
    currentSet = -1;
    currentCount = 0;
    droppedCount = 0;
    dropEnabled = true;
    inFlight = NameList::New();
    savedPoses = PoseTable::New();
}

void CharacterAccessories::Start()
{
    cycleIndex = 0;
    // The set shown at start must reach the rig even when the animation's own start comes later.
    if (EngineObject::op_Implicit(bones) && bones->ownTransform == nullptr && bones->bones != nullptr)
        bones->SetUp();
    // Without playOnStart no bone is tinted here, so the rig keeps its own colours until the first
    // Show or Hide call.
    if (playOnStart)
        ShowSet(defaultSet);
}

int32_t CharacterAccessories::SetCount()
{
    return sets != nullptr ? sets->get_Length() : 0;
}

// Gathers the names of all sets and the union of their bones, skipping empty and repeated names:
// sets of hat and scarf, and hat and glasses, give hat, scarf, glasses. The lists are built once,
// so sets should be filled before the first Show or Hide call.
void CharacterAccessories::BuildNameCaches()
{
    setNames = NameList::New();
    allBones = NameList::New();
    for (int32_t i = 0; i < SetCount(); ++i)
    {
        AccessorySet* set = (*sets)[i];
        if (set == nullptr)
            continue;
        if (set->Name != nullptr && !setNames->Contains(set->Name))
            setNames->Add(set->Name);
        if (set->Bones == nullptr)
            continue;
        for (corvane::String* bone : *set->Bones)
            if (!corvane::String::IsNullOrEmpty(bone) && !allBones->Contains(bone))
                allBones->Add(bone);
    }
}

// Only the tint changes. A hidden bone stays in the rig and can still be moved.
void CharacterAccessories::SetBoneHidden(corvane::String* bone, bool hidden)
{
    if (EngineObject::op_Implicit(bones))
        bones->SetBoneColor(bone, hidden ? HiddenColor : KestrumEngine::Color::get_white(), 1.0f);
}

// Covers the bones of all sets and not just the current one. Clearing the counts also makes Drop
// do nothing until a set is shown; flights already under way carry on.
void CharacterAccessories::HideAll()
{
    if (setNames == nullptr || allBones == nullptr)
        BuildNameCaches();
    for (corvane::String* bone : *allBones)
        SetBoneHidden(bone, true);
    currentSet = -1;
    currentCount = 0;
    droppedCount = 0;
}

// When several sets share a name, the first one wins.
void CharacterAccessories::ShowSet(corvane::String* name)
{
    HideAll();
    for (int32_t i = 0; i < SetCount(); ++i)
        if ((*sets)[i] != nullptr && corvane::String::op_Equality((*sets)[i]->Name, name))
        {
            ShowSetAt(i);
            return;
        }
}

// Hides everything first because sets may share bones, then shows those of the chosen set. A bad
// index or a null entry leaves nothing worn. Positions are not touched: bones that flew off need
// RestoreBones.
void CharacterAccessories::ShowSetAt(int32_t index)
{
    HideAll();
    if (index < 0 || index >= SetCount() || (*sets)[index] == nullptr)
        return;
    AccessorySet* set = (*sets)[index];
    if (set->Bones != nullptr)
        for (corvane::String* bone : *set->Bones)
            SetBoneHidden(bone, false);
    currentSet = index;
    currentCount = set->Bones != nullptr ? set->Bones->get_Length() : 0;
    droppedCount = 0;
}

// With three sets and extra 1 the draw is from 0 to 3, and 3 shows none, a chance of one in four.
void CharacterAccessories::ShowRandomSet(int32_t extra)
{
    ShowSetAt(KestrumEngine::Random::Range(0, SetCount() + extra));
}

void CharacterAccessories::ShowNextSet()
{
    const int32_t shown = cycleIndex;
    ShowSetAt(shown);
    // With two sets the index runs 0, 1, 2, 0, where 2 is the step that wears none.
    cycleIndex = shown >= SetCount() ? 0 : shown + 1;
}

void CharacterAccessories::ShowRandomFrom(NameList* names)
{
    if (setNames == nullptr)
        BuildNameCaches();
    // Names no set has are dropped before the draw, so they cannot use up a chance. A name listed
    // twice is kept twice and is twice as likely. A null list acts like an empty one and hides
    // everything.
    NameList* known = NameList::New();
    if (names != nullptr)
        for (corvane::String* name : *names)
            if (setNames->Contains(name))
                known->Add(name);
    if (known->get_Count() == 0)
    {
        HideAll();
        return;
    }
    ShowSet(known->get_Item(KestrumEngine::Random::Range(0, known->get_Count())));
}

// Stays true after all the bones have dropped, because Drop leaves currentSet alone.
bool CharacterAccessories::HasSet()
{
    return currentSet >= 0 && currentSet < SetCount();
}

void CharacterAccessories::Drop(float fraction)
{
    if (currentSet < 0 || currentCount <= 0 || droppedCount >= currentCount || !dropEnabled || !HasSet())
        return;
    // t is 0 at a fraction of one half or more and 1 at zero. For four bones at 0.25, t is 0.5 and
    // floor(0.5 * 5) gives 2 dropped. The extra 1 makes the last bone go before zero, near 0.1; at
    // zero the result 5 is clamped to 4.
    const float t = std::clamp(1.0f - std::clamp(2.0f * fraction, 0.0f, 1.0f), 0.0f, 1.0f);
    const int32_t end =
        std::clamp(static_cast<int32_t>(std::floor(t * static_cast<float>(currentCount + 1))), 0, currentCount);
    // Bones cannot be null here: ShowSetAt gives a count above 0 only when the array exists.
    corvane::Array<corvane::String*>* list = (*sets)[currentSet]->Bones;
    // Counts from the end of the set: with four bones, one already dropped and end 3, indexes 2
    // and 1 fly off.
    for (int32_t i = droppedCount; i < end; ++i)
        FlyOff((*list)[currentCount - 1 - i]);
    // Keeps the larger value, so a fraction that rises again neither returns bones nor drops the
    // same one twice.
    droppedCount = std::max(droppedCount, end);
}

void CharacterAccessories::FlyOff(corvane::String* bone)
{
    StartCoroutine(BoneFlyOff(bone, flyDuration));
}

corvane::Enumerator CharacterAccessories::BoneFlyOff(corvane::String* bone, float duration)
{
    Transform* transform = EngineObject::op_Implicit(bones) ? bones->GetBoneTransform(bone) : nullptr;
    if (!EngineObject::op_Implicit(transform))
        co_return;
    // Marks the bone so HideAllThen leaves it visible until it lands.
    if (!inFlight->Contains(bone))
        inFlight->Add(bone);
    // Saved on the first flight only. A later flight may start from a displaced bone, and saving
    // again would lose the place where it belongs.
    if (!savedPoses->ContainsKey(bone))
        savedPoses->Add(bone, BonePose::New(transform));
    const Vector3 start = transform->get_position();
    // With spread 2 the sideways shift lies between -2 and 2. The landing height is measured from
    // the character and not from the bone, so high and low bones fall to the same level.
    const float dx = 2.0f * spread * (KestrumEngine::Random::get_value() - 0.5f);
    const Vector3 target{start.x + dx, get_transform()->get_position().y + fallDepth, start.z};
    float spin = spinMin + KestrumEngine::Random::get_value() * (spinMax - spinMin);
    // Spinning toward the side it flies to: clockwise (negative about z) to the right.
    if (dx >= 0.0f)
        spin = -spin;
    const float height = arcHeight * (0.5f * KestrumEngine::Random::get_value() + 0.5f);
    const Quaternion startRotation = transform->get_rotation();
    SpawnPoof(start);
    for (float elapsed = 0.0f; elapsed <= duration;)
    {
        // Checked on each step because the bone can be destroyed between frames.
        if (!EngineObject::op_Implicit(transform))
            co_return;
        // A zero duration puts the bone at its target on the first pass instead of dividing by
        // zero.
        const float p = duration > 0.0f ? elapsed / duration : 1.0f;
        Vector3 position = Vector3::Lerp(start, target, p);
        // The bump is zero at both ends and peaks at half of height when p is 0.5: a height of 5
        // lifts the path 2.5 above the straight line.
        position.y += height * 2.0f * p * (1.0f - p);
        transform->set_position(position);
        transform->set_rotation(startRotation * Quaternion::Euler(0.0f, 0.0f, spin * p));
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
        // Limits a zero duration to one pass, even if the frame's delta time is 0 and elapsed does
        // not grow.
        if (duration <= 0.0f)
            break;
    }
    // The bone is hidden where it landed; its transform stays there until RestoreBones.
    SetBoneHidden(bone, true);
    inFlight->Remove(bone);
}

// Read afresh from the rig on each call, unlike the cached accessory names, and empty when there
// is no rig.
CharacterAccessories::NameList* CharacterAccessories::AnimationBoneNames()
{
    NameList* names = NameList::New();
    if (EngineObject::op_Implicit(bones) && bones->bones != nullptr)
        for (BoneNode* node : *bones->bones)
            if (node != nullptr)
                names->Add(node->name);
    return names;
}

// Leaves currentSet and the counts alone. Passing false also shows the accessory bones of all
// sets, until the next ShowSet or HideAll.
void CharacterAccessories::SetAllBonesHidden(bool hidden)
{
    for (corvane::String* bone : *AnimationBoneNames())
        SetBoneHidden(bone, hidden);
}

void CharacterAccessories::HideAllThen(System::Action* callback)
{
    StartCoroutine(HideAllThenRoutine(callback));
}

corvane::Enumerator CharacterAccessories::HideAllThenRoutine(System::Action* callback)
{
    // Bones in flight are skipped because they hide themselves on landing.
    for (corvane::String* bone : *AnimationBoneNames())
        if (!inFlight->Contains(bone))
            SetBoneHidden(bone, true);
    // Flights started just before this call last equally long, so they have about landed when the
    // wait ends. With a flyDuration of 0 the callback comes without a wait. If the component is
    // disabled meanwhile, the routine stops and the callback is not made.
    if (flyDuration > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(flyDuration);
    if (callback != nullptr)
        callback->Invoke();
}

// Puts back position and rotation but not the tint, so the caller has to show the bones. Bones
// that never flew have no saved pose and are left alone.
void CharacterAccessories::RestoreBones()
{
    if (!EngineObject::op_Implicit(bones))
        return;
    for (auto entry : *savedPoses)
    {
        Transform* transform = bones->GetBoneTransform(entry.key);
        if (!EngineObject::op_Implicit(transform))
            continue;
        transform->set_localPosition(entry.value->localPosition);
        transform->set_localRotation(entry.value->localRotation);
    }
}

// With no config or no effect set, the bone flies without a puff.
void CharacterAccessories::SpawnPoof(Vector3 position)
{
    GameConfig* config = GameConfig::get_Instance();
    if (config != nullptr && EngineObject::op_Implicit(config->accessoryFlyOffEffect))
        EngineObject::Instantiate(config->accessoryFlyOffEffect, position, Quaternion::get_identity());
}

CORVANE_DEFINE_CLASS(BonePose, GameAssembly, "", "BonePose", corvane::kClassPublic,
                     CORVANE_FIELD(localPosition, corvane::kFieldPublic),
                     CORVANE_FIELD(localRotation, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CharacterAccessories, GameAssembly, "", "CharacterAccessories", corvane::kClassPublic,
                     CORVANE_FIELD(bones, corvane::kFieldPublic), CORVANE_FIELD(sets, corvane::kFieldPublic),
                     CORVANE_FIELD(flyDuration, corvane::kFieldPublic), CORVANE_FIELD(fallDepth, corvane::kFieldPublic),
                     CORVANE_FIELD(spinMin, corvane::kFieldPublic), CORVANE_FIELD(spinMax, corvane::kFieldPublic),
                     CORVANE_FIELD(arcHeight, corvane::kFieldPublic), CORVANE_FIELD(spread, corvane::kFieldPublic),
                     CORVANE_FIELD(playOnStart, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultSet, corvane::kFieldPublic),
                     CORVANE_FIELD(cycleIndex, corvane::kFieldPrivate), CORVANE_FIELD(setNames, corvane::kFieldPrivate),
                     CORVANE_FIELD(allBones, corvane::kFieldPrivate), CORVANE_FIELD(currentSet, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(droppedCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(dropEnabled, corvane::kFieldPrivate),
                     CORVANE_FIELD(inFlight, corvane::kFieldPrivate), CORVANE_FIELD(savedPoses, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(SetBoneHidden), CORVANE_METHOD(HideAll), CORVANE_METHOD(ShowSet),
                     CORVANE_METHOD(ShowSetAt), CORVANE_METHOD(ShowRandomSet), CORVANE_METHOD(ShowNextSet),
                     CORVANE_METHOD(ShowRandomFrom), CORVANE_METHOD(HasSet), CORVANE_METHOD(SetDropEnabled),
                     CORVANE_METHOD(Drop), CORVANE_METHOD(FlyOff), CORVANE_METHOD(SetAllBonesHidden),
                     CORVANE_METHOD(HideAllThen), CORVANE_METHOD(RestoreBones), CORVANE_METHOD(SpawnPoof))
