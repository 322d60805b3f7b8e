#pragma once

#include "Runtime/Animation/AnimationBinding.h"

struct ModuleCallbacks;

namespace halvorn
{
struct Skeleton;
}

// The animation module's interface object: custom bindings registered through it go to the
// binding registry; skinned meshes map their bones onto an animator's skeleton through it.
class HalvornAnimation final : public IAnimation
{
public:
    bool GetSkeletonBoneIndices(Animator& animator, const uint32_t* boneIDs, int32_t count,
                                int16_t* outIndices) override;
    void RegisterAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override;
    JobFence* GetAnimatorFence(Animator& animator) override;
    JobFunc* GetSkinMatricesJob() override;
};

// Writes the node index of each identifier (the first node with that ID) until one is missing,
// which gets -1; the rest are left as they are. True when all were found.
bool FindSkeletonNodeIndices(const halvorn::Skeleton& skeleton, const uint32_t* boneIDs, int32_t count,
                             int16_t* outIndices);

// One entry in each of the module record's three lists.
void RegisterAnimationModule(ModuleCallbacks& callbacks);
// Creates the module object and registers the bindings of the behaviours, renderers, sprites, lights
// and skinned meshes (which sit below the module); the clean-up frees them and the object.
void InitializeAnimationModule();
void CleanupAnimationModule();
// The module object, null outside its life.
IAnimation* GetHalvornAnimation();
