// The command queues between the procedural-material threads, and the kit this player ships.

#include "Platform/Substance/NullKit.h"
#include "Runtime/Rendering/Substance/SubstanceCommandQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(SubstanceCommandQueueTest, AQueueGrowsByDoublingAndGivesBackLargeStorageWhenReset)
{
    SubstanceCommandQueue queue;
    std::vector<uint64_t> capacities;
    // The capacity runs 1, 2, 4, 8, 16, 32, 64: the 33rd command no longer fits 32, so the last
    // step of the loop ends at 64.
    for (uint32_t i = 0; i < 33; ++i)
    {
        SubstanceCommand* command = queue.Append(SubstanceCommandType::kAddResult);
        ASSERT_NE(command, nullptr);
        // Each command carries its index, so the later loop shows that the copying on each growth
        // kept content and order.
        command->SetInteger(0, i);
        capacities.push_back(queue.GetCapacity());
    }
    EXPECT_EQ(capacities[0], 1u);
    EXPECT_EQ(capacities[1], 2u);
    EXPECT_EQ(capacities[2], 4u);
    EXPECT_EQ(capacities[32], 64u);
    for (uint32_t i = 0; i < 33; ++i)
    {
        EXPECT_EQ(queue[i].type, SubstanceCommandType::kAddResult);
        EXPECT_EQ(queue[i].GetInteger(0), i);
    }
    // 33 commands were held, which is one too many to keep the storage, so Reset frees it and the
    // capacity drops to 0.
    queue.Reset();
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.GetCapacity(), 0u);

    for (int i = 0; i < 32; ++i)
        queue.Append(SubstanceCommandType::kNothing);
    queue.Reset();
    // Fewer than 33 keep their storage for the next frame.
    EXPECT_EQ(queue.GetCapacity(), 32u);
}

TEST(SubstanceCommandQueueTest, StorageTheQueueDoesNotOwnIsLeftWhenItGrows)
{
    SubstanceCommand storage[2] = {};
    SubstanceCommandQueue queue;
    queue.UseStorage(storage, 2);
    EXPECT_FALSE(queue.OwnsStorage());
    // The pointer is only a value to carry; it has to come through the growth below unchanged,
    // though the command holding it moves.
    queue.Append(SubstanceCommandType::kCompute)->SetPointer(&storage[0]);
    queue.Append(SubstanceCommandType::kCopyBack);
    EXPECT_EQ(&queue[0], &storage[0]);
    // The third command does not fit the caller's two. The queue copies them to storage of its
    // own, twice as large, and from then on has that to free; the caller's array is left alone.
    queue.Append(SubstanceCommandType::kDropGeneration);
    EXPECT_TRUE(queue.OwnsStorage());
    EXPECT_EQ(queue.GetCapacity(), 4u);
    EXPECT_EQ(queue[0].GetPointer<SubstanceCommand>(), &storage[0]);
    EXPECT_EQ(queue[1].type, SubstanceCommandType::kCopyBack);

    SubstanceCommandQueue other;
    other.Swap(queue);
    EXPECT_EQ(other.GetCount(), 3u);
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST(NullSubstanceKitTest, EveryOperationFailsAndHandsOutNothing)
{
    substance::Kit& kit = substance::GetNullKit();
    // Outputs start at values that are neither null nor zero, and are never dereferenced, so the
    // checks show that a failed call clears them instead of leaving them as they were.
    auto* linkerContext = reinterpret_cast<substance::LinkerContext*>(1);
    EXPECT_EQ(kit.CreateLinkerContext(&linkerContext, substance::kLinkerApiVersion, substance::kLinkerEngine),
              substance::kErrorUnavailable);
    EXPECT_EQ(linkerContext, nullptr);
    auto* context = reinterpret_cast<substance::Context*>(1);
    EXPECT_EQ(kit.CreateContext(&context, {}), substance::kErrorUnavailable);
    EXPECT_EQ(context, nullptr);
    auto* handle = reinterpret_cast<substance::Handle*>(1);
    EXPECT_EQ(kit.InitHandle(&handle, nullptr, nullptr, 0), substance::kErrorUnavailable);
    EXPECT_EQ(handle, nullptr);
    const void* assembly = &kit;
    uint32_t size = 5;
    EXPECT_EQ(kit.Link(nullptr, &assembly, &size), substance::kErrorUnavailable);
    EXPECT_EQ(assembly, nullptr);
    EXPECT_EQ(size, 0u);
    uint32_t uid = 5;
    EXPECT_EQ(kit.ShuffleOutput(nullptr, &uid, 0, 1, substance::kShuffleFromOutputs, {}), substance::kErrorUnavailable);
    EXPECT_EQ(uid, 0u);
    substance::InputDesc desc{};
    EXPECT_NE(kit.GetInputDesc(nullptr, 0, &desc), substance::kOk);
    EXPECT_NE(kit.Start(nullptr, 0), substance::kOk);
    EXPECT_NE(kit.SetHardwareResources(nullptr, {}), substance::kOk);
}
}
