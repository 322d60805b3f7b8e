#pragma once

#include "Runtime/Animation/AnimationBinding.h"

struct ModuleCallbacks;

// The animation module's interface object: custom bindings registered through it go to the
// binding registry.
class HalvornAnimation final : public IAnimation
{
public:
    void RegisterAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override;
};

// One entry in each of the module record's three lists.
void RegisterAnimationModule(ModuleCallbacks& callbacks);
// Creates the module object (and registers the behaviours' binding); the clean-up frees it.
void InitializeAnimationModule();
void CleanupAnimationModule();
// The module object, null outside its life.
IAnimation* GetHalvornAnimation();
