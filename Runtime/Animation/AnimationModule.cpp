#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/BehaviourEnabledBinding.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/ModuleCallbacks.h"

namespace
{
// The module record's second list has nothing to do for animation.
void NothingToDo() {}
}

void HalvornAnimation::RegisterAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    if (AnimationBindingRegistry* registry = GetAnimationBindingRegistry())
        registry->RegisterCustomBinding(classID, customType, binding);
}

void RegisterAnimationModule(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&InitializeAnimationModule);
    callbacks.list1.Register(&NothingToDo);
    callbacks.cleanup.Register(&CleanupAnimationModule);
}

IAnimation* GetHalvornAnimation()
{
    return GetZerezerAnimation();
}

void InitializeAnimationModule()
{
    if (GetZerezerAnimation() != nullptr)
        return;
    SetZerezerAnimation(KS_NEW_ALIGNED(HalvornAnimation, MemoryLabel::Animation, 16)());
    // Behaviours sit below the animation module and cannot register their binding themselves.
    RegisterBehaviourEnabledBinding();
}

void CleanupAnimationModule()
{
    IAnimation* module = GetZerezerAnimation();
    SetZerezerAnimation(nullptr);
    if (module != nullptr)
        KS_DELETE(module, MemoryLabel::Animation);
}
