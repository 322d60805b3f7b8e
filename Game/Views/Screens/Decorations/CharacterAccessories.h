#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AccessorySet;
class BoneAnimationPlayer;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Transform;
}

// A bone's local pose, kept so a bone sent flying can be put back where it hung.
class BonePose : public corvane::Object
{
    CORVANE_CLASS(BonePose, corvane::Object)

public:
    static BonePose* New(KestrumEngine::Transform* bone);

    KestrumEngine::Vector3 localPosition{};
    KestrumEngine::Quaternion localRotation{};
};

// The accessories a bone character wears: named sets of its bones, at most one set shown, every
// other accessory bone transparent. As the character is beaten down the shown accessories fly off
// one by one, last of the set first, in a spinning arc, and end hidden.
class CharacterAccessories : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CharacterAccessories, KestrumEngine::CorvaneBehaviour)

public:
    using NameList = System::Collections::Generic::List<corvane::String*>;
    using SetArray = corvane::Array<AccessorySet*>;
    using PoseTable = System::Collections::Generic::Dictionary<corvane::String*, BonePose*>;

    void Awake();
    void Start();
    void OnDisable() { StopAllCoroutines(); }
    void OnDestroy() { StopAllCoroutines(); }

    void SetBoneHidden(corvane::String* bone, bool hidden);
    void HideAll();
    // A name no set has leaves every accessory hidden.
    void ShowSet(corvane::String* name);
    void ShowSetAt(int32_t index);
    // Indexes past the sets show none, so extra weighs the chance of wearing nothing.
    void ShowRandomSet(int32_t extra);
    // Every set in order, then one step wearing none, then round again.
    void ShowNextSet();
    void ShowRandomFrom(NameList* names);
    bool HasSet();
    void SetDropEnabled(bool flag) { dropEnabled = flag; }
    // fraction is the character's remaining share (1 untouched): nothing drops at half or above,
    // the whole set has dropped at 0.
    void Drop(float fraction);
    void FlyOff(corvane::String* bone);
    // Every bone of the character, not only its accessories.
    void SetAllBonesHidden(bool hidden);
    // Hides every bone not already flying, waits one fly-off's time, then calls back.
    void HideAllThen(System::Action* callback);
    void RestoreBones();
    static void SpawnPoof(KestrumEngine::Vector3 position);

    BoneAnimationPlayer* bones = nullptr;
    SetArray* sets = nullptr;
    float flyDuration = 1.5f;
    float fallDepth = -2.5f;
    float spinMin = 270.0f;
    float spinMax = 360.0f;
    float arcHeight = 5.0f;
    float spread = 2.0f;
    bool playOnStart = false;
    corvane::String* defaultSet = nullptr;
    int32_t cycleIndex = 0;
    NameList* setNames = nullptr;
    NameList* allBones = nullptr;
    int32_t currentSet = -1;
    int32_t currentCount = 0;
    int32_t droppedCount = 0;
    bool dropEnabled = false;
    NameList* inFlight = nullptr;
    PoseTable* savedPoses = nullptr;

    static inline const KestrumEngine::Color HiddenColor{1.0f, 1.0f, 1.0f, 0.0f};

private:
    void BuildNameCaches();
    int32_t SetCount();
    NameList* AnimationBoneNames();
    corvane::Enumerator BoneFlyOff(corvane::String* bone, float duration);
    corvane::Enumerator HideAllThenRoutine(System::Action* callback);
};
