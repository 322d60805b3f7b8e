#include "Platform/PhysX/KitRigidBodyExt.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kit3d::test
{
namespace
{
constexpr float kStep = 0.02f;

// Counts the shader's calls and suppresses pairs whose word0 holds 1 on both sides.
uint16_t CountingShader(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1, uint16_t& flags,
                        const void* block, uint32_t size);
int s_ShaderCalls = 0;

uint16_t CountingShader(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1, uint16_t& flags,
                        const void* block, uint32_t size)
{
    ++s_ShaderCalls;
    if (data0.word0 == 1 && data1.word0 == 1)
        return eSUPPRESS;
    DefaultSimulationFilterShader(attributes0, data0, attributes1, data1, flags, block, size);
    flags |= eNOTIFY_TOUCH_FOUND | eNOTIFY_TOUCH_LOST | eNOTIFY_CONTACT_POINTS;
    return eFILTER_DEFAULT;
}

class RecordingEvents : public SimulationEventCallback
{
public:
    void onConstraintBreak(ConstraintInfo*, uint32_t) override {}
    void onWake(Actor**, uint32_t count) override { woken += static_cast<int>(count); }
    void onSleep(Actor**, uint32_t count) override { slept += static_cast<int>(count); }
    void onContact(const ContactPairHeader&, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            if ((pairs[index].events & eNOTIFY_TOUCH_FOUND) != 0)
            {
                ++contactsFound;
                contactPoints = pairs[index].contactCount;
            }
            if ((pairs[index].events & eNOTIFY_TOUCH_LOST) != 0)
                ++contactsLost;
        }
    }
    void onTrigger(TriggerPair* pairs, uint32_t count) override
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            (pairs[index].status == eNOTIFY_TOUCH_FOUND ? triggersFound : triggersLost) += 1;
            triggerFlags.push_back(pairs[index].flags);
        }
    }
    std::vector<uint8_t> triggerFlags;
    int woken = 0, slept = 0, contactsFound = 0, contactsLost = 0, triggersFound = 0, triggersLost = 0;
    uint32_t contactPoints = 0;
};
}

class KitSimulationTest : public KitTest
{
protected:
    void Run(float seconds)
    {
        for (float time = 0.0f; time < seconds - 1e-4f; time += kStep)
            Step();
    }
    void Step()
    {
        ASSERT_TRUE(m_Scene->simulate(kStep));
        ASSERT_TRUE(m_Scene->fetchResults(true));
    }
    RigidStatic* Ground() { return AddStatic(BoxGeometry(Vec3(10, 0.5f, 10)), Transform(Vec3(0, -0.5f, 0))); }
};

TEST_F(KitSimulationTest, ABoxDroppedOntoAStaticBoxComesToRestOnItAndSleeps)
{
    Ground();
    RigidDynamic* box = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 3, 0)));
    Run(4.0f);
    EXPECT_TRUE(box->isSleeping());
    EXPECT_NEAR(box->getGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_NEAR(box->getGlobalPose().p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(box->getGlobalPose().q.w, 1.0f, 1e-3f);
    EXPECT_EQ(box->getLinearVelocity(), Vec3(0, 0, 0));
}

TEST_F(KitSimulationTest, AStackOfThreeBoxesStandsForTenSeconds)
{
    Ground();
    RigidDynamic* boxes[3];
    for (int level = 0; level < 3; ++level)
        boxes[level] = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 0.5f + float(level), 0)));
    Run(10.0f);
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(level);
        const Vec3 p = boxes[level]->getGlobalPose().p;
        EXPECT_NEAR(p.y, 0.5f + float(level), 0.03f);
        EXPECT_NEAR(p.x, 0.0f, 0.01f);
        EXPECT_NEAR(p.z, 0.0f, 0.01f);
        EXPECT_TRUE(boxes[level]->isSleeping());
    }
}

TEST_F(KitSimulationTest, ASphereWithRestitutionOneBouncesBackToItsHeightWithinTwoPercent)
{
    RigidStatic* ground = Ground();
    Material* bouncy = m_Physics->createMaterial(0.0f, 0.0f, 1.0f);
    Shape* groundShape = FirstShape(*ground);
    groundShape->setMaterials(&bouncy, 1);
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 2.25f, 0)));
    FirstShape(*ball)->setMaterials(&bouncy, 1);
    const float dropHeight = 2.0f;
    bool bounced = false;
    float apex = 0.0f;
    for (int step = 0; step < 150; ++step)
    {
        Step();
        const float height = ball->getGlobalPose().p.y - 0.25f;
        if (!bounced && ball->getLinearVelocity().y > 0.0f)
            bounced = true;
        if (bounced)
            apex = std::max(apex, height);
        if (bounced && ball->getLinearVelocity().y < 0.0f)
            break;
    }
    ASSERT_TRUE(bounced);
    EXPECT_NEAR(apex, dropHeight, dropHeight * 0.02f);
}

TEST_F(KitSimulationTest, TheShaderDecidesEachNewPairOnceAndSuppressedPairsPassThrough)
{
    CreateScene(m_InlineDispatcher, &CountingShader);
    RecordingEvents events;
    m_Scene->setSimulationEventCallback(&events);
    RigidStatic* ground = Ground();
    RigidDynamic* ghost = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(-3, 1, 0)));
    RigidDynamic* solid = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(3, 1, 0)));
    FilterData marked;
    marked.word0 = 1;
    FirstShape(*ground)->setSimulationFilterData(marked);
    FirstShape(*ghost)->setSimulationFilterData(marked);
    Run(1.0f);
    EXPECT_EQ(s_ShaderCalls, 2) << "one call per new pair, however many steps";
    EXPECT_LT(ghost->getGlobalPose().p.y, -1.0f);
    EXPECT_NEAR(solid->getGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_EQ(events.contactsFound, 1);
    EXPECT_EQ(events.contactPoints, 4u);
    s_ShaderCalls = 0;
}

TEST_F(KitSimulationTest, ATriggerReportsTheBodyEnteringAndLeavingWithoutStoppingIt)
{
    RecordingEvents events;
    m_Scene->setSimulationEventCallback(&events);
    AddStatic(BoxGeometry(Vec3(2, 0.5f, 2)), Transform(Vec3(0, 2, 0)), eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 4, 0)));
    Run(1.5f);
    EXPECT_LT(ball->getGlobalPose().p.y, 0.0f);
    EXPECT_EQ(events.triggersFound, 1);
    EXPECT_EQ(events.triggersLost, 1);
}

TEST_F(KitSimulationTest, ATouchingTriggerPairWhoseShapeLeavesReportsItsLossNextStepWithTheRemovedSideFlagged)
{
    struct Case
    {
        const char* name;
        bool removeTrigger;
        uint8_t flag;
    };
    for (const Case& row : {Case{"the other shape leaves", false, eREMOVED_SHAPE_OTHER},
                            Case{"the trigger shape leaves", true, eREMOVED_SHAPE_TRIGGER}})
    {
        SCOPED_TRACE(row.name);
        RecordingEvents events;
        m_Scene->setSimulationEventCallback(&events);
        RigidStatic* zone =
            AddStatic(BoxGeometry(Vec3(2, 2, 2)), Transform(Vec3(0, 0, 0)), eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
        RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 0, 0)));
        ball->setActorFlag(eDISABLE_GRAVITY, true);
        Step();
        ASSERT_EQ(events.triggerFlags, std::vector<uint8_t>{0});
        m_Scene->removeActor(row.removeTrigger ? static_cast<Actor&>(*zone) : *ball);
        Step();
        EXPECT_EQ(events.triggersLost, 1);
        EXPECT_EQ(events.triggerFlags, (std::vector<uint8_t>{0, row.flag}));
        Step();
        EXPECT_EQ(events.triggersLost, 1) << "reported once";
        m_Scene->removeActor(row.removeTrigger ? static_cast<Actor&>(*ball) : *zone);
        Step();
        EXPECT_EQ(events.triggersLost, 1) << "a pair that no longer touches has nothing to report";
        m_Scene->setSimulationEventCallback(nullptr);
    }
}

TEST_F(KitSimulationTest, AKinematicBodyReachesItsTargetAndPushesDynamicBodiesAside)
{
    RigidDynamic* pusher = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(-2, 0.5f, 0)));
    pusher->setRigidBodyFlag(eKINEMATIC, true);
    Ground();
    RigidDynamic* box = AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 0.5f, 0)));
    Run(1.0f);
    ASSERT_TRUE(box->isSleeping());
    for (int step = 1; step <= 50; ++step)
    {
        pusher->setKinematicTarget(Transform(Vec3(-2.0f + 0.04f * float(step), 0.5f, 0)));
        Step();
        EXPECT_NEAR(pusher->getGlobalPose().p.x, -2.0f + 0.04f * float(step), 1e-5f);
    }
    EXPECT_GT(box->getGlobalPose().p.x, 0.9f) << "woken and pushed";
}

TEST_F(KitSimulationTest, AStepIsRefusedWhileOneRunsOrForATimeThatIsNotPositive)
{
    EXPECT_FALSE(m_Scene->simulate(0.0f));
    EXPECT_FALSE(m_Scene->simulate(-1.0f));
    EXPECT_FALSE(m_Scene->simulate(std::nanf("")));
    EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 3);
    EXPECT_TRUE(m_Scene->fetchResults(false)) << "no step runs";
}

TEST_F(KitSimulationTest, MassPropertiesComeFromTheShapes)
{
    RigidDynamic* body = m_Physics->createRigidDynamic(Transform(Vec3(0, 0, 0)));
    m_Actors.push_back(body);
    Shape* offset = body->createShape(BoxGeometry(Vec3(1, 0.5f, 0.5f)), &m_Material, 1, eSIMULATION_SHAPE);
    offset->setLocalPose(Transform(Vec3(2, 0, 0)));
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 6.0f));
    EXPECT_EQ(body->getMass(), 6.0f);
    EXPECT_NEAR(body->getCMassLocalPose().p.x, 2.0f, 1e-5f);
    // A 2 x 1 x 1 box of mass 6: (m/12)(b^2 + c^2) about each axis.
    const Vec3 inertia = body->getMassSpaceInertiaTensor();
    float moments[3] = {inertia.x, inertia.y, inertia.z};
    std::sort(moments, moments + 3);
    EXPECT_NEAR(moments[0], 1.0f, 1e-4f);
    EXPECT_NEAR(moments[1], 2.5f, 1e-4f);
    EXPECT_NEAR(moments[2], 2.5f, 1e-4f);
    offset->setFlags(eTRIGGER_SHAPE);
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    EXPECT_EQ(body->getCMassLocalPose().p, Vec3(0, 0, 0));
    EXPECT_EQ(body->getMassSpaceInertiaTensor(), Vec3(1, 1, 1));
}
}

namespace kit3d::test
{
// Meshes made on the kit's foundation, released after the bodies whose shapes hold them.
class KitHullSimulationTest : public KitSimulationTest
{
protected:
    void SetUp() override
    {
        KitSimulationTest::SetUp();
        m_Meshes.emplace();
    }
    void TearDown() override
    {
        for (RigidActor* actor : m_Actors)
            actor->release();
        m_Actors.clear();
        m_Meshes.reset();
        KitSimulationTest::TearDown();
    }
    std::optional<KitTestMeshes> m_Meshes;
};

TEST_F(KitHullSimulationTest, AHullDroppedOntoAMeshFloorRestsThereAndTouchesItOnce)
{
    CreateScene(m_InlineDispatcher, &CountingShader);
    RecordingEvents events;
    m_Scene->setSimulationEventCallback(&events);
    KitTestMeshes& shapes = *m_Meshes;
    AddStatic(shapes.floorGeometry, Transform(Vec3(0, 0, 0)));
    RigidDynamic* rock = AddDynamic(shapes.cubeGeometry, Transform(Vec3(0, 2, 0)));
    Run(4.0f);
    EXPECT_NEAR(rock->getGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_NEAR(rock->getGlobalPose().p.x, 0.0f, 1e-3f);
    EXPECT_TRUE(rock->isSleeping());
    EXPECT_EQ(events.contactsFound, 1) << "one touch, however many steps it rests";
    EXPECT_EQ(events.contactsLost, 0);
    s_ShaderCalls = 0;
}

TEST_F(KitHullSimulationTest, TwoHullsStackOnAMeshFloorForFiveSeconds)
{
    KitTestMeshes& shapes = *m_Meshes;
    AddStatic(shapes.floorGeometry, Transform(Vec3(0, 0, 0)));
    RigidDynamic* lower = AddDynamic(shapes.cubeGeometry, Transform(Vec3(0, 0.5f, 0)));
    RigidDynamic* upper = AddDynamic(shapes.cubeGeometry, Transform(Vec3(0, 1.5f, 0)));
    Run(5.0f);
    for (const auto& [body, height] : {std::pair{lower, 0.5f}, std::pair{upper, 1.5f}})
    {
        SCOPED_TRACE(height);
        const Vec3 p = body->getGlobalPose().p;
        EXPECT_NEAR(p.y, height, 0.03f);
        EXPECT_NEAR(p.x, 0.0f, 0.01f);
        EXPECT_NEAR(p.z, 0.0f, 0.01f);
    }
}
}

namespace kit3d::test
{
namespace
{
// What one contact pair's stream held, copied during the callback.
class StreamRecorder : public SimulationEventCallback
{
public:
    void onConstraintBreak(ConstraintInfo*, uint32_t) override {}
    void onWake(Actor**, uint32_t) override {}
    void onSleep(Actor**, uint32_t) override {}
    void onTrigger(TriggerPair* pairs, uint32_t count) override
    {
        // A shape that left the scene is still there to be named during this fetch.
        for (uint32_t i = 0; i < count; ++i)
            removedShapeKinds.push_back(static_cast<int>(pairs[i].otherShape->getGeometryType()));
    }
    void onContact(const ContactPairHeader&, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const ContactPair& pair = pairs[i];
            streamSize = pair.contactStreamSize;
            hasImpulses = (pair.flags & eINTERNAL_HAS_IMPULSES) != 0;
            points.clear();
            for (ContactStreamIterator contacts(pair.contactStream, pair.contactStreamSize); contacts.hasNextContact();)
            {
                contacts.nextContact();
                points.push_back(contacts.getContactNormal());
            }
            impulseSum = 0.0f;
            if (const float* impulses = ContactImpulses(pair))
                for (size_t p = 0; p < points.size(); ++p)
                    impulseSum += impulses[p];
        }
    }
    uint32_t streamSize = 0;
    bool hasImpulses = false;
    std::vector<Vec3> points;
    float impulseSum = 0.0f;
    std::vector<int> removedShapeKinds;
};
}

TEST_F(KitSimulationTest, AContactPairStreamsItsPointsAndTheirImpulsesFollowAtTheStreamsPaddedEnd)
{
    CreateScene(m_InlineDispatcher, &CountingShader);
    StreamRecorder stream;
    m_Scene->setSimulationEventCallback(&stream);
    Ground();
    AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 0.5f, 0)), 2.0f);
    Run(0.5f);
    ASSERT_EQ(stream.points.size(), 4u) << "a box resting on a box";
    EXPECT_EQ(stream.streamSize, 4u * sizeof(ContactStreamPoint));
    EXPECT_TRUE(stream.hasImpulses);
    for (const Vec3& normal : stream.points)
        EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-4f);
    // At rest the impulses of a step carry the box's weight over the step.
    EXPECT_NEAR(stream.impulseSum, 2.0f * 9.81f * kStep, 0.02f);
    s_ShaderCalls = 0;
}

TEST_F(KitSimulationTest, AShapeDetachedFromItsActorStaysReadableUntilTheNextFetchHasReportedItsLoss)
{
    StreamRecorder events;
    m_Scene->setSimulationEventCallback(&events);
    AddStatic(BoxGeometry(Vec3(2, 2, 2)), Transform(Vec3(0, 0, 0)), eTRIGGER_SHAPE | eSCENE_QUERY_SHAPE);
    RigidDynamic* ball = AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 0, 0)));
    ball->setActorFlag(eDISABLE_GRAVITY, true);
    Step();
    ASSERT_EQ(events.removedShapeKinds.size(), 1u) << "the ball entered";
    ball->detachShape(*FirstShape(*ball));
    const int liveDetached = m_Allocator.liveBlocks();
    Step();
    ASSERT_EQ(events.removedShapeKinds.size(), 2u) << "the loss is reported";
    EXPECT_EQ(events.removedShapeKinds[1], static_cast<int>(GeometryType::eSPHERE))
        << "the detached shape still reads during the fetch";
    EXPECT_EQ(m_Allocator.liveBlocks(), liveDetached - 1) << "and is freed after it";
    m_Scene->setSimulationEventCallback(nullptr);
}
}
