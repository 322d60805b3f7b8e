#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

class AnimationClip;

// Something an animator controller can play: a clip, later a blend of clips. Controllers that play
// a motion link their dependency lists to its user list, so that "OnDidModifyMotion" and
// "OnDidDeleteMotion" reach them (the controller linked last first).
class Motion : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 207;
    static constexpr char kClassName[] = "Motion";

    Motion(MemoryLabel label, ObjectCreationMode mode);
    ~Motion() override;
    int32_t GetDynamicClassID() const override;

    // Unlinks every user at both ends: no controller refers to the motion through a link afterwards.
    void CleanupBeforeDelete() override;

    virtual float GetMuscleClipDuration() const = 0;
    virtual float GetMeanAngularSpeed() const = 0;
    virtual Vector3f GetMeanVelocity() const = 0;
    virtual float GetEffectiveSpeed() const = 0;
    virtual bool IsHumanoidMotion() const = 0;
    virtual bool IsLoopTime() const = 0;
    virtual bool GetLegacy() const = 0;
    // Links the motion's user list and the controller's dependency list to each other.
    virtual void LinkUser(UserList& dependencies);
    virtual dynamic_array<PPtr<AnimationClip>> CollectAnimationClips() const = 0;

    UserList& GetUserList() { return m_UserList; }

protected:
    // Sends the message (no parameter) to every user, the one linked last first.
    void SendToUsers(const MessageIdentifier& message);

private:
    UserList m_UserList;
};

template<>
inline constexpr bool kIsAbstractClass<Motion> = true;
