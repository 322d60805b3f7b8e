/*
 * Gives each optional module one file-local pointer, with a getter and setter generated by a
 * macro. Four more getters have no storage behind them and answer null. UpdateStereoEnabled builds
 * on the stereo slot: it passes a start-up request through the registered device and keeps the
 * last accepted mode between calls.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

// One slot: the pointer and its two accessors.
#define DEFINE_MODULE_SLOT(Type, Name)                                                                                 \
    namespace                                                                                                          \
    {                                                                                                                  \
    Type* s_##Name = nullptr;                                                                                          \
    }                                                                                                                  \
    Type* Get##Name()                                                                                                  \
    {                                                                                                                  \
        return s_##Name;                                                                                               \
    }                                                                                                                  \
    void Set##Name(Type* value)                                                                                        \
    {                                                                                                                  \
        s_##Name = value;                                                                                              \
    }

// The second argument names both the variable and its accessors: this line yields
// s_AnimationStateNetworkProvider with its Get and Set functions, which must match the header's
// declarations.
DEFINE_MODULE_SLOT(IAnimationStateNetworkProvider, AnimationStateNetworkProvider)
DEFINE_MODULE_SLOT(IAnimation, ZerezerAnimation)
DEFINE_MODULE_SLOT(IEnlighten, EnlightenRuntimeManager)
DEFINE_MODULE_SLOT(IIMGUI, IMGUIModule)
DEFINE_MODULE_SLOT(IPhysics2D, Physics2DManager)
DEFINE_MODULE_SLOT(IPhysics, PhysicsModule)
DEFINE_MODULE_SLOT(TextRendering::ITextRendering, TextRenderingModule)
DEFINE_MODULE_SLOT(IRaycast, PhysXRaycast)
DEFINE_MODULE_SLOT(IAudio, AudioModule)
DEFINE_MODULE_SLOT(IParticleSystem, ParticlesModule)
DEFINE_MODULE_SLOT(IStereoDevice, StereoDevice)
DEFINE_MODULE_SLOT(ISubstanceSystem, SubstanceSystem)

#undef DEFINE_MODULE_SLOT

namespace
{
// Last non-zero request that got as far as being applied; 0 before that and after the device
// switches stereo off.
int s_RememberedStereoEnabled = 0;
}

IGIChangeListener* GetGIChangeListener()
{
    return nullptr;
}

IRendererExtension* GetRendererExtension()
{
    return nullptr;
}

ICullingExtension* GetCullingExtension()
{
    return nullptr;
}

IFrameTimeController* GetFrameTimeController()
{
    return nullptr;
}

int UpdateStereoEnabled(int requested)
{
    IStereoDevice* device = GetStereoDevice();
    // Returning here leaves the remembered mode untouched, so a request made without a ready
    // device is not recalled later.
    if (device == nullptr || !device->IsInUse() || !device->IsReady())
        return requested;
    if (device->ShouldDisableStereo())
    {
        s_RememberedStereoEnabled = 0;
        return 0;
    }
    // A zero request does not switch stereo off: after a request of 2, a later call with 0 applies
    // and returns 2 again.
    if (requested != 0)
        s_RememberedStereoEnabled = requested;
    device->ApplyStereoEnabled(s_RememberedStereoEnabled);
    return s_RememberedStereoEnabled;
}
