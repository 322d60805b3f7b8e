#include "BoneAnimation2D/UserTriggerEvent.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "Platform/Corvane/String.h"

UserTriggerEvent* UserTriggerEvent::New()
{
    auto* made = static_cast<UserTriggerEvent*>(corvane::NewObject(corvane::ClassOf<UserTriggerEvent>()));
    made->clipName = corvane::String::New("");
    return made;
}

void UserTriggerHandler::Invoke(UserTriggerEvent* trigger)
{
    void* arguments[] = {trigger};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(UserTriggerEvent, BoneAnimation2DAssembly, "", "UserTriggerEvent", corvane::kClassPublic,
                     CORVANE_FIELD(player, corvane::kFieldPublic), CORVANE_FIELD(clipName, corvane::kFieldPublic),
                     CORVANE_FIELD(clipIndex, corvane::kFieldPublic), CORVANE_FIELD(tag, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(UserTriggerHandler, BoneAnimation2DAssembly, "", "UserTriggerHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(UserTriggerEvent*)>("Invoke"))
