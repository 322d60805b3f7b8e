// Leaf weights and durations of blend trees for each node kind.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/BlendTree.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Tests/Support/Animation/ControllerBuilder.h"
#include "Tests/Support/Animation/ControllerRun.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace blend_tree_weight_tests
{
using namespace halvorn;

// One tree over the parameters, evaluated into its own output and memory.
class BlendTreeRig
{
public:
    // Builds a controller with one layer and one state, "Blend", whose only blend tree is made of
    // the given nodes, then creates the buffers an evaluation needs. The clips are kept as bare
    // pointers, so they must outlive the rig.
    BlendTreeRig(std::vector<ParameterPlan> parameters, std::vector<BlendNodePlan> nodes,
                 std::vector<AnimationClip*> clips = {})
        : m_Controller(ControllerPlan{parameters, {StateMachinePlan{{StatePlan{"Blend", {nodes}}}}}, {LayerPlan{0}}}),
          m_Clips(std::move(clips)),
          m_Allocator(MemoryLabel::Animation)
    {
        m_Tree = GetStateBlendTree(m_Controller.State(0, 0), 0);
        m_Values = CreateValueArray(*m_Controller.Get().m_Values, m_Allocator);
        // Sized by the node count, which cannot be less than the number of leaves.
        m_Output = CreateBlendTreeOutput(static_cast<uint32_t>(nodes.size()), m_Allocator);
        m_Memory = CreateBlendTreeMemory(m_Tree->m_NodeCount, m_Allocator);
    }
    ~BlendTreeRig()
    {
        // All three buffers go back to the allocator that made them, while it is still alive. The
        // tree is not destroyed here, as the rig only borrows it.
        DestroyBlendTreeMemory(m_Memory, m_Allocator);
        DestroyBlendTreeOutput(m_Output, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
    }

    // The weight of every leaf by leaf ordinal (0 for leaves left out).
    std::vector<float> Evaluate(std::vector<float> floats)
    {
        // Floats are matched to parameters by position, so a test must list them in the order it
        // declared the parameters and pass no more than there are. A value left out keeps what the
        // previous call wrote.
        for (size_t i = 0; i < floats.size(); ++i)
            m_Values->m_FloatValues[i] = floats[i];
        const BlendTreeInput input{m_Controller.Get().m_Values.Get(), m_Values};
        // Without clips this passes a count of 0, so weights can be tested with no clip objects at
        // all.
        EvaluateBlendTree(*m_Tree, input, *m_Output, *m_Memory,
                          ControllerClipList{m_Clips.data(), static_cast<uint32_t>(m_Clips.size())});
        std::vector<float> weights;
        // Only leaves carry a clip ID, so this makes one zero for each leaf and none for inner
        // nodes.
        for (uint32_t i = 0; i < m_Tree->m_NodeCount; ++i)
            if (m_Tree->m_NodeArray[i]->m_ClipID != kNoClip)
                weights.push_back(0.0f);
        // The entries are packed at the front and end at a clip index of -1, or at the array's end
        // when it is full, so the count is tested before an entry is read. The leaf ordinal puts
        // each weight back in its place: entries for leaves 2 and 3 of four give {0, 0, w2, w3}.
        for (uint32_t e = 0; e < m_Output->m_Count && m_Output->m_Entries[e].m_ClipIndex != -1; ++e)
            weights[m_Output->m_Entries[e].m_LeafOrdinal] = m_Output->m_Entries[e].m_Weight;
        return weights;
    }
    // Holds the result of the latest Evaluate call, for tests that look at the duration or at
    // single entries.
    const BlendTreeOutput& Output() const { return *m_Output; }

private:
    BuiltController m_Controller;
    std::vector<AnimationClip*> m_Clips;
    memory::HalvornAllocator m_Allocator;
    const BlendTreeConstant* m_Tree;
    ValueArray* m_Values;
    BlendTreeOutput* m_Output;
    BlendTreeMemory* m_Memory;
};

BlendNodePlan BlendLeaf(uint32_t clip, float duration = 1.0f)
{
    BlendNodePlan leaf;
    leaf.clip = clip;
    leaf.duration = duration;
    return leaf;
}

// Lays out a root at node 0 with child i at node i + 1, playing clip i at positions[i]. Three
// positions give children {1, 2, 3} and clips 0, 1 and 2, so a weight's index in Evaluate's result
// is also its position's index.
std::vector<BlendNodePlan> Blend2dTree(uint32_t type, std::vector<BlendVector2> positions)
{
    BlendNodePlan root;
    root.type = type;
    root.x = "X";
    root.y = "Y";
    root.positions = positions;
    std::vector<BlendNodePlan> nodes{root};
    for (uint32_t i = 0; i < positions.size(); ++i)
    {
        // The vector holds a copy of root, so the child has to be added to nodes[0]. Indexing
        // again on each pass also stays valid when push_back moves the elements.
        nodes[0].children.push_back(i + 1);
        nodes.push_back(BlendLeaf(i));
    }
    return nodes;
}

// X comes before Y so that Evaluate({x, y}) fills the right slots.
const std::vector<ParameterPlan> kBlendPosition{{"X", kFloatValueType}, {"Y", kFloatValueType}};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // A size mismatch leaves this helper before the loop could index past the shorter vector. The
    // calling test itself carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "leaf " << i;
}

TEST(BlendTreeWeightTest, OneDimensionalThresholdsShareTheParameterOutAmongNeighbours)
{
    // The thresholds are 0, 1, 1 and 2. A parameter of 0.25 lies a quarter of the way from 0 to 1,
    // giving 0.75 and 0.25, while 1.5 lies between the second 1 and 2, so the first 1 gets
    // nothing. Values beyond either end give the end child everything. At exactly 1 the weights
    // add up to 2.
    BlendTreeRig rig({{"X", kFloatValueType}}, Blend1dTree("X", {0, 1, 1, 2}, {0, 1, 2, 3}));
    const struct
    {
        float x;
        std::vector<float> weights;
    } cases[] = {// Both children at 1 get all of it: a zero span counts as a full match.
                 {1.0f, {0, 1, 1, 0}},
                 {-5.0f, {1, 0, 0, 0}},
                 {0.25f, {0.75f, 0.25f, 0, 0}},
                 {1.5f, {0, 0, 0.5f, 0.5f}},
                 {9.0f, {0, 0, 0, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        ExpectWeights(rig.Evaluate({c.x}), c.weights);
    }
}

TEST(BlendTreeWeightTest, SimpleDirectionalPicksTheTwoNeighbouringDirectionsAndTheCentre)
{
    BlendTreeRig rig(kBlendPosition,
                     Blend2dTree(kBlendSimpleDirectional2d, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
    // The centre child takes what the two directions leave: (0.25, 0.25) gives 0.25 to right and
    // up and 0.5 to the centre, while (0.5, 0.5) leaves it nothing. At (3, 0) the direction's
    // weight stays at 1 instead of growing with the distance.
    const struct
    {
        float x, y;
        std::vector<float> weights;
    } cases[] = {{1, 0, {0, 1, 0, 0, 0}},
                 {0, 0, {1, 0, 0, 0, 0}},
                 {0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
                 {0.25f, 0.25f, {0.5f, 0.25f, 0.25f, 0, 0}},
                 {3, 0, {0, 1, 0, 0, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ExpectWeights(rig.Evaluate({c.x, c.y}), c.weights);
    }

    // Two children at the origin leave every weight at zero, even at (1, 0), where child 1 sits
    // exactly.
    BlendTreeRig twoCentres(kBlendPosition, Blend2dTree(kBlendSimpleDirectional2d, {{0, 0}, {1, 0}, {0, 0}}));
    ExpectWeights(twoCentres.Evaluate({1, 0}), {0, 0, 0});
    // Without a centre child the rest is shared evenly.
    BlendTreeRig noCentre(kBlendPosition, Blend2dTree(kBlendSimpleDirectional2d, {{1, 0}, {0, 1}}));
    // At the origin neither direction takes a share, so the whole 1 is left over and each of the
    // two children gets a half.
    ExpectWeights(noCentre.Evaluate({0, 0}), {0.5f, 0.5f});
}

TEST(BlendTreeWeightTest, DirectNodesUseTheirParametersAndNormaliseOnlyAboveOne)
{
    BlendNodePlan root;
    root.type = kBlendDirect;
    root.children = {1, 2};
    root.directParameters = {"A", "B"};
    root.normalized = true;
    BlendTreeRig rig({{"A", kFloatValueType}, {"B", kFloatValueType}}, {root, BlendLeaf(0), BlendLeaf(1)});
    // The values add up to 1.4, so each is divided by it: 0.6 / 1.4 = 0.428571 and 0.8 / 1.4 =
    // 0.571429.
    ExpectWeights(rig.Evaluate({0.6f, 0.8f}), {0.428571f, 0.571429f});
    // The negative value lowers the total to 0.1, which needs no normalising.
    ExpectWeights(rig.Evaluate({0.6f, -0.5f}), {0.6f, 0});
}

TEST(BlendTreeWeightTest, FreeformCartesianWithEveryChildOutOfReachGivesNoWeightsRatherThanNaN)
{
    std::vector<BlendNodePlan> nodes = Blend2dTree(kBlendFreeformCartesian2d, {{0, 0}, {1, 0}});
    // One entry for each ordered pair of the two children, 2 x 2 = 4. They are set by hand so that
    // both children end up with no influence at (5, 0), where dividing by the total would be 0 /
    // 0.
    nodes[0].pairVectors = std::vector<BlendVector2>(4, BlendVector2{1, 0});
    nodes[0].pairAverageMagnitudeInverses = std::vector<float>(4, 1.0f);
    BlendTreeRig rig(kBlendPosition, nodes);
    ExpectWeights(rig.Evaluate({5, 0}), {0, 0});
    // With no weight to average over, the duration falls back to 1 instead of 0.
    EXPECT_EQ(rig.Output().m_Duration, 1.0f);
}

TEST(BlendTreeWeightTest, FreeformWeightsAreNeverNegativeSumToOneAndChangeSmoothly)
{
    const std::vector<BlendVector2> ring{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.7f, 0.7f}};
    for (uint32_t type : {kBlendFreeformCartesian2d, kBlendFreeformDirectional2d})
    {
        SCOPED_TRACE(type);
        BlendTreeRig rig(kBlendPosition, Blend2dTree(type, ring));
        // Seeded afresh for each type, so both kinds of node are tried at the same 200 points and
        // a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-1.5f, 1.5f);
        for (int sample = 0; sample < 200; ++sample)
        {
            // Separate declarators fix the order of the two draws. As two arguments of one call
            // they could be drawn in either order.
            const float x = position(random), y = position(random);
            const std::vector<float> weights = rig.Evaluate({x, y});
            // A step of 0.0001 on each axis may move a weight by 0.01 at most, so a jump where one
            // neighbour takes over from another shows up.
            const std::vector<float> nudged = rig.Evaluate({x + 1e-4f, y - 1e-4f});
            float sum = 0.0f;
            for (size_t i = 0; i < weights.size(); ++i)
            {
                EXPECT_GE(weights[i], 0.0f);
                EXPECT_NEAR(weights[i], nudged[i], 0.01f) << x << ", " << y;
                sum += weights[i];
            }
            EXPECT_NEAR(sum, 1.0f, 1e-4f) << x << ", " << y;
        }
        // On a child's own position that child plays alone.
        if (type == kBlendFreeformCartesian2d)
            ExpectWeights(rig.Evaluate({0, 1}), {0, 0, 1, 0, 0, 0});
    }
}

class BlendTreeDurationTest : public kestrum::test::SerializedFileTestBase
{
};

TEST_F(BlendTreeDurationTest, DurationWeighsLeafLengthsAndStretchesAPartialWeightSum)
{
    // Each rig keeps only pointers to these clips, so they are declared outside the loop and
    // outlive all of the rigs.
    kestrum::test::Produced<AnimationClip> twoSeconds, fourSeconds;
    ReadClipOfLength(*twoSeconds, 2.0f);
    ReadClipOfLength(*fourSeconds, 4.0f);
    BlendNodePlan root;
    root.type = kBlendDirect;
    root.children = {1, 2};
    root.directParameters = {"A", "B"};
    // The duration is the sum of weight x clip length x leaf duration, divided by the weight sum:
    // (0.25 x 2 + 0.25 x 4) / 0.5 = 3. A leaf duration of 2 stretches the two-second clip to 4 s,
    // hence a time scale of 0.5. A leaf duration of 0 keeps the time scale at 1, as its inverse
    // would be infinite.
    const struct
    {
        const char* what;
        float a, b, leafDuration;
        float duration;
        float timeScale;
    } cases[] = {{"halves", 0.5f, 0.5f, 1.0f, 3.0f, 1.0f},
                 {"weight sum 0.5 doubles", 0.25f, 0.25f, 1.0f, 3.0f, 1.0f},
                 {"stretched leaves", 1.0f, 0.0f, 2.0f, 4.0f, 0.5f},
                 {"leaf duration 0 adds nothing", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
                 {"no weight at all", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlendTreeRig rig({{"A", kFloatValueType}, {"B", kFloatValueType}},
                         {root, BlendLeaf(0, c.leafDuration), BlendLeaf(1, c.leafDuration)},
                         {&*twoSeconds, &*fourSeconds});
        rig.Evaluate({c.a, c.b});
        EXPECT_FLOAT_EQ(rig.Output().m_Duration, c.duration);
        // With both weights at zero there need not be a first entry to look at.
        if (c.a > 0.0f)
        {
            EXPECT_FLOAT_EQ(rig.Output().m_Entries[0].m_TimeScale, c.timeScale);
        }
    }
}

TEST(BlendTreeWeightTest, ANodeWhoseParameterIsMissingGivesItsChildrenNothing)
{
    // The controller has only "X", so the node's parameter cannot be found. Reading it as 0 would
    // give the first child a weight of 1, but the node is expected to hand out nothing.
    BlendTreeRig rig({{"X", kFloatValueType}}, Blend1dTree("Missing", {0, 1}, {0, 1}));
    ExpectWeights(rig.Evaluate({0.5f}), {0, 0});
    EXPECT_EQ(rig.Output().m_Duration, 1.0f);
}
}
