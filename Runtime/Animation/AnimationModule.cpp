/*
 * Connects the animation module to the rest of the engine. Initialisation installs the skin matrix
 * source and one interface object, then registers the property bindings of lower modules; clean-up
 * takes the source and the object out again. Through the interface object, skinned meshes map
 * their bones to skeleton nodes, fetch an animator's fence and get the job that computes skin
 * matrices.
 */
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorSkinMatrices.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/BehaviourEnabledBinding.h"
#include "Runtime/Animation/Bindings/LightPropertyBinding.h"
#include "Runtime/Animation/Bindings/RendererAnimationBinding.h"
#include "Runtime/Animation/Bindings/SkinnedMeshBlendShapeBinding.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"

namespace
{
// The module record's second list has nothing to do for animation.
void NothingToDo() {}
}

bool FindSkeletonNodeIndices(const halvorn::Skeleton& skeleton, const uint32_t* boneIDs, int32_t count,
                             int16_t* outIndices)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // Node indices start at 0, which leaves -1 free to mark a missing bone.
        int16_t found = -1;
        // A linear search that stops at the first match. With node IDs 7, 9, 7 the bones 9, 7 give
        // the indices 1, 0; the bones 9, 5, 7 give 1, -1 and leave the third entry unwritten.
        for (uint32_t node = 0; node < skeleton.m_Count; ++node)
        {
            if (skeleton.m_ID[node] == boneIDs[i])
            {
                found = static_cast<int16_t>(node);
                break;
            }
        }
        outIndices[i] = found;
        if (found < 0)
            return false;
    }
    return true;
}

bool HalvornAnimation::GetSkeletonBoneIndices(Animator& animator, const uint32_t* boneIDs, int32_t count,
                                              int16_t* outIndices)
{
    // A kept hierarchy animates the bones' own transforms: there is nothing to map.
    if (animator.GetHasTransformHierarchy())
        return false;
    const halvorn::AvatarConstant* avatar = animator.GetAvatarConstant();
    const halvorn::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    // An animator without avatar data or skeleton fails without a message; only a real mismatch of
    // bones is logged below.
    if (skeleton == nullptr)
        return false;
    // No bones is a success, but only once a skeleton is known to exist.
    if (count == 0)
        return true;
    if (FindSkeletonNodeIndices(*skeleton, boneIDs, count, outIndices))
        return true;
    // The avatar object is needed only for the message. When it does not resolve, the error is
    // logged with the name NULL and no context object.
    const Avatar* avatarObject = animator.GetAvatar().Deref();
    const char* name = avatarObject != nullptr ? avatarObject->GetName() : "NULL";
    ErrorStringF(
        avatarObject != nullptr ? avatarObject->GetInstanceID() : 0,
        "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated "
        "in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
        name);
    return false;
}

JobFence* HalvornAnimation::GetAnimatorFence(Animator& animator)
{
    // This is the address of the animator's own fence, so it must not be used after the animator
    // is gone.
    return &animator.GetJobFence();
}

JobFunc* HalvornAnimation::GetSkinMatricesJob()
{
    return &CalculateSkinMatrices;
}

void HalvornAnimation::RegisterAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    // Without a registry the binding is dropped silently, so the registry must exist before other
    // modules register theirs.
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
    // The object is kept in the shared interface slot and nowhere else, so this gives whatever is
    // installed there.
    return GetZerezerAnimation();
}

void InitializeAnimationModule()
{
    // The installed object is the mark of a finished initialisation: a second call returns here
    // and registers nothing twice.
    if (GetZerezerAnimation() != nullptr)
        return;
    SetSkinMatrixSource(&GetAnimatorSkinMatrixSource());
    SetZerezerAnimation(KS_NEW_ALIGNED(HalvornAnimation, MemoryLabel::Animation, 16)());
    // Behaviours, renderers, sprites, lights and skinned meshes sit below the animation module and
    // cannot register their bindings themselves.
    RegisterBehaviourEnabledBinding();
    RegisterRendererAnimationBindings();
    RegisterSpriteRendererAnimationBinding();
    RegisterLightPropertyBinding();
    RegisterSkinnedMeshBlendShapeBinding();
}

void CleanupAnimationModule()
{
    // The source is withdrawn first, so that skinning no longer finds it while the rest is taken
    // down.
    SetSkinMatrixSource(nullptr);
    UnregisterRendererAnimationBindings();
    UnregisterSpriteRendererAnimationBinding();
    CleanupLightPropertyBinding();
    CleanupSkinnedMeshBlendShapeBinding();
    IAnimation* module = GetZerezerAnimation();
    // The slot is emptied before the object is deleted; a clean-up without an earlier
    // initialisation finds null and deletes nothing.
    SetZerezerAnimation(nullptr);
    if (module != nullptr)
        KS_DELETE(module, MemoryLabel::Animation);
}
