// The user lists that carry change messages between animation assets: delivery order from the last
// entry to the first while handlers unlink entries, and clearing either end.

#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kestrum::test::Produced;
using kestrum::test::RecordingComponent;

// Each handler changes the list while the send is walking it. An entry unlinked before its turn is
// skipped, and the remaining ones are still reached exactly once.
TEST(AnimationUserList, MessagesGoFromTheLastEntryToTheFirstAsHandlersUnlink)
{
    kestrum::test::EnsureObjectModelStarted();
    kestrum::test::EnsureSceneGraphStarted();
    struct Case
    {
        const char* name;
        // The handler of user `handler` unlinks these users.
        int handler;
        // Indices into the nodes, in the order they are cleared.
        std::vector<int> unlinks;
        std::vector<int> delivered;
        int sizeAfter;
    };
    // In the third case 3 is delivered first, then 2, whose handler clears nodes 2 and 1. User 1
    // is skipped, 0 still gets the message, and two entries remain.
    const Case cases[] = {
        {"nobody unlinks", -1, {}, {3, 2, 1, 0}, 4},
        {"the last unlinks itself", 3, {3}, {3, 2, 1, 0}, 3},
        {"a user unlinks itself and the one before it", 2, {2, 1}, {3, 2, 0}, 2},
        {"the last unlinks every entry", 3, {0, 1, 2, 3}, {3}, 0},
        {"the first unlinks the last", 0, {3}, {3, 2, 1, 0}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the nodes and the list, so it is destroyed after them: no node ever
        // points at a component that is gone.
        std::vector<std::unique_ptr<Produced<RecordingComponent>>> users;
        std::vector<std::unique_ptr<UserListNode>> nodes;
        std::vector<int> delivered;
        UserList list(nullptr, MemoryLabel::Animation);
        for (int i = 0; i < 4; ++i)
        {
            users.push_back(std::make_unique<Produced<RecordingComponent>>());
            nodes.push_back(std::make_unique<UserListNode>(&**users.back()));
            list.AddUser(*nodes.back());
            (*users.back())->onTransformChanged = [&, i](RecordingComponent&, int32_t) {
                // Recorded before unlinking, so a handler that removes its own node still counts
                // as delivered.
                delivered.push_back(i);
                if (i == c.handler)
                    for (int u : c.unlinks)
                        nodes[static_cast<size_t>(u)]->Clear();
            };
        }
        MessageData data;
        data.value.integerValue = 0;
        list.SendMessage(kOnTransformChanged, data);
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(list.GetSize(), c.sizeAfter);
        // The node's own end must be cleared too, not just the entry in the list.
        for (int u : c.unlinks)
            EXPECT_FALSE(nodes[static_cast<size_t>(u)]->IsConnected());
    }
}

// A list can link to nodes and to other lists, and a peer link is stored at both ends. Clearing
// either list must therefore remove the entry from its partner.
TEST(AnimationUserList, ClearingAListUnlinksNodesAndPeersAtTheOtherEnd)
{
    kestrum::test::EnsureObjectModelStarted();
    UserList clip(nullptr, MemoryLabel::Animation);
    UserList controllerA(nullptr, MemoryLabel::Animation);
    UserList controllerB(nullptr, MemoryLabel::Animation);
    // Without a user the node can only test linking; no message is sent here.
    UserListNode state(nullptr);
    controllerA.AddPeer(controllerB);
    clip.AddPeer(controllerA);
    clip.AddUser(state);
    clip.AddPeer(controllerB);
    // One entry for controllerB and one for the clip.
    ASSERT_EQ(controllerA.GetSize(), 2);
    clip.Clear();
    EXPECT_EQ(clip.GetSize(), 0);
    EXPECT_FALSE(state.IsConnected());
    EXPECT_EQ(state.GetList(), nullptr);
    // The peers keep only their link to each other, still consistent at both ends.
    EXPECT_EQ(controllerA.GetSize(), 1);
    EXPECT_EQ(controllerB.GetSize(), 1);
    // This time the link is cleared from the end that was passed to AddPeer.
    controllerB.Clear();
    EXPECT_EQ(controllerA.GetSize(), 0);
}
