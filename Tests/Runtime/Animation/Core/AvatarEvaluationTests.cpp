// The avatar steps an animator runs each frame, driven in the animator's order over the real
// avatar: root motion with the pivot foot, the feet goals held back, retargeting, IK and the
// skeleton write-out.

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Core/AvatarEvaluation.h"
#include "Runtime/Animation/Core/HumanBody.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace halvorn;

namespace
{
// The animator's part in an avatar's frame: the records it makes when it binds the avatar and the
// steps it runs after its graph evaluated.
class AvatarStepDriver
{
public:
    // The avatar must already have its constant, since the reference is bound by dereferencing
    // GetAvatarConstant(). The records are made in the body because m_Allocator is declared after
    // them and is ready by then.
    AvatarStepDriver(const Avatar& avatar, bool transforms)
        : m_Constant(*avatar.GetAvatarConstant()),
          m_Human(avatar.IsHumanAvatar())
    {
        input = CreateAvatarInput(m_Allocator);
        memory = CreateAvatarMemory(m_Constant, m_Allocator);
        workspace = CreateAvatarWorkspace(m_Constant, m_Allocator);
        // The third argument asks for a motion output whatever the avatar has. Frame writes the
        // delta time through it, and a generic avatar with no root motion bone would otherwise get
        // none.
        output = CreateAvatarOutput(m_Constant, transforms, true, m_Allocator);
        workspace->m_WriteBack = true;
    }
    ~AvatarStepDriver()
    {
        DestroyAvatarOutput(output, m_Allocator);
        DestroyAvatarWorkspace(workspace, m_Allocator);
        DestroyAvatarMemory(memory, m_Allocator);
        DestroyAvatarInput(input, m_Allocator);
    }

    // graph stands for the animation graph: it fills the output's motion and human pose.
    void Frame(float dt, const std::function<void(AvatarOutput&)>& graph)
    {
        // Both places need the time: ComputeAvatarX works from the motion output's delta time and
        // StabilizeFootGoal from the input's, as the tests that call these steps on their own
        // show.
        input->m_DeltaTime = dt;
        output->m_MotionOutput->m_DeltaTime = dt;
        graph(*output);
        ComputeAvatarX(m_Constant, *input, *memory, *workspace, *output);
        // AdvanceAvatarX is not handed the workspace, so it takes the body's movement from the
        // output. It must follow ComputeAvatarX, which puts the pivot correction into the output's
        // velocity, or the body would move without it.
        AdvanceAvatarX(m_Constant, *input, *output, *memory);
        RetargetAvatarPose(m_Constant, *input, *output, *memory, *workspace, true);
        if (workspace->m_WriteBack)
        {
            // The solve changes the workspace's body pose in place. With the write-out first, the
            // skeleton would show the feet as they were before they reached their goals.
            SolveAvatarIK(m_Constant, *input, *output, *memory, *workspace, workspace->m_IKHints);
            WriteAvatarSkeletonPose(m_Constant, *input, *output, *memory, *workspace);
        }
        // Cleared last, so that each step of the first frame sees the flag and none compares with
        // a pivot or feet that no frame has set.
        memory->m_FirstEval = false;
    }

    const AvatarConstant& Constant() const { return m_Constant; }
    bool IsHuman() const { return m_Human; }

    AvatarInput* input;
    AvatarMemory* memory;
    AvatarWorkspace* workspace;
    AvatarOutput* output;

private:
    memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    // Held by reference, so the constant must outlive the driver. Tests that make their own
    // constant keep the driver in an inner block that ends before the constant is destroyed.
    const AvatarConstant& m_Constant;
    bool m_Human;
};

bool IsFiniteXform(const xform& x)
{
    for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z})
        if (!std::isfinite(v))
            return false;
    return true;
}

void StandStill(AvatarOutput& output)
{
    output.m_HumanPoseOutput->m_GoalArray[0].m_X.t = {-0.1f, 0.05f, 0.0f, 0.0f};
    output.m_HumanPoseOutput->m_GoalArray[1].m_X.t = {0.1f, 0.05f, 0.0f, 0.0f};
}
}

TEST(AvatarSteps, TheFirstEvaluationAppliesNoPivotCorrection)
{
    HumanoidFixture humanoid;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    for (bool first : {true, false})
    {
        SCOPED_TRACE(first);
        AvatarStepDriver driver(avatar, true);
        MotionOutput& motion = *driver.output->m_MotionOutput;
        motion.m_DeltaTime = 0.1f;
        motion.m_Velocity = {0.0f, 0.0f, 1.0f, 0.0f};
        motion.m_HorizontalMotion = 1.0f;
        motion.m_LeftFootX.t = {-0.1f, 0.0f, 0.0f, 0.0f};
        motion.m_RightFootX.t = {0.1f, 0.0f, 0.0f, 0.0f};
        driver.memory->m_FirstEval = first;
        // The remembered pivot lies away from the feet's midpoint, which is the origin here. Its
        // height of 0.7 must not reach the result.
        driver.memory->m_Pivot = {0.3f, 0.7f, 0.2f, 0.0f};
        // Half of the offset is made up within one step: (0.3, 0.2) times 0.5 is (0.15, 0.1), and
        // over 0.1 seconds that is 1.5 in x and 1 in z. Added to the velocity of 1 in z it gives
        // (1.5, 0, 2). In the first evaluation the velocity stays as it was.
        driver.input->m_FeetPivotFactor = 0.5f;
        ComputeAvatarX(driver.Constant(), *driver.input, *driver.memory, *driver.workspace, *driver.output);
        // The old pivot reference is midway between the feet (weight 0.5): offset (0.3, ., 0.2).
        const float4 expected = first ? float4{0.0f, 0.0f, 1.0f, 0.0f} : float4{1.5f, 0.0f, 2.0f, 0.0f};
        ExpectNear4(motion.m_Velocity, expected, 1e-5f);
        // The workspace gets this frame's step, made from the corrected velocity: (0, 0, 0.1) in
        // the first pass and (0.15, 0, 0.2) in the second.
        ExpectNear4(driver.workspace->m_AvatarX.t, expected * 0.1f, 1e-6f);
    }
}

// The weight is the left foot's share of the distance both feet moved, and it slides the pivot
// from the left foot at 0 to the right foot at 1. Distances of 0.3 and 0.1 give 0.3 / 0.4 = 0.75,
// nearer the slower right foot. With both feet still there is no share to take, and without
// horizontal motion none is used; the weight is then the neutral 0.5.
TEST(AvatarSteps, PivotWeightFollowsTheSlowerFoot)
{
    struct Case
    {
        const char* name;
        float4 leftFootOffset, rightFootOffset;
        float horizontal;
        float weight;
    };
    const Case cases[] = {
        {"both feet still", {0, 0, 0, 0}, {0, 0, 0, 0}, 1.0f, 0.5f},
        {"left foot moves", {0, 0, 0.1f, 0}, {0, 0, 0, 0}, 1.0f, 1.0f},
        {"right foot moves", {0, 0, 0, 0}, {0, 0, 0.1f, 0}, 1.0f, 0.0f},
        {"left three times the right", {0, 0, 0.3f, 0}, {0, 0, 0.1f, 0}, 1.0f, 0.75f},
        {"no horizontal motion", {0, 0, 0.3f, 0}, {0, 0, 0.1f, 0}, 0.0f, 0.5f},
    };
    HumanoidFixture humanoid;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The new memory still has its first evaluation flag set, so the weight and pivot are
        // shown to update even in a frame that gets no pivot correction.
        AvatarStepDriver driver(avatar, true);
        MotionOutput& motion = *driver.output->m_MotionOutput;
        motion.m_DeltaTime = 0.1f;
        motion.m_HorizontalMotion = c.horizontal;
        HumanPose& pose = *driver.output->m_HumanPoseOutput;
        pose.m_GoalArray[0].m_X.t = {-0.1f, 0.0f, 0.4f, 0.0f};
        pose.m_GoalArray[1].m_X.t = {0.1f, 0.0f, 0.6f, 0.0f};
        // The frame's feet lie where the goals were, moved back by each foot's own motion.
        motion.m_LeftFootX.t = pose.m_GoalArray[0].m_X.t - c.leftFootOffset;
        motion.m_RightFootX.t = pose.m_GoalArray[1].m_X.t - c.rightFootOffset;
        ComputeAvatarX(driver.Constant(), *driver.input, *driver.memory, *driver.workspace, *driver.output);
        EXPECT_FLOAT_EQ(driver.memory->m_PivotWeight, c.weight);
        // The new pivot comes from the goals, where the feet are now, and not from the motion's
        // foot transforms, where they were. The next frame measures its offset from it.
        ExpectNear4(driver.memory->m_Pivot,
                    pose.m_GoalArray[0].m_X.t + (pose.m_GoalArray[1].m_X.t - pose.m_GoalArray[0].m_X.t) * c.weight,
                    1e-6f);
    }
}

// The feet goal hold: the sideways spacing always applies; the speed limit only with its flag, after
// the first frame, and with time passing.
TEST(AvatarSteps, FeetGoalsAreHeldByTheSpeedLimitAndSpacedSideways)
{
    struct Case
    {
        const char* name;
        bool limit;
        bool first;
        float dt;
        // The goals lie 0.03 from the memory feet. At 0.05 units a second a foot could cover 0.005
        // in 0.1 seconds, so its goal goes right back to the memory foot, not part of the way. At
        // 50 it could cover 5, so the goal stands.
        float footSpeed;
        bool held; // the goal ends at the memory foot
    };
    // The first row holds the feet, and each later row changes one value of it, so a failing row
    // names the condition that went wrong.
    const Case cases[] = {
        {"slow feet are held", true, false, 0.1f, 0.05f, true},
        {"fast feet follow", true, false, 0.1f, 50.0f, false},
        {"no speed limit", false, false, 0.1f, 0.05f, false},
        {"the first evaluation", true, true, 0.1f, 0.05f, false},
        {"a zero-length update keeps the feet", true, false, 0.0f, 0.05f, false},
    };
    HumanoidFixture humanoid;
    humanoid.Human().m_FeetSpacing = 0.1f;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarStepDriver driver(avatar, true);
        driver.input->m_StabilizeFeet = c.limit;
        driver.input->m_DeltaTime = c.dt;
        driver.memory->m_FirstEval = c.first;
        // Tilted too, so the sideways move has a height to drop.
        const float4 turn = QuaternionProduct(AxisAngle(0.0f, 1.0f, 0.0f, 0.5f), AxisAngle(1.0f, 0.0f, 0.0f, 0.4f));
        driver.memory->m_LeftFootX = MakeXform({-0.1f, 0.0f, 0.0f, 0.0f}, turn);
        driver.memory->m_RightFootX = MakeXform({0.1f, 0.0f, 0.0f, 0.0f}, turn);
        driver.output->m_MotionOutput->m_LeftFootSpeedT = c.footSpeed;
        driver.output->m_MotionOutput->m_RightFootSpeedT = c.footSpeed;
        HumanPose& pose = *driver.output->m_HumanPoseOutput;
        const xform leftGoal = MakeXform({-0.1f, 0.0f, 0.03f, 0.0f}, turn);
        const xform rightGoal = MakeXform({0.1f, 0.0f, 0.03f, 0.0f}, turn);
        pose.m_GoalArray[0].m_X = leftGoal;
        pose.m_GoalArray[1].m_X = rightGoal;
        // The first argument is 1 for the left foot and 0 for the right, the opposite of the goal
        // array, where index 0 is the left foot.
        StabilizeFootGoal(1, driver.Constant(), *driver.input, *driver.memory, *driver.workspace, *driver.output);
        StabilizeFootGoal(0, driver.Constant(), *driver.input, *driver.memory, *driver.workspace, *driver.output);

        // The spacing of 0.1 runs along the foot's own z axis. Its height is dropped and the rest
        // is not stretched to make up for it, so a tilted foot moves a little less than 0.1, the
        // left one against the axis and the right one along it.
        float4 sideways = RotateVector(turn, {0.0f, 0.0f, 0.1f, 0.0f});
        sideways.y = 0.0f;
        const float4 leftBase = c.held ? float4{-0.1f, 0.0f, 0.0f, 0.0f} : leftGoal.t;
        const float4 rightBase = c.held ? float4{0.1f, 0.0f, 0.0f, 0.0f} : rightGoal.t;
        ExpectNear4(pose.m_GoalArray[0].m_X.t, leftBase - sideways, 1e-5f);
        ExpectNear4(pose.m_GoalArray[1].m_X.t, rightBase + sideways, 1e-5f);
        EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 1.0f);
        EXPECT_EQ(pose.m_GoalArray[1].m_WeightR, 1.0f);
        EXPECT_TRUE(IsFiniteXform(driver.memory->m_LeftFootX));
        // The memory foot keeps the held position without the sideways spacing, which at this step
        // goes into the goal alone.
        if (c.held)
            ExpectNear4(driver.memory->m_LeftFootX.t, {-0.1f, 0.0f, 0.0f, 0.0f}, 1e-6f);
    }
}

TEST(AvatarSteps, AnAvatarWithoutAHumanOnlyAdvancesItsBody)
{
    SkeletonSource source;
    source.nodes = {{-1, -1}, {0, -1}};
    AnimationBlob<Skeleton> skeleton = BuildSkeleton(source);
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    SkeletonPose* pose = CreateSkeletonPose(skeleton.Get(), allocator);
    AvatarConstant* constant =
        CreateAvatarConstant(&skeleton.Get(), pose, pose, nullptr, nullptr, 1, kIdentityXform, allocator);
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(constant);
    ASSERT_FALSE(avatar.IsHumanAvatar());
    {
        AvatarStepDriver driver(avatar, false);
        const xform matricesBefore = MatrixToXform(driver.output->m_SkeletonMatrixPoseOutput->m_X[1]);
        driver.Frame(0.5f, [](AvatarOutput& output) { output.m_MotionOutput->m_Velocity = {2.0f, 0.0f, 0.0f, 0.0f}; });
        ExpectNear4(driver.memory->m_AvatarX.t, {1.0f, 0.0f, 0.0f, 0.0f}, 1e-6f);
        // The workspace step is still identity although the memory's transform has moved 1 unit (2
        // a second for 0.5 seconds), so the advance comes straight from the output's velocity.
        ExpectNearXform(driver.workspace->m_AvatarX, kIdentityXform, 0.0f);
        EXPECT_EQ(driver.memory->m_PivotWeight, 0.5f);
        // Write-back is on, yet the matrices keep their exact values: without a human the
        // write-out changes none of them.
        ExpectNearXform(MatrixToXform(driver.output->m_SkeletonMatrixPoseOutput->m_X[1]), matricesBefore, 0.0f);
        ExpectNear4(driver.output->m_MotionOutput->m_Velocity, {2.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
    }
    // The avatar gives up the constant before it is freed. The driver, which refers to it as well,
    // has already ended with the inner block.
    avatar.SetAvatarConstant(nullptr);
    DestroyAvatarConstant(constant, allocator);
    DestroySkeletonPose(pose, allocator);
}

TEST(AvatarSteps, MatrixAndTransformOutputsAgree)
{
    HumanoidFixture humanoid(HumanoidOptions{.tiltedAxes = true});
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    AvatarStepDriver transforms(avatar, true);
    AvatarStepDriver matrices(avatar, false);
    ASSERT_NE(transforms.output->m_SkeletonPoseOutput, nullptr);
    ASSERT_NE(matrices.output->m_SkeletonMatrixPoseOutput, nullptr);
    auto graph = [](AvatarOutput& output) {
        HumanPose& pose = *output.m_HumanPoseOutput;
        for (int m = 0; m < kMuscleCount; ++m)
            pose.m_DoFArray[m] = 0.4f * std::sin(1.7f * static_cast<float>(m));
        pose.m_RootX = MakeXform({0.0f, 1.0f, 0.0f, 0.0f}, AxisAngle(0.0f, 1.0f, 0.0f, 0.3f));
        output.m_MotionOutput->m_Velocity = {0.3f, 0.0f, 1.0f, 0.0f};
        output.m_MotionOutput->m_AngularVelocity = {0.0f, 0.5f, 0.0f, 0.0f};
    };
    for (AvatarStepDriver* driver : {&transforms, &matrices})
    {
        driver->memory->m_AvatarX = MakeXform({1.0f, 0.0f, 2.0f, 0.0f}, AxisAngle(0.0f, 1.0f, 0.0f, -0.8f));
        driver->Frame(0.2f, graph);
    }
    const SkeletonPose& pose = *transforms.output->m_SkeletonPoseOutput;
    const SkeletonMatrixPose& matrix = *matrices.output->m_SkeletonMatrixPoseOutput;
    ASSERT_EQ(pose.m_Count, matrix.m_Count);
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        SCOPED_TRACE(i);
        // Both forms hold each node relative to its parent, so converting the transform is enough
        // and no walk down the tree is needed.
        const float4x4 expected = XformToMatrix(pose.m_X[i]);
        for (int col = 0; col < 4; ++col)
            ExpectNear4(matrix.m_X[i].m_Col[col], expected.m_Col[col], 1e-4f);
    }
    // Node 0 carries the body transform; the hips sit below it where the body was retargeted to.
    ExpectNearXform(pose.m_X[0], transforms.memory->m_AvatarX, 1e-6f);
}

// Sixty frames of walking: the body moves by the root motion, the feet stay finite and held, and
// frames of zero length in between change nothing.
TEST(AvatarSteps, AWalkAdvancesByItsRootMotionAndZeroLengthFramesChangeNothing)
{
    HumanoidFixture humanoid;
    humanoid.Human().m_FeetSpacing = 0.05f;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    auto walk = [](int frame) {
        return [frame](AvatarOutput& output) {
            MotionOutput& motion = *output.m_MotionOutput;
            motion.m_Velocity = {0.0f, 0.0f, 1.2f, 0.0f};
            motion.m_AngularVelocity = {0.0f, 0.2f, 0.0f, 0.0f};
            motion.m_HorizontalMotion = 1.0f;
            // The feet swing in opposite phase, and their speeds run between 0 and 1.2, one foot
            // being fast while the other is slow.
            const float phase = static_cast<float>(frame) * 0.2f;
            motion.m_LeftFootSpeedT = 0.6f + 0.6f * std::sin(phase);
            motion.m_RightFootSpeedT = 0.6f - 0.6f * std::sin(phase);
            HumanPose& pose = *output.m_HumanPoseOutput;
            pose.m_RootX = MakeXform({0.0f, 1.0f, 0.0f, 0.0f}, kIdentityQuaternion);
            pose.m_GoalArray[0].m_X.t = {-0.1f, 0.05f, 0.2f * std::sin(phase), 0.0f};
            pose.m_GoalArray[1].m_X.t = {0.1f, 0.05f, -0.2f * std::sin(phase), 0.0f};
            // These are the feet one frame earlier, as phase - 0.2 is the phase of frame - 1. The
            // distance to the goal is thus the foot's movement in this frame, which the pivot
            // weight is made from.
            motion.m_LeftFootX.t = {-0.1f, 0.05f, 0.2f * std::sin(phase - 0.2f), 0.0f};
            motion.m_RightFootX.t = {0.1f, 0.05f, -0.2f * std::sin(phase - 0.2f), 0.0f};
            pose.m_DoFArray[21] = 0.3f * std::sin(phase);
            pose.m_DoFArray[29] = -0.3f * std::sin(phase);
        };
    };
    auto run = [&](bool pauses) {
        // Held by pointer so that run can return it. A copy of the driver would share its raw
        // record pointers, and the records would be freed twice.
        auto driver = std::make_unique<AvatarStepDriver>(avatar, true);
        driver->input->m_FeetIK = true;
        driver->input->m_StabilizeFeet = true;
        for (int frame = 0; frame < 60; ++frame)
        {
            driver->Frame(1.0f / 60.0f, walk(frame));
            // Nine of the sixty frames, 3, 10 and so on up to 59, are repeated with the same graph
            // and no time passing.
            if (pauses && frame % 7 == 3)
                driver->Frame(0.0f, walk(frame));
            // Checked after each frame, since the pivot correction turns a distance into a
            // velocity, where a zero delta time could give a NaN. Once in the memory it would
            // carry into later frames.
            EXPECT_TRUE(IsFiniteXform(driver->memory->m_AvatarX)) << frame;
            EXPECT_TRUE(IsFiniteXform(driver->memory->m_LeftFootX)) << frame;
            EXPECT_TRUE(IsFiniteXform(driver->memory->m_RightFootX)) << frame;
            EXPECT_TRUE(std::isfinite(driver->memory->m_PivotWeight)) << frame;
            EXPECT_GE(driver->memory->m_PivotWeight, 0.0f);
            EXPECT_LE(driver->memory->m_PivotWeight, 1.0f);
            for (uint32_t i = 0; i < driver->output->m_SkeletonPoseOutput->m_Count; ++i)
                EXPECT_TRUE(IsFiniteXform(driver->output->m_SkeletonPoseOutput->m_X[i])) << frame << " node " << i;
        }
        return driver;
    };
    auto steady = run(false);
    auto paused = run(true);
    // Most of a second of walking at 1.2 units a second, turning 0.2 radians a second.
    EXPECT_GT(steady->memory->m_AvatarX.t.z, 1.0f);
    // A velocity of 1.2 along a heading that turns 0.2 radians in the second gives about 1.19 in
    // z. The bounds leave room for the pivot correction on both sides.
    EXPECT_LT(steady->memory->m_AvatarX.t.z, 1.3f);
    // (The runtime's polynomial sine and cosine turn the rotation deltas a little short.)
    EXPECT_NEAR(steady->memory->m_AvatarX.q.y, std::sin(0.1f), 2e-3f);
    ExpectNearXform(paused->memory->m_AvatarX, steady->memory->m_AvatarX, 1e-4f);
}

TEST(AvatarSteps, SolvingTheAvatarsIKKeepsTheFeetAndClearsTheWeights)
{
    HumanoidFixture humanoid;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    AvatarStepDriver driver(avatar, true);
    // A full frame first gives the workspace a retargeted pose to solve on. The goal and weights
    // are set after it, because the frame's own solve would clear them.
    driver.Frame(0.1f, StandStill);
    HumanPose& pose = *driver.output->m_HumanPoseOutput;
    pose.m_GoalArray[0].m_X = MakeXform({-0.12f, 0.1f, 0.05f, 0.0f}, AxisAngle(0, 1, 0, 0.2f));
    pose.m_GoalArray[0].m_WeightT = 1.0f;
    pose.m_LookAtWeight = {0.0f, 0.5f, 0.5f, 0.0f};
    // The hints come from the pose before the solve, with the body transform at the root.
    SkeletonPose& before = humanoid.NewPose();
    // SolveAvatarIK works on this pose in place, so what the hints are made from must be copied
    // before the call.
    CopySkeletonPose(*driver.workspace->m_BodySkeletonPoseWs, before);
    before.m_X[0] = pose.m_RootX;
    SkeletonPose& beforeGlobal = humanoid.NewPose();
    SkeletonPoseComputeGlobal(humanoid.Skeleton(), before, beforeGlobal);
    SolveAvatarIK(driver.Constant(), *driver.input, *driver.output, *driver.memory, *driver.workspace, true);
    ExpectNearXform(driver.memory->m_LeftFootX, pose.m_GoalArray[0].m_X, 0.0f);
    ExpectNearXform(driver.memory->m_RightFootX, pose.m_GoalArray[1].m_X, 0.0f);
    // The solve uses up its weights, so a goal does not pull again until something sets its weight
    // anew.
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.0f);
    ExpectNear4(pose.m_LookAtWeight, {0, 0, 0, 0}, 0.0f);
    // For goal 3 the hint is the position of the right lower arm's node, the middle joint of the
    // limb.
    ExpectNear4(pose.m_GoalArray[3].m_HintT, beforeGlobal.m_X[static_cast<uint32_t>(humanoid.Node(kRightLowerArm))].t,
                1e-6f);
    ExpectNear4(pose.m_GoalArray[0].m_HintT, ComputeGoalHintPosition(humanoid.Human(), beforeGlobal, 0), 1e-6f);
    SkeletonPose& global = humanoid.NewPose();
    SkeletonPoseComputeGlobal(humanoid.Skeleton(), *driver.workspace->m_BodySkeletonPoseWs, global);
    // The left foot reached its goal's ankle.
    ExpectNear4(global.m_X[static_cast<uint32_t>(humanoid.Node(kLeftFoot))].t, pose.m_GoalArray[0].m_X.t, 1e-4f);
}

TEST(AvatarSteps, SlowFootTurnsAreHeldAndFastOnesFollow)
{
    HumanoidFixture humanoid;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    for (float angularSpeed : {0.05f, 100.0f})
    {
        SCOPED_TRACE(angularSpeed);
        AvatarStepDriver driver(avatar, true);
        driver.input->m_StabilizeFeet = true;
        driver.input->m_DeltaTime = 0.1f;
        driver.memory->m_FirstEval = false;
        driver.memory->m_LeftFootX = MakeXform({-0.1f, 0.0f, 0.0f, 0.0f}, kIdentityQuaternion);
        driver.output->m_MotionOutput->m_LeftFootSpeedQ = angularSpeed;
        HumanGoal& goal = driver.output->m_HumanPoseOutput->m_GoalArray[0];
        const float4 turn = AxisAngle(0.0f, 1.0f, 0.0f, 0.3f);
        goal.m_X = MakeXform({-0.1f, 0.0f, 0.0f, 0.0f}, turn);
        StabilizeFootGoal(1, driver.Constant(), *driver.input, *driver.memory, *driver.workspace, *driver.output);
        ExpectSameRotation(goal.m_X.q, angularSpeed < 1.0f ? kIdentityQuaternion : turn, 2e-3f);
        // The memory takes the rotation the goal ended with, held or followed, so the next frame
        // is compared with what was in fact used.
        ExpectSameRotation(driver.memory->m_LeftFootX.q, goal.m_X.q, 0.0f);
    }
}

// An avatar skeleton with a node of its own between its root and the human's: the write-out places
// the hips so that the world pose is the retargeted one, in both output forms.
TEST(AvatarSteps, TheSkeletonOutputKeepsTheWorldPoseBelowAnExtraParentNode)
{
    HumanoidFixture humanoid;
    const Skeleton& human = humanoid.Skeleton();
    SkeletonSource source;
    source.nodes.push_back({-1, -1});
    source.ids.push_back(9999);
    for (uint32_t node = 0; node < human.m_Count; ++node)
    {
        // Human node k is avatar node k + 1, with the same ID; the human's root hangs from the new root.
        source.nodes.push_back({human.m_Node[node].m_ParentId + 1, -1});
        source.ids.push_back(human.m_ID[node]);
    }
    AnimationBlob<Skeleton> skeleton = BuildSkeleton(source);
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    SkeletonPose* pose = CreateSkeletonPose(skeleton.Get(), allocator);
    // The human's root node gets a pose of its own. With identity here the hips could be copied
    // across unchanged, and the test would pass without the write-out taking this parent into
    // account.
    pose->m_X[1] = MakeXform({0.0f, 0.5f, 0.2f, 0.0f}, AxisAngle(0.0f, 0.0f, 1.0f, 0.3f));
    for (uint32_t node = 1; node < human.m_Count; ++node)
        pose->m_X[node + 1] = humanoid.DefaultPose().m_X[node];
    AvatarConstant* constant =
        CreateAvatarConstant(&skeleton.Get(), pose, pose, &humanoid.Human(), nullptr, -1, kIdentityXform, allocator);
    // The fixed indices below rest on this: human node 0 is avatar node 1, so the hips, human node
    // 1, are avatar node 2.
    ASSERT_EQ(constant->m_HumanSkeletonIndexArray[0], 1);
    {
        Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
        avatar.SetAvatarConstant(constant);
        ASSERT_TRUE(avatar.IsHumanAvatar());
        AvatarStepDriver transforms(avatar, true);
        AvatarStepDriver matrices(avatar, false);
        auto graph = [](AvatarOutput& output) {
            HumanPose& humanPose = *output.m_HumanPoseOutput;
            for (int m = 0; m < kMuscleCount; ++m)
                humanPose.m_DoFArray[m] = 0.3f * std::cos(static_cast<float>(m));
            humanPose.m_RootX = MakeXform({0.1f, 0.95f, 0.0f, 0.0f}, AxisAngle(0.0f, 1.0f, 0.0f, 0.5f));
        };
        for (AvatarStepDriver* driver : {&transforms, &matrices})
        {
            driver->memory->m_AvatarX = MakeXform({1.0f, 0.0f, -2.0f, 0.0f}, AxisAngle(0.0f, 1.0f, 0.0f, 1.0f));
            // With no time passing the bodies stay where they were put, so the write-out is tested
            // apart from the root motion.
            driver->Frame(0.0f, graph);
        }
        // The retargeted hips in the world, from the workspace's human pose.
        const SkeletonPose& retargeted = *transforms.workspace->m_BodySkeletonPoseWs;
        // Node 0 of the retargeted pose places the body in the world and node 1 is the hips below
        // it.
        const xform hipsWorld = ComposeXform(retargeted.m_X[0], retargeted.m_X[1]);

        SkeletonPose* world = CreateSkeletonPose(skeleton.Get(), allocator);
        SkeletonPoseComputeGlobal(skeleton.Get(), *transforms.output->m_SkeletonPoseOutput, *world);
        ExpectNearXform(world->m_X[0], transforms.memory->m_AvatarX, 1e-6f);
        // World hips are node 0 times node 1 times node 2, so the hips' own transform has to undo
        // the extra node's offset and tilt.
        ExpectNear4(world->m_X[2].t, hipsWorld.t, 1e-5f);
        ExpectSameRotation(world->m_X[2].q, hipsWorld.q, 1e-5f);
        // The extra node keeps its own pose.
        ExpectNearXform(transforms.output->m_SkeletonPoseOutput->m_X[1], pose->m_X[1], 1e-6f);
        for (uint32_t node = 0; node < world->m_Count; ++node)
        {
            SCOPED_TRACE(node);
            const float4x4 expected = XformToMatrix(transforms.output->m_SkeletonPoseOutput->m_X[node]);
            for (int col = 0; col < 4; ++col)
                ExpectNear4(matrices.output->m_SkeletonMatrixPoseOutput->m_X[node].m_Col[col], expected.m_Col[col],
                            1e-4f);
        }
        DestroySkeletonPose(world, allocator);
    }
    DestroyAvatarConstant(constant, allocator);
    DestroySkeletonPose(pose, allocator);
}
