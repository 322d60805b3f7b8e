/*
 * Checks which player an allocator names as the owner of a view ID, on a server, on a client and
 * without a batch size. Reset sets the batch size and the allocator's own player, then batches are
 * assigned or added, and FindOwner maps an ID through its batch to a player.
 */
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/NetworkViewIDAllocator.h"

#include <gtest/gtest.h>

namespace
{
TEST(NetworkViewIDAllocatorTest, OwnersFollowTheBatchOnTheServerAndOnAClient)
{
    NetworkViewIDAllocator server;
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.AssignBatch(0), 0);
    EXPECT_EQ(server.AssignBatch(3), 1);

    NetworkViewIDAllocator client;
    client.Reset(50, 100, 0, 3);
    client.AddOwnBatch(1);

    NetworkViewIDAllocator noBatchSize;
    noBatchSize.Reset(0, 100, 0, 0);
    noBatchSize.AssignBatch(7);

    struct Case
    {
        const char* name;
        const NetworkViewIDAllocator& allocator;
        NetworkViewID id;
        int32_t owner;
    };
    // With batches of 50, ID 49 falls in batch 0, 50 in batch 1 and 100 in batch 2, which nobody
    // was given. The client knows only its own batch 1, so 99 is its own.
    const Case cases[] = {
        {"a scene ID is the server's", client, {4, 60, NetworkViewID::kSceneID}, 0},
        {"the server: the first batch", server, {0, 49, NetworkViewID::kAllocatedID}, 0},
        {"the server: the second batch", server, {0, 50, NetworkViewID::kAllocatedID}, 3},
        {"the server: a batch past the owners", server, {0, 100, NetworkViewID::kAllocatedID}, -1},
        {"a client: its own batch", client, {0, 99, NetworkViewID::kAllocatedID}, 3},
        {"a client: another batch is the server's", client, {0, 10, NetworkViewID::kAllocatedID}, 0},
        {"no batch size: every ID is in batch 0", noBatchSize, {0, 5000, NetworkViewID::kAllocatedID}, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.allocator.FindOwner(c.id), c.owner);
    }

    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.FindOwner({0, 50, NetworkViewID::kAllocatedID}), -1) << "a reset forgets the batches";
    // Batch numbers start again at 0 after a reset.
    EXPECT_EQ(server.AssignBatch(5), 0);
}
}
