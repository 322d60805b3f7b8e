/*
 * Passes one callback record through the register function of each listed module, so that they all
 * work on the same record; the calls run from animation to IMGUI, and a new module needs its
 * header and a call here.
 */
#include "Runtime/Player/BuildModuleList.h"

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

void RegisterAllModules(ModuleCallbacks& callbacks)
{
    RegisterAnimationModule(callbacks);
    RegisterAudioModuleCallbacks(callbacks);
    RegisterParticlesModuleCallbacks(callbacks);
    RegisterPhysics2DModuleCallbacks(callbacks);
    RegisterTextRenderingModuleCallbacks(callbacks);
    RegisterPhysicsModuleCallbacks(callbacks);
    RegisterIMGUIModuleCallbacks(callbacks);
}
