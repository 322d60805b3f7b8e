#pragma once

// Optional engine modules are reached only through the interface objects kept in these
// process-wide slots. A module stores its object when it registers at start-up and stores null at
// clean-up before it frees the object; the slots never own what they hold. Callers fetch the slot
// each time and skip the work when it is empty, so a module left out of the build costs nothing.
// Slots are written only during registration and clean-up on the main thread, when no other thread
// reads them, so reads take no lock.

class IAnimationStateNetworkProvider;
class IAnimation;
class IGIChangeListener;
class IEnlighten;
class IIMGUI;
class IPhysics2D;
class IPhysics;
class IRaycast;
class IRendererExtension;
class IAudio;
class ICullingExtension;
class IFrameTimeController;
class IParticleSystem;
class IStereoDevice;
class ISubstanceSystem;
class ProceduralMaterial;
struct Matrix4x4f;
namespace TextRendering
{
class ITextRendering;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IAnimation* GetZerezerAnimation();
void SetZerezerAnimation(IAnimation* animation);
IEnlighten* GetEnlightenRuntimeManager();
void SetEnlightenRuntimeManager(IEnlighten* manager);
IIMGUI* GetIMGUIModule();
void SetIMGUIModule(IIMGUI* module);
IPhysics2D* GetPhysics2DManager();
void SetPhysics2DManager(IPhysics2D* manager);
IPhysics* GetPhysicsModule();
void SetPhysicsModule(IPhysics* module);
TextRendering::ITextRendering* GetTextRenderingModule();
void SetTextRenderingModule(TextRendering::ITextRendering* module);
IRaycast* GetPhysXRaycast();
void SetPhysXRaycast(IRaycast* raycast);
IAudio* GetAudioModule();
void SetAudioModule(IAudio* module);
IParticleSystem* GetParticlesModule();
void SetParticlesModule(IParticleSystem* module);
// The procedural-material system. No module of this build creates one (procedural materials show
// their baked textures); only tests fill the slot, through the setter.
ISubstanceSystem* GetSubstanceSystem();
void SetSubstanceSystem(ISubstanceSystem* system);

// No module of this build fills these slots; they stay empty and have no setter.
IGIChangeListener* GetGIChangeListener();
IRendererExtension* GetRendererExtension();
ICullingExtension* GetCullingExtension();
IFrameTimeController* GetFrameTimeController();

// The procedural-material system: generates the textures of procedural materials on a worker
// thread and hands them back on the main thread.
class ISubstanceSystem
{
public:
    virtual ~ISubstanceSystem() = default;
    // Runs the main thread's share of the work: commands back from the worker, uploads, the
    // "$time" animation (unless suspended).
    virtual void Update(bool suspendAnimation) = 0;
    // Commands outstanding, results awaiting upload or fences not waited for.
    virtual bool IsProcessing() = 0;
    // Blocks until nothing is processing; the main thread runs the updates meanwhile, any other
    // thread only polls.
    virtual void WaitForProcessing() = 0;
    // Hands finished work to the materials while the system is processing (main thread).
    virtual void IntegrateGeneratedTextures() = 0;
    // Posts a computation (or with release, the handle's memory release) for the material;
    // links it first when it has no kit handle. The material has counted it as pending.
    virtual void QueueSubstance(ProceduralMaterial& material, bool release) = 0;
    // Posts the material for the next link pass; true when it was already queued.
    virtual bool QueueLink(ProceduralMaterial& material) = 0;
    virtual void RegisterAnimated(ProceduralMaterial& material) = 0;
    virtual void UnregisterAnimated(int32_t materialID) = 0;
    // The material's input images no longer belong to the kit handle.
    virtual void UnregisterMaterialFromHandle(void* kitHandle, int32_t materialID) = 0;
};

// A stereo display device. No module of this build provides one; a device that answers none of the
// start-up queries counts as not in use.
class IStereoDevice
{
public:
    virtual ~IStereoDevice() = default;

    // The display settings it renders with (anti-aliasing, vertical sync) changed.
    virtual void OnDisplaySettingsChanged() = 0;
    // What player start-up asks of it.
    virtual bool IsInUse() { return false; }
    virtual bool IsReady() { return false; }
    virtual bool ShouldDisableStereo() { return false; }
    virtual void ApplyStereoEnabled(int) {}

    // The matrices of one eye (0 left, 1 right) that cameras draw it with: the eye's view from the
    // camera's own, and its projection for the camera's clip planes. False for an eye the device
    // does not supply; the camera then keeps what it last had for that eye.
    virtual bool GetEyeViewMatrix(int /*eye*/, const Matrix4x4f& /*cameraView*/, Matrix4x4f& /*out*/) { return false; }
    virtual bool GetEyeProjectionMatrix(int /*eye*/, float /*nearClip*/, float /*farClip*/, Matrix4x4f& /*out*/)
    {
        return false;
    }
};

// The stereo display device, null while no module has registered one.
IStereoDevice* GetStereoDevice();
void SetStereoDevice(IStereoDevice* device);

// The stereo mode player start-up uses: the request unchanged while no stereo device is in use and
// ready; 0 (and the remembered request forgotten) when the device switches stereo off; otherwise a
// non-zero request is remembered, the device applies it, and the remembered value is returned.
int UpdateStereoEnabled(int requested);
