/*
 * Checks how the physics layer brings its kit up and down: which kit calls are made and in what
 * order, what exists afterwards, and what is left when part of the start fails. PhysicsStartupTest
 * begins with physics shut down, so a test sets any failure switch first, then calls
 * InitializePhysics, then looks at the global getters, the recorded calls and the log. The kit,
 * the query service slot, the hooks and the switches are shared by the whole process, which is why
 * the fixture puts them back. The last test runs on PhysicsTest instead, as it needs a live scene
 * with a manager.
 */
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
// Asks the kit for one material, beginning at index 0. It needs a running SDK, and it yields the
// default material because start-up creates that one and the tests here add no other.
kit3d::Material* DefaultMaterial()
{
    kit3d::Material* material = nullptr;
    GetPhysicsSDK()->getMaterials(&material, 1, 0);
    return material;
}

// Restarts the kit with the switches (each test leaves it running as it found it).
class PhysicsStartupTest : public ::testing::Test
{
protected:
    // Starting the scene graph can bring physics up as well, so the cleanup comes second; the
    // other way round a test could begin with a running kit.
    void SetUp() override
    {
        EnsureSceneGraphStarted();
        CleanupPhysics();
    }
    void TearDown() override
    {
        // Recording stops first, so the calls below are not recorded. The switches return to their
        // defaults before InitializePhysics, because a failFoundation left on would make this
        // start fail too and leave later tests without a kit.
        kit3d::SetCallRecording(false);
        CleanupPhysics();
        kit3d::GetKitTestSwitches() = kit3d::KitTestSwitches();
        InitializePhysics();
    }
};
}

// A second start keeps the running kit and its one query service (the leak checker sees a second
// service lost), and the shutdown deletes only its own service: another one put in the slot
// meanwhile stays there.
TEST_F(PhysicsStartupTest, ASecondStartKeepsTheRunningKitAndShutdownLeavesAnotherServiceInTheSlot)
{
    InitializePhysics();
    IRaycast* service = GetPhysXRaycast();
    kit3d::Physics* physics = GetPhysicsSDK();
    ASSERT_NE(service, nullptr);
    ASSERT_NE(physics, nullptr);
    InitializePhysics();
    EXPECT_EQ(GetPhysXRaycast(), service);
    EXPECT_EQ(GetPhysicsSDK(), physics);

    CleanupPhysics();
    EXPECT_EQ(GetPhysXRaycast(), nullptr);

    InitializePhysics();
    FakeRaycast other;
    // The slot now points at a local object while the layer still owns the service it made, so the
    // shutdown has to tell the two apart.
    SetPhysXRaycast(&other);
    CleanupPhysics();
    EXPECT_EQ(GetPhysXRaycast(), &other);
    // The fake dies with this test, so the slot must be empty before TearDown shuts physics down
    // and starts it again.
    SetPhysXRaycast(nullptr);
}

// Taking the recorded calls also empties the record, so the second list holds the shutdown alone.
// The foundation is created first and released last, yet the shutdown is no exact mirror of the
// start: the material's release comes after that of the physics object.
TEST_F(PhysicsStartupTest, StartUpAndShutdownDriveTheKitInOrder)
{
    kit3d::SetCallRecording(true);
    InitializePhysics();
    EXPECT_EQ(kit3d::TakeRecordedCalls(),
              (std::vector<std::string>{"createFoundation", "createBasePhysics", "registerArticulations",
                                        "registerHeightFields", "registerCloth", "registerParticles", "initExtensions",
                                        "createCooking", "initVehicleSDK", "Physics::createScene",
                                        "Physics::createMaterial", "createControllerManager"}));
    ASSERT_NE(GetPhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsCooking(), nullptr);
    EXPECT_NE(GetPhysXRaycast(), nullptr);
    // The mask keeps just the two warning bits, so the check holds whatever other levels are on.
    EXPECT_EQ(kit3d::getFoundation()->getErrorLevel() & (kit3d::eDEBUG_WARNING | kit3d::ePERF_WARNING), 0);
    // Equality rather than a mask: a plain start sets CCD and nothing else, so adaptive force is
    // off.
    EXPECT_EQ(GetPhysicsScene()->getFlags(), static_cast<uint32_t>(kit3d::eSCENE_ENABLE_CCD));
    EXPECT_EQ(GetPhysicsScene()->getBounceThresholdVelocity(), 2.0f);
    EXPECT_EQ(GetPhysicsCooking()->getParams().targetPlatform, 3);
    EXPECT_EQ(GetPhysicsCooking()->getParams().meshWeldTolerance, 0.55f);
    // No manager exists yet, so the material has its start-up values 1, 1 and 0.01; a manager
    // replaces them with 0.6, 0.6 and 0.
    kit3d::Material* material = DefaultMaterial();
    EXPECT_EQ(material->getStaticFriction(), 1.0f);
    EXPECT_EQ(material->getDynamicFriction(), 1.0f);
    EXPECT_EQ(material->getRestitution(), 0.01f);
    // A reference to the shared hooks, so the check after the shutdown reads their present state
    // and not an earlier copy.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_NE(hooks.physicsFixedUpdate, nullptr);
    EXPECT_NE(hooks.physicsUpdate, nullptr);
    EXPECT_NE(hooks.physicsBeforeFirstFixedStep, nullptr);
    EXPECT_NE(hooks.physicsPaused, nullptr);
    EXPECT_NE(hooks.physicsAfterRender, nullptr);

    CleanupPhysics();
    EXPECT_EQ(
        kit3d::TakeRecordedCalls(),
        (std::vector<std::string>{"ControllerManager::release", "Scene::release", "Cooking::release", "closeExtensions",
                                  "closeVehicleSDK", "Physics::release", "Material::release", "Foundation::release"}));
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(GetPhysicsScene(), nullptr);
    EXPECT_EQ(GetPhysXRaycast(), nullptr);
    EXPECT_EQ(hooks.physicsFixedUpdate, nullptr);
}

TEST_F(PhysicsStartupTest, AFoundationThatCannotStartLeavesThePhysicsLayerWithoutAKit)
{
    kit3d::GetKitTestSwitches().failFoundation = true;
    LogRecorder log;
    InitializePhysics();
    // Stops the test if nothing was logged, since the next line reads the first entry.
    ASSERT_EQ(log.Count("Couldn't load physics"), 1);
    EXPECT_EQ(log.Entries()[0].mode, kLogModeInternalError);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    EXPECT_EQ(GetPhysicsScene(), nullptr);
    EXPECT_EQ(GetPhysicsCooking(), nullptr);
    EXPECT_NE(GetPlayerLoopHooks().physicsFixedUpdate, nullptr) << "hooks are installed all the same";
    EXPECT_NE(GetPhysXRaycast(), nullptr);
    // Without the kit the manager keeps its defaults whatever the data says, and steps nothing.
    PhysicsManager* manager = ProduceManager<PhysicsManager>();
    manager->SetDefaultContactOffset(0.5f);
    EXPECT_EQ(manager->GetDefaultContactOffset(), 0.01f);
    manager->FixedUpdate();
    RaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Ray{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}, hit, 0xFFFFFFFFu,
                                  QueryTriggerInteraction::kUseGlobal, 10.0f));
    // The manager goes while the kit is still absent, so its deletion too has to manage without a
    // scene.
    DeleteObjectImmediately(manager);
}

// Unlike a failed foundation, failed extensions cost one log message: the scene and the cooking
// are still made.
TEST_F(PhysicsStartupTest, FailingExtensionsAreReportedAndStartUpGoesOn)
{
    kit3d::GetKitTestSwitches().failExtensions = true;
    LogRecorder log;
    InitializePhysics();
    EXPECT_EQ(log.Count("Physics kit extensions failed!"), 1);
    EXPECT_NE(GetPhysicsScene(), nullptr);
    EXPECT_NE(GetPhysicsCooking(), nullptr);
}

TEST_F(PhysicsStartupTest, TheManagerGivesTheDefaultMaterialItsSettings)
{
    InitializePhysics();
    PhysicsManager* manager = ProduceManager<PhysicsManager>();
    EXPECT_EQ(DefaultMaterial()->getStaticFriction(), 0.6f);
    EXPECT_EQ(DefaultMaterial()->getDynamicFriction(), 0.6f);
    EXPECT_EQ(DefaultMaterial()->getRestitution(), 0.0f);
    EXPECT_EQ(GetPhysicsScene()->getSimulationEventCallback(), manager);
    DeleteObjectImmediately(manager);
    // Deleting the manager must clear the callback, or the scene would keep a pointer to a
    // destroyed object.
    EXPECT_EQ(GetPhysicsScene()->getSimulationEventCallback(), nullptr);
}

TEST_F(PhysicsTest, AnEmptiedSceneIsMadeAnewWithTheSettingsAdaptiveForce)
{
    // The settings ask for adaptive force (the second bool after the five leading fields).
    Bytes image = WriteObject(*m_Manager);
    // By the field order in StoredPhysicsSettings, gravity takes 12 bytes, the material reference
    // 12 and the four numbers 16, so the first bool is byte 40 and adaptive force byte 41. A field
    // added before it moves this index.
    image[41] = 1;
    ReadObject(*m_Manager, image);
    ASSERT_TRUE(m_Manager->GetEnableAdaptiveForce());
    AddBox(MakeRoot("Keeps the scene", Vector3f(0, 0, 0)));
    kit3d::SetCallRecording(true);
    ResetPhysicsSceneIfEmpty(*m_Manager);
    EXPECT_TRUE(kit3d::TakeRecordedCalls().empty()) << "a scene with actors stays";
    for (Kestrum::GameObject* root : m_Roots)
    {
        root->Deactivate(kWillDestroyGameObjectDeactivate);
        DestroyHierarchy(root);
    }
    // TearDown walks the same list and would otherwise destroy these roots a second time.
    m_Roots.clear();
    ResetPhysicsSceneIfEmpty(*m_Manager);
    // PhysicsTest does not switch recording off, so the test has to.
    kit3d::SetCallRecording(false);
    EXPECT_EQ(GetPhysicsScene()->getFlags(),
              static_cast<uint32_t>(kit3d::eSCENE_ENABLE_CCD | kit3d::eSCENE_ADAPTIVE_FORCE));
    EXPECT_EQ(GetPhysicsScene()->getSimulationEventCallback(), m_Manager);
    EXPECT_EQ(GetPhysicsScene()->getGravity(), kit3d::Vec3(0, -9.81f, 0));
    EXPECT_EQ(DefaultMaterial()->getDynamicFriction(), 0.6f) << "the manager awoke again";
}
}
