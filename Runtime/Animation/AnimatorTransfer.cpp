#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // The first layout only knew whether to animate in the physics step.
        if (transfer.IsStoredVersionAtMost(1))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics", kMetaDontAnimate);
            m_UpdateMode = animatePhysics ? kAnimatorUpdateAnimatePhysics : kAnimatorUpdateNormal;
        }
    }
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaDontAnimate);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kMetaDontAnimate);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaDontAnimate);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization",
                      kMetaDontAnimate);
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Animator)
