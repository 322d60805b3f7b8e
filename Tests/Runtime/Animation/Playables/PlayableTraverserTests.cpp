// Walks over a playable tree: which nodes are reached and called, the job-safe flag and the hash.

#include "PlayableTestNodes.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Animation/Playables/PlayableTraverser.h"

#include <gtest/gtest.h>

#include <bit>

namespace playable_test_nodes
{
namespace
{
// Builds one tree of playing and paused nodes of various weights and walks it with
// PlayableTraverser, under a preparing or a processing visitor. A node with weight is reached by
// both walks, a playing one at weight 0 by the prepare walk alone, and a paused one at weight 0 by
// neither. The calls land in m_Log, and the job-safe flag and the hash are read from the visitor
// that Walk() hands back.
class PlayableTraverserTest : public PlayableGraphTest
{
protected:
    // root <- playing (1) <- half (0.5) <- deep (1)
    //      <- paused (0.5)
    //      <- silent (0, playing) <- underSilent (1)
    //      <- asleep (0, paused)
    void SetUp() override
    {
        PlayableGraphTest::SetUp();
        root = Node("root", true);
        Connect("playing", root, 1.0f, true);
        Playable* half = Connect("half", Find("playing"), 0.5f, true);
        Connect("deep", half, 1.0f, true);
        Connect("paused", root, 0.5f, true)->SetPlayState(kPlayStatePaused);
        Connect("underSilent", Connect("silent", root, 0.0f, true), 1.0f, true);
        Connect("asleep", root, 0.0f, true)->SetPlayState(kPlayStatePaused);
    }

    // The weight is set on the target's last input, where the new link has just been added. The
    // new node is returned so that calls can be nested, the inner call making the target of the
    // outer one.
    Playable* Connect(const char* name, Playable* target, float weight, bool jobSafe)
    {
        RecordingPlayable* source = Node(name, jobSafe);
        EXPECT_TRUE(Playable::Connect(source, target, 0, -1));
        Playable::SetInputWeight(target, static_cast<int>(target->GetInputCount()) - 1, weight);
        return source;
    }

    // Gives the first node of that name in creation order, or null. The tests use the result
    // directly, so names in the case tables must be spelled as in SetUp.
    Playable* Find(const char* name) const
    {
        for (RecordingPlayable* node : m_Nodes)
        {
            if (node->GetName() == name)
                return node;
        }
        return nullptr;
    }

    // The visitor is a copy that the walk fills and the caller gets back, so each walk starts from
    // a fresh one. The log is emptied first and holds the latest walk only.
    PlayableVisitor Walk(PlayableVisitor visitor)
    {
        m_Log.clear();
        PlayableTraverser(visitor, m_Frame, root, nullptr, nullptr, 0, 1.0f);
        return visitor;
    }

    Playable* root = nullptr;
    // Left at its defaults, which the log shows as "f0 t0 p0".
    DirectorFrameData m_Frame;
};

TEST_F(PlayableTraverserTest, PrepareCallsEveryWeightedNodeAndReachesPlayingOnesOfNoWeight)
{
    Walk(PlayableVisitor::Preparing());
    // silent is missing here although this walk reaches it: at weight 0 it gets no call, and shows
    // only in the flag and the hash of the tests below.
    EXPECT_EQ(m_Log, (CallLog{"prepare root f0 t0 p0", "prepare playing f0 t0 p0", "prepare half f0 t0 p0",
                              "prepare deep f0 t0 p0", "prepare paused f0 t0 p0"}));
    Walk(PlayableVisitor::Processing());
    EXPECT_EQ(m_Log, (CallLog{"process root f0 t0 p0", "process playing f0 t0 p0", "process half f0 t0 p0",
                              "process deep f0 t0 p0", "process paused f0 t0 p0"}));
}

TEST_F(PlayableTraverserTest, OneNodeThatIsNotJobSafeAnywhereReachedMakesTheTreeUnsafe)
{
    struct Case
    {
        const char* name;
        Playable* unsafe;
        bool prepareSafe;
        bool processSafe;
    };
    const Case cases[] = {
        {"none", nullptr, true, true},
        {"three levels down", Find("deep"), false, false},
        // Reached only by the prepare walk, at weight 0.
        {"weightless but playing", Find("silent"), false, true},
        // Paused at weight 0: reached by neither.
        {"weightless and paused", Find("asleep"), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Also makes the node of the previous case safe again. A null unsafe equals no node, so
        // every node is job-safe in the first case.
        for (RecordingPlayable* node : m_Nodes)
            node->jobSafe = node != c.unsafe;
        EXPECT_EQ(Walk(PlayableVisitor::Preparing()).jobSafe, c.prepareSafe);
        EXPECT_EQ(Walk(PlayableVisitor::Processing()).jobSafe, c.processSafe);
    }
}

TEST_F(PlayableTraverserTest, TheHashMixesTheVersionOfEveryReachedNode)
{
    RecordingPlayable* lone = Node("lone");
    PlayableVisitor visitor = PlayableVisitor::Preparing();
    PlayableTraverser(visitor, m_Frame, lone, nullptr, nullptr, 0, 1.0f);
    // One node gives one mixing step: its version, 1 for a new node, times the constant, rotated
    // left by one bit.
    EXPECT_EQ(visitor.hash, std::rotl(uint64_t{1} * 0x106689D45497FDB5ull, 1));

    // Two walks with no change between them must agree, or the inequality checks below would prove
    // nothing.
    const uint64_t before = Walk(PlayableVisitor::Preparing()).hash;
    EXPECT_EQ(Walk(PlayableVisitor::Preparing()).hash, before) << "the same tree";
    struct Case
    {
        const char* name;
        const char* changed;
        bool hashChanges;
    };
    const Case cases[] = {
        // A source set again to itself still counts as a change.
        {"the same source again", "root", true},
        {"a weightless playing node", "silent", true},
        {"a weightless paused node", "asleep", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since the changes of earlier cases stay in the tree.
        const uint64_t start = Walk(PlayableVisitor::Preparing()).hash;
        Playable* changed = Find(c.changed);
        // root and silent have inputs, so their first source is set to itself and the tree keeps
        // its shape. asleep has none and is given an empty source at index 5 instead.
        if (changed->GetInputCount() != 0)
            changed->SetInput(changed->GetInput(0), 0);
        else
            changed->SetInput(nullptr, 5);
        EXPECT_EQ(Walk(PlayableVisitor::Preparing()).hash != start, c.hashChanges);
    }
}
}
}
