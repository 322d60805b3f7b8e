// Skinned meshes without bone transforms take their bones from the animators, through the animation
// module while it runs.

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorSkinMatrices.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"

namespace
{
// A null fence means there is nothing to wait for, and the call returns at once.
void WaitForAnimator(IAnimation& module, Animator& animator)
{
    if (JobFence* fence = module.GetAnimatorFence(animator))
        SyncFence(*fence);
}

// Holds no state: each call asks for the animation module anew, so while it is absent the methods
// return null or false, or do nothing.
class AnimatorSkinMatrixSource final : public SkinMatrixSource
{
public:
    Kestrum::Component* FindBoneDriver(Kestrum::GameObject& gameObject) override
    {
        if (GetZerezerAnimation() == nullptr)
            return nullptr;
        return FindComponentInParents(gameObject, Animator::kClassID);
    }

    // The cast relies on the driver being an Animator, which is the class FindBoneDriver searches
    // for.
    void WaitForBoneDriver(Kestrum::Component& driver) override
    {
        if (IAnimation* module = GetZerezerAnimation())
            WaitForAnimator(*module, static_cast<Animator&>(driver));
    }

    bool GetSkeletonBoneIndices(Kestrum::Component& driver, const uint32_t* boneIDs, int32_t count,
                                int16_t* outIndices) override
    {
        IAnimation* module = GetZerezerAnimation();
        return module != nullptr &&
               module->GetSkeletonBoneIndices(static_cast<Animator&>(driver), boneIDs, count, outIndices);
    }

    bool CalculateSkinMatrices(Kestrum::Component& driver, const int16_t* nodeIndices, int32_t rootNodeIndex,
                               int32_t boneCount, const Matrix4x4f* bindPoses, Matrix4x4f* output) override
    {
        IAnimation* module = GetZerezerAnimation();
        JobFunc* job = module != nullptr ? module->GetSkinMatricesJob() : nullptr;
        // Leaving before the request is allocated means nothing has to be freed; output is left
        // unwritten.
        if (job == nullptr)
            return false;
        Animator& animator = static_cast<Animator&>(driver);
        // The false is skeletonSpace, so the matrices come out relative to rootNodeIndex, with
        // bindPoses applied when given.
        auto* request = KS_NEW(SkinMatrixRequest, MemoryLabel::TempJobAlloc);
        *request = SkinMatrixRequest{&animator, nodeIndices, rootNodeIndex, boneCount, bindPoses, false, output};
        // The pose is read once the animator's evaluation of this frame is done; the job frees the request.
        JobFence* animatorFence = module->GetAnimatorFence(animator);
        // Without a queue or a fence to depend on, the job runs on the calling thread, after any
        // fence there is has been waited for.
        if (!JobQueueExists() || animatorFence == nullptr)
        {
            WaitForAnimator(*module, animator);
            job(request);
            return true;
        }
        JobFence done;
        ScheduleJobDepends(done, job, request, *animatorFence);
        // Waiting here makes the call synchronous: output is filled on return, and the index and
        // bind pose arrays need to live only that long. The return value reports that the job ran,
        // not that it found a pose.
        SyncFence(done);
        return true;
    }
};

}

SkinMatrixSource& GetAnimatorSkinMatrixSource()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // after the function ends.
    static AnimatorSkinMatrixSource source;
    return source;
}
