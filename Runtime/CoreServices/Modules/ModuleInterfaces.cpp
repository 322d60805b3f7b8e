#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

namespace
{
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IAnimation* s_ZerezerAnimation = nullptr;
IEnlighten* s_EnlightenRuntimeManager = nullptr;
IIMGUI* s_IMGUIModule = nullptr;
IPhysics2D* s_Physics2DManager = nullptr;
IPhysics* s_PhysicsModule = nullptr;
TextRendering::ITextRendering* s_TextRenderingModule = nullptr;
IRaycast* s_PhysXRaycast = nullptr;
IAudio* s_AudioModule = nullptr;
IParticleSystem* s_ParticlesModule = nullptr;

int s_RememberedStereoEnabled = 0;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider()
{
    return s_AnimationStateNetworkProvider;
}

void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider)
{
    s_AnimationStateNetworkProvider = provider;
}

IAnimation* GetZerezerAnimation()
{
    return s_ZerezerAnimation;
}

void SetZerezerAnimation(IAnimation* animation)
{
    s_ZerezerAnimation = animation;
}

IEnlighten* GetEnlightenRuntimeManager()
{
    return s_EnlightenRuntimeManager;
}

void SetEnlightenRuntimeManager(IEnlighten* manager)
{
    s_EnlightenRuntimeManager = manager;
}

IIMGUI* GetIMGUIModule()
{
    return s_IMGUIModule;
}

void SetIMGUIModule(IIMGUI* module)
{
    s_IMGUIModule = module;
}

IPhysics2D* GetPhysics2DManager()
{
    return s_Physics2DManager;
}

void SetPhysics2DManager(IPhysics2D* manager)
{
    s_Physics2DManager = manager;
}

IPhysics* GetPhysicsModule()
{
    return s_PhysicsModule;
}

void SetPhysicsModule(IPhysics* module)
{
    s_PhysicsModule = module;
}

TextRendering::ITextRendering* GetTextRenderingModule()
{
    return s_TextRenderingModule;
}

void SetTextRenderingModule(TextRendering::ITextRendering* module)
{
    s_TextRenderingModule = module;
}

IRaycast* GetPhysXRaycast()
{
    return s_PhysXRaycast;
}

void SetPhysXRaycast(IRaycast* raycast)
{
    s_PhysXRaycast = raycast;
}

IAudio* GetAudioModule()
{
    return s_AudioModule;
}

void SetAudioModule(IAudio* module)
{
    s_AudioModule = module;
}

IParticleSystem* GetParticlesModule()
{
    return s_ParticlesModule;
}

void SetParticlesModule(IParticleSystem* module)
{
    s_ParticlesModule = module;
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

IStereoDevice* GetStereoDevice()
{
    return nullptr;
}

int UpdateStereoEnabled(int requested)
{
    IStereoDevice* device = GetStereoDevice();
    if (device == nullptr || !device->IsInUse() || !device->IsReady())
        return requested;
    if (device->ShouldDisableStereo())
    {
        s_RememberedStereoEnabled = 0;
        return 0;
    }
    if (requested != 0)
        s_RememberedStereoEnabled = requested;
    device->ApplyStereoEnabled(s_RememberedStereoEnabled);
    return s_RememberedStereoEnabled;
}
