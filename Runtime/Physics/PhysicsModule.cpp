/*
 * Owns the physics kit's global objects and ties them to the engine. InitializePhysics starts the
 * kit once, installs the raycast service and the collision converter and hooks the manager's work
 * into the frame; CleanupPhysics takes this down again, users before what they use. The main scene
 * is created here and rebuilt once it is empty, while the cloth scene is made on first request and
 * released when unused. The kit objects sit in one set of pointers, in which null means not
 * created.
 */
#include "Runtime/Physics/PhysicsModule.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Physics/CharacterControllers.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ColliderPairFilter.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/KitRaycastService.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/VehicleBookkeeping.h"
#include "Runtime/Scripting/Behaviours/CollisionMessageArgument.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

namespace
{
// The pointer is the one SendReport stores in the message, so both must agree on CollisionReport.
ScriptingObjectPtr ConvertCollisionMessage(const void* report)
{
    return ConvertContactToScripting(*static_cast<const CollisionReport*>(report));
}

// The scenes and the material are made by the physics object, which in turn needs the foundation;
// release runs from the dependents down to the foundation.
struct KitGlobals
{
    kit3d::Foundation* foundation = nullptr;
    kit3d::Physics* physics = nullptr;
    kit3d::Cooking* cooking = nullptr;
    kit3d::Scene* scene = nullptr;
    kit3d::Scene* clothScene = nullptr;
    kit3d::Material* defaultMaterial = nullptr;
};

KitGlobals s_Kit;
VehicleBookkeeping s_Vehicles;
// The module's own query service: made once however often the module starts, and deleted by the
// module alone (the slot may hold another service meanwhile).
KitRaycastService* s_RaycastService = nullptr;

// Every kit error code but debug and performance warnings reaches the error stream.
constexpr int32_t kKitErrorLevel = ~(kit3d::eDEBUG_WARNING | kit3d::ePERF_WARNING);

kit3d::CookingParams MakeCookingParams(const kit3d::TolerancesScale& scale)
{
    kit3d::CookingParams params;
    params.targetPlatform = 3;
    params.skinWidth = 0.025f * scale.length;
    // An area grows with the square of the length scale: scale 1 gives 0.06 and scale 2 gives
    // 0.24, while the skin width above goes from 0.025 to 0.05.
    params.areaTestEpsilon = 0.06f * scale.length * scale.length;
    params.suppressTriangleMeshRemapTable = false;
    params.buildTriangleAdjacencies = false;
    params.scale = scale;
    params.meshPreprocessParams = 0;
    params.meshCookingHint = 0;
    params.reserved = 0;
    params.meshWeldTolerance = 0.55f;
    return params;
}

// Builds from the bottom up and stops when the foundation or the physics object is missing,
// leaving the later pointers null, which the rest of the module tests for.
void StartKit()
{
    s_Kit.foundation = kit3d::createFoundation(kit3d::kKitVersionCode, GetKitAllocator(), GetKitErrorStream());
    if (s_Kit.foundation == nullptr)
    {
        LogSink("Couldn't load physics", 0, "", 0, kLogModeInternalError, 0, 0);
        return;
    }
    s_Kit.foundation->setErrorLevel(kKitErrorLevel);
    kit3d::TolerancesScale scale;
    scale.length = 1.0f;
    scale.mass = 1000.0f;
    scale.speed = 10.0f;
    s_Kit.physics = kit3d::createBasePhysics(kit3d::kKitVersionCode, *s_Kit.foundation, scale);
    if (s_Kit.physics == nullptr)
    {
        LogSink("Couldn't load physics", 0, "", 0, kLogModeInternalError, 0, 0);
        return;
    }
    // createBasePhysics leaves these optional features out, so they are registered before the
    // first scene is made.
    kit3d::registerArticulations(*s_Kit.physics);
    kit3d::registerHeightFields(*s_Kit.physics);
    kit3d::registerCloth(*s_Kit.physics);
    kit3d::registerParticles(*s_Kit.physics);
    // Failing extensions are logged but do not stop the start.
    if (!kit3d::initExtensions(*s_Kit.physics))
        LogSink("Physics kit extensions failed!", 0, "", 0, kLogModeInternalError, 0, 0);
    s_Kit.cooking = kit3d::createCooking(kit3d::kKitVersionCode, *s_Kit.foundation, MakeCookingParams(scale));
    kit3d::initVehicleSDK(*s_Kit.physics);
    // The manager's settings are not consulted yet, so adaptive force starts off.
    CreatePhysicsScene(false);
    if (s_Kit.scene != nullptr)
        CreateControllerManager(*s_Kit.scene);
}

// The frame's entry points: each finds the manager and does nothing without one.
template<void (PhysicsManager::*Work)()>
void CallManager()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        (manager->*Work)();
}

void NothingWhilePaused()
{
    // A paused frame steps nothing; the manager is only looked up.
    GetPhysicsManagerIfAny();
}

void OnSceneObjectsDestroyed()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        ResetPhysicsSceneIfEmpty(*manager);
}

void SetFrameHooks(bool installed)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsBeforeFirstFixedStep = installed ? &CallManager<&PhysicsManager::ResetInterpolatedPoses> : nullptr;
    hooks.physicsFixedUpdate = installed ? &CallManager<&PhysicsManager::FixedUpdate> : nullptr;
    hooks.physicsUpdate = installed ? &CallManager<&PhysicsManager::Update> : nullptr;
    hooks.physicsPaused = installed ? &NothingWhilePaused : nullptr;
    hooks.physicsAfterRender = installed ? &CallManager<&PhysicsManager::UpdateCloth> : nullptr;
    CallbackArray<>& unloaded = GetEngineCallbackRegistry().sceneObjectsDestroyed;
    if (installed)
        unloaded.Register(&OnSceneObjectsDestroyed);
    else
        unloaded.Unregister(&OnSceneObjectsDestroyed);
}
}

// Null before the kit starts, after cleanup, and when the start failed.
kit3d::Physics* GetPhysicsSDK()
{
    return s_Kit.physics;
}

kit3d::Scene* GetPhysicsScene()
{
    return s_Kit.scene;
}

kit3d::Cooking* GetPhysicsCooking()
{
    return s_Kit.cooking;
}

void InitializePhysics()
{
    // Settings saved under the old spelling are read into the renamed field.
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    if (s_RaycastService == nullptr)
        s_RaycastService = new KitRaycastService();
    SetPhysXRaycast(s_RaycastService);
    SetCollisionMessageConverter(&ConvertCollisionMessage);
    // A second start keeps the running kit: the kit refuses a second foundation, and losing the
    // first would leave it unreleasable.
    if (s_Kit.foundation == nullptr)
        StartKit();
    // Hooks come last on start and go first in cleanup, so the frame calls in only around a
    // finished setup.
    SetFrameHooks(true);
}

void CleanupPhysics()
{
    SetFrameHooks(false);
    SetCollisionMessageConverter(nullptr);
    // Cleared only while the slot holds this module's service, so another one stays installed. The
    // service must leave the slot before it is deleted.
    if (GetPhysXRaycast() == s_RaycastService)
        SetPhysXRaycast(nullptr);
    delete s_RaycastService;
    s_RaycastService = nullptr;
    if (s_Kit.physics != nullptr)
    {
        ReleaseControllerManager();
        GetControllerHitReport().FreeStorage();
        // Detached first, so that the scene's release cannot call back into the manager.
        if (s_Kit.scene != nullptr)
            s_Kit.scene->setSimulationEventCallback(nullptr);
        ReleasePhysicsScene();
        s_Vehicles.FreeStorage();
        if (s_Kit.cooking != nullptr)
            s_Kit.cooking->release();
        s_Kit.cooking = nullptr;
        kit3d::closeExtensions();
        kit3d::closeVehicleSDK();
        s_Kit.physics->release();
        s_Kit.physics = nullptr;
        // The material goes with the physics object. A pointer left here would make
        // CreatePhysicsScene write to freed memory on the next start.
        s_Kit.defaultMaterial = nullptr;
    }
    if (s_Kit.foundation != nullptr)
        s_Kit.foundation->release();
    s_Kit.foundation = nullptr;
}

namespace
{
// The description both scenes start from.
kit3d::SceneDesc MakeSceneDescription()
{
    // Needs a created physics object. With the scale set in StartKit the contact margin comes to
    // 0.01, the bounce threshold to 0.2 * 10 = 2 and the friction offset to 0.04.
    const kit3d::TolerancesScale& scale = s_Kit.physics->getTolerancesScale();
    kit3d::SceneDesc description;
    description.gravity = kit3d::Vec3(0.0f, -9.81f, 0.0f);
    description.filterShader = &ColliderPairFilter;
    description.cpuDispatcher = &GetKitJobDispatcher();
    description.contactMargin = 0.01f * scale.length;
    description.frictionType = 0;
    description.contactCorrelationDistance = 0.025f * scale.length;
    description.bounceThresholdVelocity = 0.2f * scale.speed;
    description.frictionOffsetThreshold = 0.04f * scale.length;
    description.staticStructure = 1;
    description.dynamicStructure = 1;
    description.dynamicTreeRebuildRateHint = 100;
    description.solverBatchSize = 128;
    description.nbContactDataBlocks = 0;
    description.maxNbContactDataBlocks = 65536;
    description.contactReportStreamBufferSize = 8192;
    description.ccdMaxPasses = 1;
    description.wakeCounterResetValue = 0.4f;
    return description;
}
}

void CreatePhysicsScene(bool adaptiveForce)
{
    kit3d::SceneDesc description = MakeSceneDescription();
    description.flags = kit3d::eSCENE_ENABLE_CCD | (adaptiveForce ? kit3d::eSCENE_ADAPTIVE_FORCE : 0u);
    s_Kit.scene = s_Kit.physics->createScene(description);
    // Without a scene the controllers have nothing to live in, so their manager goes as well.
    if (s_Kit.scene == nullptr)
    {
        ErrorString("Couldn't create the physics scene");
        ReleaseControllerManager();
        return;
    }
    RecreateControllerManager(*s_Kit.scene);
    s_Kit.scene->setGravity(kit3d::Vec3(0.0f, -9.81f, 0.0f));
    // The material outlives a scene, so a rebuild resets it to the same values a new one gets.
    if (s_Kit.defaultMaterial != nullptr)
    {
        s_Kit.defaultMaterial->setStaticFriction(1.0f);
        s_Kit.defaultMaterial->setDynamicFriction(1.0f);
        s_Kit.defaultMaterial->setRestitution(0.01f);
    }
    else
        s_Kit.defaultMaterial = s_Kit.physics->createMaterial(1.0f, 1.0f, 0.01f);
    s_Vehicles.Reserve();
}

kit3d::Scene* GetOrCreateClothScene(PhysicsManager& manager)
{
    if (s_Kit.clothScene != nullptr || s_Kit.physics == nullptr)
        return s_Kit.clothScene;
    kit3d::SceneDesc description = MakeSceneDescription();
    description.gravity = kit3d::Vec3(0.0f, 0.0f, 0.0f);
    description.flags = 0;
    description.filterShader = &kit3d::DefaultSimulationFilterShader;
    s_Kit.clothScene = s_Kit.physics->createScene(description);
    // Only a new scene takes the manager's gravity here; an existing one is returned above
    // unchanged.
    if (s_Kit.clothScene != nullptr)
        s_Kit.clothScene->setGravity(ToKit(manager.GetGravity()));
    return s_Kit.clothScene;
}

kit3d::Scene* GetClothScene()
{
    return s_Kit.clothScene;
}

void ReleaseClothScene()
{
    if (s_Kit.clothScene == nullptr)
        return;
    s_Kit.clothScene->fetchResults(false);
    s_Kit.clothScene->release();
    s_Kit.clothScene = nullptr;
}

void SimulateClothScene()
{
    kit3d::Scene* scene = s_Kit.clothScene;
    if (scene == nullptr)
        return;
    const TimeManager* time = GetTimeManagerIfAny();
    // Without a time manager dt is 0, which skips the step. The write-back below still runs, so
    // the skinned meshes get the cloths' current state even then.
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (IsPlayModeActive() && dt > 0.0f)
        StepKitScene(*scene, GetClothSceneCompletionTask(), dt);
    scene->fetchResults(true);
    const uint32_t count = scene->getNbActors(kit3d::eSELECT_CLOTH);
    dynamic_array<kit3d::Actor*> cloths(MemoryLabel::TempAlloc);
    cloths.resize_uninitialized(count);
    scene->getActors(kit3d::eSELECT_CLOTH, cloths.data(), count, 0);
    for (kit3d::Actor* actor : cloths)
    {
        if (Cloth* cloth = static_cast<Cloth*>(actor->userData))
            cloth->WriteBackToSkinnedMesh();
    }
}

// Cloth scene and vehicles go before the main scene. The callers here detach the event callback
// beforehand, as this function does not.
void ReleasePhysicsScene()
{
    ReleaseClothScene();
    s_Vehicles.Clear();
    if (s_Kit.scene != nullptr)
        s_Kit.scene->release();
    s_Kit.scene = nullptr;
}

void ResetPhysicsSceneIfEmpty(PhysicsManager& manager)
{
    if (s_Kit.physics == nullptr || s_Kit.scene == nullptr)
        return;
    // Pairs of an unloaded scene's objects end with it, whether or not the scene is made anew.
    manager.ClearTriggerPairs();
    // Waits for a running step to finish, so the actor counts are read from a scene at rest.
    s_Kit.scene->fetchResults(true);
    // One body of either kind keeps the scene: 0 dynamic and 3 static actors mean no rebuild.
    if (s_Kit.scene->getNbActors(kit3d::eSELECT_RIGID_DYNAMIC) != 0 ||
        s_Kit.scene->getNbActors(kit3d::eSELECT_RIGID_STATIC) != 0)
        return;
    s_Kit.scene->setSimulationEventCallback(nullptr);
    ReleasePhysicsScene();
    CreatePhysicsScene(manager.GetEnableAdaptiveForce());
    if (s_Kit.scene == nullptr)
        return;
    s_Kit.scene->setSimulationEventCallback(nullptr);
    s_Kit.scene->setSimulationEventCallback(&manager);
    // The new scene carries the constants of CreatePhysicsScene, with only adaptive force taken
    // from the settings, so the manager goes through its awake again now that the scene exists.
    manager.AwakeFromLoad(0);
}

void UpdateVehicles(float fixedTimestep)
{
    s_Vehicles.UpdateVehicles(fixedTimestep);
}
