/*
 * Sends rays and overlap shapes through the fixture's scene and checks which shapes answer, at
 * what distance and in what order. A shape's query word0 decides what WordFilter answers before
 * the hit is computed, and the post-filter then judges the hit itself, so SetQueryWord has to be
 * called before the query. BatchRecorder collects touches as they are handed over, while tests
 * interested in the closest block use a RaycastBuffer. The fixture's m_Actors keeps the actors in
 * the order they were added. The last test leaves queries aside and checks that setters given bad
 * values report them and change nothing.
 */
#include "Platform/PhysX/KitGeometryQuery.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

#include <cmath>
#include <vector>

namespace kit3d::test
{
namespace
{
// Records what the filter saw and answers by the shape's query word0 (0 none, 1 touch, 2 block);
// the post-filter drops hits at distance 0.
class WordFilter : public QueryFilterCallback
{
public:
    QueryHitType preFilter(const FilterData&, const Shape* shape, const RigidActor*, uint16_t&) override
    {
        ++preFilterCalls;
        // The word is cast without a range check, so a test must set 0, 1 or 2.
        return static_cast<QueryHitType>(shape->getQueryFilterData().word0);
    }
    QueryHitType postFilter(const FilterData&, const RaycastHit& hit) override
    {
        ++postFilterCalls;
        // Each surviving hit gets the same kind, whatever the pre-filter answered for its shape. A
        // test that needs both kinds in one query has to override this.
        return hit.distance > 0.0f ? touchOrBlock : QueryHitType::eNONE;
    }
    int preFilterCalls = 0;
    int postFilterCalls = 0;
    QueryHitType touchOrBlock = QueryHitType::eTOUCH;
};

// Keeps every batch it receives.
class BatchRecorder : public RaycastCallbackBase
{
public:
    // The base receives the buffer's address before that member is constructed, so its constructor
    // may keep the pointer but not use the elements. The 128 must match the array's size below.
    BatchRecorder() : RaycastCallbackBase(m_Buffer, 128) {}
    // The hits are copied out because the same buffer is filled again for the next batch.
    // Returning true lets the query go on; false would end it early.
    bool processTouches(const RaycastHit* buffer, uint32_t count) override
    {
        batches.push_back(count);
        hits.insert(hits.end(), buffer, buffer + count);
        return true;
    }
    std::vector<uint32_t> batches;
    std::vector<RaycastHit> hits;

private:
    RaycastHit m_Buffer[128];
};

constexpr uint16_t kFiltered = eSTATIC | eDYNAMIC | ePREFILTER | ePOSTFILTER;
const Vec3 kDown(0, -1, 0);

// Starts from a default FilterData, so the shape's other query words are overwritten as well.
void SetQueryWord(Shape& shape, uint32_t word0)
{
    FilterData data;
    data.word0 = word0;
    shape.setQueryFilterData(data);
}
}

// With room for 128 hits, 300 touches arrive as two full batches and a rest of 300 - 256 = 44.
TEST_F(KitTest, ThreeHundredTouchesArriveInThreeBatchesInTheOrderTheActorsJoined)
{
    // Boxes stacked along the ray, added far to near: the touches keep that order.
    for (int index = 0; index < 300; ++index)
    {
        // Box n has its top at 0.4 - n, and the ray starts at y = 1, so it is met at a distance of
        // 0.6 + n. Word 1 makes each box a touch, so none stops the ray.
        RigidStatic* box = AddStatic(BoxGeometry(Vec3(0.4f, 0.4f, 0.4f)), Transform(Vec3(0, -float(index), 0)));
        SetQueryWord(*FirstShape(*box), 1);
    }
    WordFilter filter;
    BatchRecorder recorder;
    EXPECT_TRUE(m_Scene->raycast(Vec3(0, 1, 0), kDown, kMaxFloat, recorder, ePOSITION | eNORMAL | eDISTANCE,
                                 QueryFilterData(FilterData(), kFiltered), &filter));
    EXPECT_EQ(recorder.batches, (std::vector<uint32_t>{128, 128, 44}));
    ASSERT_EQ(recorder.hits.size(), 300u);
    for (size_t index = 0; index < recorder.hits.size(); ++index)
    {
        EXPECT_EQ(recorder.hits[index].actor, m_Actors[index]);
        // The tolerance is wider than elsewhere because distances reach about 300, where
        // neighbouring floats are some 3e-5 apart.
        EXPECT_NEAR(recorder.hits[index].distance, 0.6f + float(index), 1e-3f);
    }
    EXPECT_FALSE(recorder.hasBlock);
}

TEST_F(KitTest, TheClosestBlockWinsAndCutsOffTheTouchesBehindIt)
{
    // The ray meets the shapes at 1.5 (touch), 4 (block), 7 (touch) and 9 (block). The farther
    // block is added first, so a nearer one found later has to replace it. The touch at 7 lies
    // between the blocks and must go once the block at 4 is known.
    RigidStatic* far = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -10, 0)));
    RigidStatic* nearBlock = AddStatic(SphereGeometry(1), Transform(Vec3(0, -5, 0)));
    RigidStatic* touchInFront = AddStatic(CapsuleGeometry(0.5f, 1), Transform(Vec3(0, -2, 0)));
    RigidStatic* touchBehind = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -8, 0)));
    SetQueryWord(*FirstShape(*far), 2);
    SetQueryWord(*FirstShape(*nearBlock), 2);
    SetQueryWord(*FirstShape(*touchInFront), 1);
    SetQueryWord(*FirstShape(*touchBehind), 1);
    WordFilter filter;
    filter.touchOrBlock = QueryHitType::eTOUCH;
    // The post-filter keeps each shape's own kind: answer from the pre-filter's word.
    struct KeepKind : WordFilter
    {
        QueryHitType postFilter(const FilterData&, const RaycastHit& hit) override
        {
            return static_cast<QueryHitType>(hit.shape->getQueryFilterData().word0);
        }
    } keepKind;
    BatchRecorder recorder;
    m_Scene->raycast(Vec3(0, 0, 0), kDown, kMaxFloat, recorder, ePOSITION | eNORMAL | eDISTANCE,
                     QueryFilterData(FilterData(), kFiltered), &keepKind);
    ASSERT_TRUE(recorder.hasBlock);
    EXPECT_EQ(recorder.block.actor, nearBlock);
    EXPECT_NEAR(recorder.block.distance, 4.0f, 1e-4f);
    ASSERT_EQ(recorder.hits.size(), 1u);
    EXPECT_EQ(recorder.hits[0].actor, touchInFront);
}

TEST_F(KitTest, FiltersDecideWhichShapesCountAndTheStartInsideHitCanBeDropped)
{
    RigidStatic* around = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)));
    RigidStatic* ignored = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -4, 0)));
    RigidStatic* counted = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -8, 0)));
    // Created with the simulation flag alone, so queries must pass it by even though its word says
    // block.
    RigidStatic* queryless = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -12, 0)), eSIMULATION_SHAPE);
    SetQueryWord(*FirstShape(*around), 2);
    SetQueryWord(*FirstShape(*ignored), 0);
    SetQueryWord(*FirstShape(*counted), 2);
    SetQueryWord(*FirstShape(*queryless), 2);
    WordFilter filter;
    filter.touchOrBlock = QueryHitType::eBLOCK;
    RaycastBuffer buffer;
    EXPECT_TRUE(m_Scene->raycast(Vec3(0, 0, 0), kDown, kMaxFloat, buffer, ePOSITION | eNORMAL | eDISTANCE,
                                 QueryFilterData(FilterData(), kFiltered), &filter));
    EXPECT_EQ(buffer.block.actor, counted);
    EXPECT_NEAR(buffer.block.distance, 7.0f, 1e-4f);
    // The start-inside hit reached the post-filter at distance 0 and was dropped there.
    EXPECT_EQ(filter.postFilterCalls, 2);
    // The three calls are for the surrounding, the ignored and the counted box. The shape without
    // the query flag is not even asked about.
    EXPECT_EQ(filter.preFilterCalls, 3);
}

// A NaN or infinite origin, a direction of length 2 and a NaN distance each give a plain miss.
// Unlike the bad setter arguments tested further down, they must leave no error report.
TEST_F(KitTest, ARayThatCannotBeTracedMeetsNothingAndReportsNothing)
{
    AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)));
    const float nan = std::nanf("");
    const Vec3 origins[] = {Vec3(nan, 5, 0), Vec3(0, INFINITY, 0), Vec3(0, 5, 0)};
    // The third ray is aimed at the box and would hit it with a unit direction, so its length
    // alone makes it miss.
    const Vec3 directions[] = {kDown, kDown, Vec3(0, -2, 0)};
    for (int index = 0; index < 3; ++index)
    {
        RaycastBuffer buffer;
        EXPECT_FALSE(m_Scene->raycast(origins[index], directions[index], kMaxFloat, buffer));
    }
    RaycastBuffer buffer;
    EXPECT_FALSE(m_Scene->raycast(Vec3(0, 5, 0), kDown, nan, buffer));
    EXPECT_TRUE(m_Errors.take().empty());
}

TEST_F(KitTest, StaticAndDynamicActorsAreVisitedOnlyWhenTheQueryAsksForThem)
{
    // The box is met at distance 3 and the body, in front of it, at 1. A static-only query must
    // therefore see through the nearer body.
    AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, -4, 0)));
    RigidDynamic* body = AddDynamic(SphereGeometry(1), Transform(Vec3(0, -2, 0)));
    RaycastBuffer staticOnly;
    m_Scene->raycast(Vec3(0, 0, 0), kDown, kMaxFloat, staticOnly, eDISTANCE, QueryFilterData(FilterData(), eSTATIC));
    EXPECT_NEAR(staticOnly.block.distance, 3.0f, 1e-4f);
    RaycastBuffer dynamicOnly;
    m_Scene->raycast(Vec3(0, 0, 0), kDown, kMaxFloat, dynamicOnly, eDISTANCE, QueryFilterData(FilterData(), eDYNAMIC));
    EXPECT_EQ(dynamicOnly.block.actor, body);
}

TEST_F(KitTest, OverlapsReportEveryTouchedShape)
{
    RigidStatic* box = AddStatic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)));
    RigidStatic* sphere = AddStatic(SphereGeometry(0.5f), Transform(Vec3(3, 0, 0)));
    AddStatic(CapsuleGeometry(0.5f, 1), Transform(Vec3(10, 0, 0)));
    SetQueryWord(*FirstShape(*box), 1);
    SetQueryWord(*FirstShape(*sphere), 1);
    OverlapHit touches[8];
    OverlapBuffer buffer(touches, 8);
    WordFilter filter;
    // The query box covers x from 0 to 3. It overlaps the box, which ends at 1, and the sphere,
    // which starts at 2.5, but stays clear of the capsule around x = 10. Word 1 makes both hits
    // touches, so one does not hide the other.
    EXPECT_TRUE(m_Scene->overlap(BoxGeometry(Vec3(1.5f, 0.5f, 0.5f)), Transform(Vec3(1.5f, 0, 0)), buffer,
                                 QueryFilterData(FilterData(), eSTATIC | ePREFILTER), &filter));
    ASSERT_EQ(buffer.nbTouches, 2u);
    EXPECT_EQ(touches[0].actor, box);
    EXPECT_EQ(touches[1].actor, sphere);
}

TEST_F(KitTest, InvalidArgumentsAreReportedWithFileAndLineAndIgnored)
{
    RigidDynamic* body = AddDynamic(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 3, 0)));
    const float nan = std::nanf("");
    body->setGlobalPose(Transform(Vec3(nan, 0, 0)));
    body->setLinearVelocity(Vec3(INFINITY, 0, 0));
    body->setMass(nan);
    m_Scene->setGravity(Vec3(0, nan, 0));
    EXPECT_EQ(body->createShape(BoxGeometry(Vec3(1, -1, 1)), &m_Material, 1, eSIMULATION_SHAPE), nullptr);
    const std::vector<RecordingErrors::Report> reports = m_Errors.take();
    // Five bad calls, five reports: pose, velocity, mass, gravity and a box with a negative half
    // extent.
    ASSERT_EQ(reports.size(), 5u);
    for (const RecordingErrors::Report& report : reports)
    {
        EXPECT_EQ(report.code, eINVALID_PARAMETER);
        EXPECT_NE(report.file.find("Platform/PhysX/"), std::string::npos);
        EXPECT_GT(report.line, 0);
    }
    // The earlier values must still be in place, and the refused shape must not have been attached
    // beside the first one.
    EXPECT_EQ(body->getGlobalPose().p, Vec3(0, 3, 0));
    EXPECT_EQ(body->getLinearVelocity(), Vec3(0, 0, 0));
    EXPECT_EQ(body->getMass(), 1.0f);
    EXPECT_EQ(m_Scene->getGravity(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(body->getNbShapes(), 1u);
}
}
