#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

class AnimationClip;
class CorvaneBehaviour;
struct AnimationClipOverride;
struct ClipSetBindings;
struct MessageIdentifier;
struct StateMachineBehaviourVectorDescription;
namespace halvorn
{
struct ControllerConstant;
}

typedef dynamic_array<PPtr<AnimationClip>> AnimationClipList;

// What an animator plays: compiled state machines over a list of clips. Animators and override
// controllers link themselves into the user list; the dependency list is linked with the user list
// of every clip the controller plays, so that a changed or deleted clip reaches the controller and
// from there every animator that plays it.
class RuntimeAnimatorController : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 93;
    static constexpr char kClassName[] = "RuntimeAnimatorController";

    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;
    int32_t GetDynamicClassID() const override;

    // The users hear "OnDidModifyAnimatorController" (and drop what they built from the controller)
    // before the dependency links and the user links go.
    void CleanupBeforeDelete() override;

    // Null when the controller has no constant (nothing read, or the stored one was refused).
    virtual const halvorn::ControllerConstant* GetControllerConstant() = 0;
    // The clip set bound for the constant and the clips; null without a constant.
    virtual ClipSetBindings* GetAnimationSetBindings() = 0;
    // The clips, indexed as the constant's motions are.
    virtual const AnimationClipList& GetAnimationClips() = 0;
    // The name a hash of the controller stands for; empty when it holds none.
    virtual CoreString StringFromID(uint32_t id) const = 0;
    virtual const dynamic_array<PPtr<CorvaneBehaviour>>& GetBehaviours() const = 0;
    // Which states the behaviours are attached to.
    virtual const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const = 0;
    // The override table of an override controller; null for the others.
    virtual const dynamic_array<AnimationClipOverride>* GetOverrideClips() const;
    // The clips whose changes concern the controller, as a new list.
    virtual AnimationClipList GetAnimationClipsCopy() const = 0;

    // Unlinks the dependency list from every clip, then links it with each clip of
    // GetAnimationClipsCopy that resolves (a clip listed twice is linked twice).
    void RebuildClipDependencies();
    // Delivers the message (no parameter) to every user.
    void SendMessageToUsers(const MessageIdentifier& message);

    UserList& GetUserList() { return m_UserList; }
    UserList& GetDependencyList() { return m_DependencyList; }

private:
    UserList m_UserList;
    UserList m_DependencyList;
};

template<>
inline constexpr bool kIsAbstractClass<RuntimeAnimatorController> = true;
