// The local time of a plain node: what a set leaves behind for a later get, and which nodes it
// reaches.

#include "PlayableTestNodes.h"

#include <gtest/gtest.h>

namespace playable_test_nodes
{
namespace
{
// Checks that a time set on a node is read back on that node and on the inputs connected below it,
// while nodes above it keep their own. The nodes come from the fixture's Node() and are linked by
// hand; no player or graph takes part, so the input links are what carries a time from node to
// node.
typedef PlayableGraphTest PlayableTimeTest;

TEST_F(PlayableTimeTest, ANewNodeStartsAtZero)
{
    EXPECT_EQ(Node("fresh")->GetTime(), 0.0);
}

// root <- middle <- leaf, plus an input of the root whose source was disconnected.
TEST_F(PlayableTimeTest, ASetTimeIsReadBackOnTheNodeAndEveryInputBelowItButNotAbove)
{
    struct Case
    {
        const char* name;
        const char* target;
        double time;
        double root;
        double middle;
        double leaf;
    };
    const Case cases[] = {
        {"from the root", "root", 1.25, 1.25, 1.25, 1.25},
        {"from the middle", "middle", 3.5, 0.0, 3.5, 3.5},
        {"from the leaf", "leaf", 0.75, 0.0, 0.0, 0.75},
        {"a negative time is kept as given", "root", -2.0, -2.0, -2.0, -2.0},
        {"full double precision", "root", 1.0 + 1e-12, 1.0 + 1e-12, 1.0 + 1e-12, 1.0 + 1e-12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingPlayable* root = Node("root");
        RecordingPlayable* middle = Node("middle");
        RecordingPlayable* leaf = Node("leaf");
        RecordingPlayable* gone = Node("gone");
        ASSERT_TRUE(Playable::Connect(middle, root, 0, -1));
        ASSERT_TRUE(Playable::Connect(leaf, middle, 0, -1));
        ASSERT_TRUE(Playable::Connect(gone, root, 0, -1));
        // Index 1 is gone, the second source connected to the root; middle stays at index 0.
        Playable::Disconnect(root, 1);

        RecordingPlayable* nodes[] = {root, middle, leaf};
        for (RecordingPlayable* node : nodes)
        {
            // The fixture keeps the nodes of earlier cases under the same names, so the target is
            // looked up among this case's three only.
            if (node->GetName() == c.target)
                node->SetTime(c.time);
        }
        // The doubles are compared exactly: 1.0 + 1e-12 would come back as 1.0 if the time passed
        // through a float.
        EXPECT_EQ(root->GetTime(), c.root);
        EXPECT_EQ(middle->GetTime(), c.middle);
        EXPECT_EQ(leaf->GetTime(), c.leaf);
        EXPECT_EQ(gone->GetTime(), 0.0) << "a disconnected input is not reached";
    }
}

TEST_F(PlayableTimeTest, ALaterSetReplacesTheEarlierTime)
{
    RecordingPlayable* node = Node("node");
    node->SetTime(4.0);
    node->SetTime(0.5);
    EXPECT_EQ(node->GetTime(), 0.5);
}
}
}
