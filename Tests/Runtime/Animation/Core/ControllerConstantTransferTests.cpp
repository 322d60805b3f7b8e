// The controller blob in every stream kind: round trips, stored layouts, old data and damage.

#include "Runtime/Animation/ControllerConstantTransfer.h"
#include "Tests/Support/Animation/ControllerBuilder.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace controller_transfer_tests
{
using namespace halvorn;
using namespace controller_blob_transfer;
using kestrum::test::Bytes;

// The blob as its asset holds it.
struct StoredControllerBlob
{
    // The size as stored in the stream. It is a claim and not a measurement: writing puts out
    // whatever stands here.
    uint32_t size = 0;
    // Not owned through this pointer. After a read the constant lies in the allocator below;
    // before a write it may belong to a BuiltController or another buffer, which must then outlive
    // the write.
    ControllerConstant* root = nullptr;
    memory::ChainedAllocator allocator{memory::kConstantBlobBlockSize};

    static const char* GetTypeString() { return "StoredControllerBlob"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferControllerBlob(size, root, allocator, transfer);
    }
    // Adds up block capacities and not used bytes, so it shows what was requested from memory even
    // if little of it was filled.
    uint64_t ReservedBytes() const
    {
        uint64_t total = 0;
        for (const memory::ChainedAllocator::Block* block = allocator.GetFirstBlock(); block != nullptr;
             block = block->next)
            total += block->capacity;
        return total;
    }
};

// One record on its own, for the layouts of single records.
template<class Record>
struct StoredRecord
{
    // Starts from the record's defaults, so a field missing from the data being read keeps its
    // default and not zero.
    Record record = DefaultRecord<Record>();
    memory::ChainedAllocator allocator{memory::kConstantBlobBlockSize};

    static const char* GetTypeString() { return "StoredRecord"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Makes this allocator the current one while the record is transferred; arrays and nested
        // records are taken from it. TransferControllerBlob is handed its allocator as an argument
        // instead.
        BlobAllocatorScope scope(allocator);
        TransferRecord(record, "record", transfer);
    }
};

// Reads four bytes at a byte offset in the machine's own byte order. It copies them because the
// buffer need not be aligned for a word. There is no bounds check: offset + 4 must lie within the
// bytes.
uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    uint32_t word = 0;
    memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Overwrites four bytes in place and leaves the length as it is; the same bounds rule applies as
// for reading.
void PutWord(Bytes& bytes, size_t offset, uint32_t word)
{
    memcpy(bytes.data() + offset, &word, 4);
}

// Two layers over the first two of three machines: conditions, an any-state transition, entry
// and exit selectors, a 2D freeform tree, a direct tree and a 1D tree.
ControllerPlan TransferFixturePlan()
{
    StatePlan idle{"Idle", {SingleClipTree(0)}};
    // The plan's values are positional. Destination 1 is Run, and the 0.5 threshold and
    // interruption source 3 are read back by the round trip test.
    idle.transitions = {TransitionPlan{1,
                                       {{kConditionGreater, "Speed", 0.5f}, {kConditionIf, "Grounded"}},
                                       0.25f,
                                       0.1f,
                                       0.75f,
                                       true,
                                       true,
                                       3,
                                       true,
                                       false}};
    // Node 0 blends nodes 1 to 3, placed at (0, 0), (1, 0) and (0, 1). The leaves use clips 1, 2
    // and 3, the last one mirrored.
    StatePlan run{
        "Run",
        {{BlendNodePlan{kBlendFreeformCartesian2d, "X", "Y", {1, 2, 3}, {}, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}},
          BlendNodePlan{.clip = 1}, BlendNodePlan{.clip = 2}, BlendNodePlan{.clip = 3, .mirror = true}}}};
    run.speed = 1.5f;
    run.cycleOffset = 0.25f;
    run.speedParameter = "Speed";
    // The any-state transition returns to state 0 on Jump. The entry selector has a conditional
    // way to state 1 and one without conditions to state 0, so both full and empty condition
    // arrays are stored.
    StateMachinePlan first{{idle, run},
                           {TransitionPlan{0, {{kConditionIf, "Jump"}}}},
                           {SelectorPlan{"Base.Entry", true, {{1, {{kConditionIf, "Grounded"}}}, {0}}},
                            SelectorPlan{"Base.Exit", false, {{0}}}}};
    // A direct tree names one parameter per child, here X for node 1 and Y for node 2.
    StatePlan direct{
        "Direct",
        {{BlendNodePlan{.type = kBlendDirect, .children = {1, 2}, .directParameters = {"X", "Y"}, .normalized = true},
          BlendNodePlan{.clip = 0}, BlendNodePlan{.clip = 2}}}};
    StateMachinePlan second{{direct}};
    // No layer runs this machine. It still has to survive the round trip, since the array is
    // stored whole.
    StateMachinePlan third{{StatePlan{"Walk", {Blend1dTree("Speed", {0.0f, 1.0f}, {0, 1})}}}};
    // All four parameter types occur. Count is the only int, so its default 3 is entry 0 of the
    // int values.
    return {{{"Speed", kFloatValueType, 0.5f},
             {"X", kFloatValueType},
             {"Y", kFloatValueType},
             {"Grounded", kBoolValueType, 1.0f},
             {"Jump", kTriggerValueType},
             {"Count", kIntValueType, 3.0f}},
            {first, second, third},
            {LayerPlan{0}, LayerPlan{1, 0, 0.5f, true}}};
}

// The trees use clips 0 to 3, so this is the smallest count the check accepts.
constexpr uint32_t kFixtureClipCount = 4;
// Room for the whole fixture blob in one block.
constexpr uint32_t kFixtureStoredSize = 12000;

// The built controller lives just as long as this call; the returned bytes are a copy of
// everything needed. The size is set by hand because the records do not lie in the blob's own
// allocator.
Bytes WriteFixture()
{
    BuiltController built(TransferFixturePlan());
    StoredControllerBlob blob;
    blob.root = &built.Get();
    blob.size = kFixtureStoredSize;
    return kestrum::test::WriteStreamed(blob);
}

TEST(ControllerBlobTransferTest, EveryReaderReadsTheFixtureBackAndWritesTheSameBytes)
{
    const Bytes bytes = WriteFixture();
    StoredControllerBlob described;
    // An empty blob is enough to build the tree, which describes field types and not values.
    const TypeTree tree = kestrum::test::BuildTypeTree(described, "StoredControllerBlob");
    Bytes swapped = bytes;
    // Swapping needs the tree because the width of each field decides which bytes trade places. It
    // works in place, hence the copy.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    // Without this the two swapped kinds could pass on bytes that had never been changed.
    ASSERT_NE(swapped, bytes);
    const char* const kReaders[] = {"streamed", "swapped", "converting", "converting, swapped"};
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kReaders[kind]);
        // A new owner for each reader, so nothing read by one kind can stand in for what another
        // missed.
        StoredControllerBlob read;
        if (kind == 0)
            kestrum::test::ReadStreamed<StreamedReader>(read, bytes);
        else if (kind == 1)
            kestrum::test::ReadStreamed<SwappedStreamedReader>(read, swapped, kSwapByteOrder);
        else
            kestrum::test::ReadConverting(read, tree, kind == 2 ? bytes : swapped, "StoredControllerBlob",
                                          kind == 2 ? 0u : uint32_t(kSwapByteOrder));
        ASSERT_NE(read.root, nullptr);
        EXPECT_EQ(read.size, kFixtureStoredSize);
        EXPECT_TRUE(ValidateControllerConstant(*read.root, kFixtureClipCount));
        // Written in the machine's own order whichever reader was used, so all four kinds are
        // compared with the same original bytes.
        const Bytes written = kestrum::test::WriteStreamed(read);
        // The message gives the first differing offset. Passing both ends to std::mismatch keeps
        // it in range when the lengths differ.
        ASSERT_EQ(written, bytes) << "first difference at "
                                  << std::mismatch(written.begin(), written.end(), bytes.begin(), bytes.end()).first -
                                         written.begin()
                                  << " of " << bytes.size();
        // Equal bytes cannot show a field that writer and reader both leave out or both mistake.
        // These values are therefore checked against the plan: speed 1.5, second position (1, 0),
        // Count 3.
        const StateConstant& run = *read.root->m_StateMachineArray[0]->m_StateConstantArray[1];
        EXPECT_EQ(run.m_Speed, 1.5f);
        EXPECT_EQ(run.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend2dData->m_ChildPositionArray[1].x, 1.0f);
        const TransitionConstant& toRun =
            *read.root->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0];
        EXPECT_EQ(toRun.m_InterruptionSource, 3);
        EXPECT_EQ(toRun.m_ConditionConstantArray[0]->m_EventThreshold, 0.5f);
        EXPECT_EQ(read.root->m_DefaultValues->m_IntValues[0], 3);
    }
}

TEST(ControllerBlobTransferTest, ABlobCopiedWholeToAnotherAddressReadsTheSameValues)
{
    StoredControllerBlob read;
    kestrum::test::ReadStreamed<StreamedReader>(read, WriteFixture());
    // The copy below takes a single block; records in a second block would be left behind.
    ASSERT_EQ(read.allocator.GetFirstBlock(), read.allocator.GetLastBlock()) << "the stored size fits one block";
    const memory::ChainedAllocator::Block* block = read.allocator.GetFirstBlock();
    // Bytes handed out so far: from the start of the block's data to the allocator's position.
    const uint64_t used = read.allocator.GetCurrentPosition() - block->dataStart;
    // Aligned to 16 so the records keep suitable alignment at the new address, and static to keep
    // 16 KB off the stack.
    alignas(16) static uint8_t copy[16384];
    ASSERT_LE(used, sizeof(copy));
    // A plain byte copy is enough because the records point at each other by offsets and not by
    // addresses. Moving them together leaves every distance the same.
    memcpy(copy, block->dataStart, used);
    StoredControllerBlob moved;
    moved.size = read.size;
    // The root keeps its distance from the start of the block. The allocator of the moved blob
    // stays empty, since the memory is the static buffer's.
    moved.root =
        reinterpret_cast<ControllerConstant*>(copy + (reinterpret_cast<uint8_t*>(read.root) - block->dataStart));
    EXPECT_EQ(kestrum::test::WriteStreamed(moved), kestrum::test::WriteStreamed(read));
}

TEST(ControllerBlobTransferTest, ReadingTwiceIntoOneOwnerGivesEqualValuesAndALargerAllocator)
{
    const Bytes bytes = WriteFixture();
    StoredControllerBlob read;
    kestrum::test::ReadStreamed<StreamedReader>(read, bytes);
    // Taken before the second read, to tell a root reused in place from a new one and to see
    // whether more memory was used.
    ControllerConstant* root = read.root;
    const uint8_t* cursor = read.allocator.GetCurrentPosition();
    const uint64_t reserved = read.ReservedBytes();
    kestrum::test::ReadStreamed<StreamedReader>(read, bytes);
    EXPECT_EQ(read.root, root);
    // The arrays of the first read are not given back but allocated again behind them. Growth
    // shows either as a moved position or, when the block was full, as more reserved bytes.
    EXPECT_TRUE(read.allocator.GetCurrentPosition() != cursor || read.ReservedBytes() > reserved);
    EXPECT_EQ(kestrum::test::WriteStreamed(read), bytes);
}

TEST(ControllerBlobTransferTest, TheStoredSizeReservesOneBlockOnlyWhenTheStreamCanHoldIt)
{
    Bytes bytes = WriteFixture();
    const struct
    {
        uint32_t storedSize;
        // Bounds for the first block and, below, for all blocks together. A size of 0 gives the
        // default block; the stream's own length gives a block at least that large and at most one
        // default block beyond it; 0xF0000000, about 4 GB, is more than the stream can hold and
        // must not be reserved.
        uint64_t firstBlockAtLeast;
        uint64_t firstBlockAtMost;
    } cases[] = {{0, memory::kConstantBlobBlockSize, 1u << 20},
                 {uint32_t(bytes.size()), bytes.size(), bytes.size() + memory::kConstantBlobBlockSize},
                 {0xF0000000u, memory::kConstantBlobBlockSize, 1u << 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedSize);
        // The stored size is the first word of the stream. The same bytes are patched again for
        // each row.
        PutWord(bytes, 0, c.storedSize);
        StoredControllerBlob read;
        kestrum::test::ReadStreamed<StreamedReader>(read, bytes);
        ASSERT_NE(read.allocator.GetFirstBlock(), nullptr);
        EXPECT_GE(read.allocator.GetFirstBlock()->capacity, c.firstBlockAtLeast);
        EXPECT_LE(read.ReservedBytes(), c.firstBlockAtMost);
        // The size is kept as read even when it was not used for the reservation, so writing the
        // blob again gives the same word.
        EXPECT_EQ(read.size, c.storedSize);
    }
}

TEST(ControllerBlobTransferTest, ANewBlobWritesSizeZeroAndAnEmptyConstantAndKeepsItsRoot)
{
    // Starts with a null root; writing is what creates the constant.
    StoredControllerBlob blob;
    const Bytes bytes = kestrum::test::WriteStreamed(blob);
    // Size, layer count, state machine count, then 4 + 6 x 4 bytes of value records.
    EXPECT_EQ(bytes, Bytes(4 + 4 + 4 + 28, 0));
    // The constant made for writing stays in the blob, with both value records in place although
    // they are empty. Code that runs afterwards can follow the pointers without a null case.
    ASSERT_NE(blob.root, nullptr);
    EXPECT_FALSE(blob.root->m_Values.IsNull());
    EXPECT_FALSE(blob.root->m_DefaultValues.IsNull());
}

TEST(ControllerBlobTransferTest, RecordsLieInTheStreamAsCounted)
{
    StoredRecord<ValueArray> values;
    bool flags[3] = {true, false, true};
    int32_t ints[1] = {7};
    values.record.m_BoolCount = 3;
    values.record.m_BoolValues = flags;
    values.record.m_IntCount = 1;
    values.record.m_IntValues = ints;
    const Bytes valueBytes = kestrum::test::WriteStreamed(values);
    // A count of 3, three one-byte flags padded to 4, a count of 1, one int, then the zero counts
    // of four empty arrays: 32 bytes.
    ASSERT_EQ(valueBytes.size(), 4 + 4 + 4 + 4 + 4 * 4u);
    EXPECT_EQ(WordAt(valueBytes, 0), 3u);
    // The flags 1, 0, 1 and a zero padding byte, read as one little-endian word.
    EXPECT_EQ(WordAt(valueBytes, 4), 0x00010001u);
    EXPECT_EQ(WordAt(valueBytes, 8), 1u);
    EXPECT_EQ(WordAt(valueBytes, 12), 7u);

    StoredRecord<TransitionConstant> transition;
    ConditionConstant first{kConditionIf, 1, 0, 0}, second{kConditionLess, 2, 0.5f, 0};
    // Pointers to the two locals above, which must stay alive until the record is written.
    OffsetPtr<ConditionConstant> conditions[2];
    conditions[0] = &first;
    conditions[1] = &second;
    transition.record.m_ConditionConstantCount = 2;
    transition.record.m_ConditionConstantArray = conditions;
    transition.record.m_HasExitTime = true;
    transition.record.m_InterruptionSource = 4;
    const Bytes transitionBytes = kestrum::test::WriteStreamed(transition);
    // A count, two conditions of four words each, seven plain words, then three more words for
    // flags and interruption source: 76 bytes.
    ASSERT_EQ(transitionBytes.size(), 4 + 16 * 2 + 7 * 4 + 4 + 4 + 4u);
    EXPECT_EQ(WordAt(transitionBytes, 4), uint32_t(kConditionIf));
    // The bit pattern of 0.9f, the default exit time. Nothing sets it here, so the record's
    // defaults reach the stream.
    EXPECT_EQ(WordAt(transitionBytes, 4 + 32 + 6 * 4), 0x3F666666u) << "exit time";
    EXPECT_EQ(WordAt(transitionBytes, 4 + 32 + 7 * 4), 1u) << "exit time flag, then padding";
    EXPECT_EQ(WordAt(transitionBytes, 4 + 32 + 8 * 4), 4u);
    EXPECT_EQ(WordAt(transitionBytes, 4 + 32 + 9 * 4), 1u) << "ordered interruption, then padding";

    StoredRecord<BlendTreeNodeConstant> node;
    uint32_t neighbours[3] = {4, 5, 6};
    MotionNeighborList lists[2] = {};
    // Only the first list gets neighbours; the second stays empty, to show that a bare zero count
    // is stored for it.
    lists[0].m_NeighborCount = 3;
    lists[0].m_NeighborArray = neighbours;
    const Bytes nodeBytes = [&] {
        // Data records are made by the writer first; fill the 2D lists through them.
        kestrum::test::WriteStreamed(node);
        // Possible just after the first write, because until then the node has no 2D data record
        // to fill. The second write produces the bytes that are checked.
        node.record.m_Blend2dData->m_ChildNeighborListCount = 2;
        node.record.m_Blend2dData->m_ChildNeighborListArray = lists;
        return kestrum::test::WriteStreamed(node);
    }();
    EXPECT_EQ(WordAt(nodeBytes, 4), 0xFFFFFFFFu);
    EXPECT_EQ(WordAt(nodeBytes, 8), 0xFFFFFFFFu);
    // Child indices, thresholds, four empty 2D arrays, then the neighbour lists.
    const size_t lists2d = 12 + 4 + 4 + 4 * 4;
    // From byte 36: the list count 2, the first list's count 3, neighbours 4, 5 and 6, then the
    // second list's count 0. That is six words, which is why the direct data starts 24 bytes
    // later.
    EXPECT_EQ(WordAt(nodeBytes, lists2d), 2u);
    EXPECT_EQ(WordAt(nodeBytes, lists2d + 4), 3u);
    EXPECT_EQ(WordAt(nodeBytes, lists2d + 8), 4u);
    EXPECT_EQ(WordAt(nodeBytes, lists2d + 16), 6u);
    EXPECT_EQ(WordAt(nodeBytes, lists2d + 20), 0u);
    const size_t direct = lists2d + 24;
    EXPECT_EQ(WordAt(nodeBytes, direct), 0u) << "no direct parameters";
    EXPECT_EQ(WordAt(nodeBytes, direct + 4), 0u) << "the flag and three padding bytes";
    EXPECT_EQ(WordAt(nodeBytes, direct + 8), 0xFFFFFFFFu) << "clip ID";
    // Four more words follow the clip ID: 60 + 8 + 16 = 84 bytes in all.
    EXPECT_EQ(nodeBytes.size(), direct + 8 + 4 * 4);
}

TEST(ControllerBlobTransferTest, RecordsMadeByReadersStartWithTheirDefaults)
{
    const ValueConstant value = DefaultRecord<ValueConstant>();
    EXPECT_EQ(value.m_Type, 10u);
    // The fields are unsigned and their sum covers all three with one check.
    EXPECT_EQ(value.m_ID + value.m_TypeID + value.m_Index, 0u);
    const StateConstant state = DefaultRecord<StateConstant>();
    // States from data that has no speed field depend on this 1; the conversion test for older
    // states reads exactly that.
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet && state.m_WriteDefaultValues);
    EXPECT_FALSE(state.m_Loop || state.m_Mirror);
    EXPECT_EQ(DefaultRecord<ConditionConstant>().m_ConditionMode, 1u);
    EXPECT_TRUE(DefaultRecord<LayerConstant>().m_IKPass);
    EXPECT_TRUE(DefaultRecord<TransitionConstant>().m_OrderedInterruption);
}

TEST(ControllerBlobTransferTest, TheTypeTreeNamesEveryRecordWithItsVersionsAndMarks)
{
    StoredControllerBlob described;
    const TypeTree tree = kestrum::test::BuildTypeTree(described, "StoredControllerBlob");
    // Flags as the records set them: the framework adds its contains-aligned-data mark itself.
    struct Node
    {
        std::string name, type;
        int32_t byteSize;
        uint32_t flags, version;
    };
    std::vector<Node> nodes;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        // Walks every node of the tree in order, so nested records are searched as well as the top
        // level.
        const TypeTreeIterator node(&tree, i);
        nodes.push_back({node.Name(), node.Type(), node.GetNode().byteSize,
                         node.GetNode().metaFlags & ~uint32_t(kMetaContainsAlignedData), node.GetNode().version});
    }
    // Matches name and type together, because the elements of every array are called data. It
    // returns the first match, as a pointer into the vector, which must not grow afterwards.
    auto find = [&](const char* name, const char* type) -> const Node* {
        for (const Node& node : nodes)
            if (node.name == name && node.type == type)
                return &node;
        return nullptr;
    };
    const struct
    {
        const char* name;
        const char* type;
        // -1 marks a type whose size varies with its content; plain values and the two floats of a
        // position have a fixed size.
        int32_t byteSize;
        // The align mark sits on the last field before the padding. It matches the padded flags
        // counted in the layout test.
        uint32_t flags;
        // Nodes are at version 2 and states at 3. The conversion tests write lower versions than
        // these to set off the upgrades.
        uint32_t version;
    } expected[] = {{"m_ControllerSize", "unsigned int", 4, 0, 1},
                    {"m_Controller", "ControllerConstant", -1, 0, 1},
                    {"m_LayerArray", "vector", -1, 0, 1},
                    {"(int&)m_LayerBlendingMode", "int", 4, 0, 1},
                    {"m_SyncedLayerAffectsTiming", "bool", 1, kMetaAlignAfter, 1},
                    {"data", "BlendTreeNodeConstant", -1, 0, 2},
                    {"data", "StateConstant", -1, 0, 3},
                    {"data", "Vector2f", 8, kMetaFlowStyle, 1},
                    {"m_NormalizedBlendValues", "bool", 1, kMetaAlignAfter, 1},
                    {"m_HasFixedDuration", "bool", 1, kMetaAlignAfter, 1},
                    {"m_CanTransitionToSelf", "bool", 1, kMetaAlignAfter, 1},
                    {"m_IsEntry", "bool", 1, kMetaAlignAfter, 1},
                    {"m_BoolValues", "vector", -1, kMetaAlignAfter, 1},
                    {"m_Type", "unsigned int", 4, 0, 1},
                    {"m_Values", "OffsetPtr", -1, 0, 1},
                    {"m_DefaultValues", "OffsetPtr", -1, 0, 1}};
    for (const auto& row : expected)
    {
        SCOPED_TRACE(std::string(row.name) + " " + row.type);
        const Node* node = find(row.name, row.type);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->byteSize, row.byteSize);
        EXPECT_EQ(node->flags, row.flags);
        EXPECT_EQ(node->version, row.version);
    }
    EXPECT_EQ(find("m_LeafInfoArray", "vector"), nullptr) << "never written";
    // Checks the nodes not in the table too: no record may carry a mark besides these two.
    for (const Node& node : nodes)
        EXPECT_EQ(node.flags & ~uint32_t(kMetaAlignAfter | kMetaFlowStyle), 0u) << node.name;
}

TEST(ControllerBlobTransferTest, DamagedCountsAndSizesAreRefusedWithoutHugeAllocations)
{
    const Bytes bytes = WriteFixture();
    // Hits every word once, whatever it holds: counts, sizes, floats and IDs. Steps of four
    // suffice because flags are padded to whole words.
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4)
    {
        // The largest signed number, and all bits set, which is -1 when taken as signed.
        for (uint32_t damage : {0x7FFFFFFFu, 0xFFFFFFFFu})
        {
            Bytes damaged = bytes;
            PutWord(damaged, offset, damage);
            StoredControllerBlob read;
            // Set by the reader when the damage made it run past the end of the stream.
            bool outOfBounds = false;
            kestrum::test::ReadStreamed<StreamedReader>(read, damaged, kNoTransferOptions, MemoryLabel::BaseObject,
                                                        kestrum::test::kTestBlockSize, &outOfBounds);
            // Even an interrupted read leaves a constant to look at, so callers need no null case
            // for damaged data.
            ASSERT_NE(read.root, nullptr);
            // Memory may grow with the length of the stream but not with a count found in it. A
            // count of 0x7FFFFFFF taken at its word would ask for 2 GB even at one byte per
            // element.
            EXPECT_LE(read.ReservedBytes(), 64 * bytes.size() + 2 * memory::kConstantBlobBlockSize) << offset;
            // Either the reader saw the damage, or the constant is checked as the asset checks it.
            if (!outOfBounds)
            {
                kestrum::test::LogEntryRecorder quiet;
                // The result is left unused on purpose: a damaged float can still give a valid
                // controller. What counts is that the check gets through any such constant; the
                // recorder takes up its messages.
                ValidateControllerConstant(*read.root, kFixtureClipCount);
            }
        }
    }
}
}

namespace controller_transfer_tests
{
// A record as older data stored it: fields(transfer, record) lists what that data held.
template<class Record, class Fields>
struct OlderRecord
{
    Record record = DefaultRecord<Record>();
    // Called for writing and for building the tree alike, so bytes and tree describe the same
    // fields in the same order.
    Fields fields;
    memory::ChainedAllocator allocator{memory::kConstantBlobBlockSize};

    // Stands in for the record under its real type name. The converting reader then sees data of
    // that type with an older set of fields, and type-specific renames and upgrades can apply.
    struct Stored
    {
        // Points back to the enclosing record; the object exists just during one transfer.
        OlderRecord* owner;
        static const char* GetTypeString() { return RecordInfo<Record>::kName; }
        static constexpr bool kMightContainReferences = false;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            owner->fields(transfer, owner->record);
        }
    };
    // The same type name, and below the same field name, as StoredRecord uses, so the tree written
    // here leads into a current one.
    static const char* GetTypeString() { return "StoredRecord"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The field functions may create records while writing, and these come from the current
        // allocator.
        BlobAllocatorScope scope(allocator);
        Stored stored{this};
        transfer.Transfer(stored, "record");
    }
};

// Writes the older record and reads it back by its own tree into a current one.
template<class Record, class Fields>
void ReadOlder(Fields fields, StoredRecord<Record>& read)
{
    OlderRecord<Record, Fields> older{DefaultRecord<Record>(), fields};
    const Bytes bytes = kestrum::test::WriteStreamed(older);
    // A second, unwritten instance for the tree, since writing may have filled the first one's
    // record.
    OlderRecord<Record, Fields> described{DefaultRecord<Record>(), fields};
    const TypeTree tree = kestrum::test::BuildTypeTree(described, "StoredRecord");
    // Matches fields by the older tree and not by position, so fields may be missing, renamed or
    // of another version.
    kestrum::test::ReadConverting(read, tree, bytes, "StoredRecord");
}

// A state's fields as versions 1 and 2 stored them, with the leaf clip identifiers of its trees.
struct OlderStateFields
{
    int version;
    float cycleOffset;
    // Clip identifiers in order. A leaf whose clip ID is found at position i becomes clip
    // indexOffset + i: with {7, 9} and offset 4, identifier 9 becomes 5.
    std::vector<uint32_t> leafIDs;
    uint32_t indexOffset;

    template<class TransferFunction>
    void operator()(TransferFunction& transfer, StateConstant& state)
    {
        transfer.SetVersion(version);
        // The records are built just for writing. Other passes leave the state at its defaults and
        // merely go through the fields.
        if constexpr (TransferFunction::kIsWriting)
        {
            // One tree of two leaves, stored with clip identifiers 9 and 3.
            BlendTreeNodeConstant* leaves[2] = {MakeRecord<BlendTreeNodeConstant>(),
                                                MakeRecord<BlendTreeNodeConstant>()};
            leaves[0]->m_ClipID = 9;
            leaves[1]->m_ClipID = 3;
            // Raw memory for two pointers, so each is constructed in place. An offset pointer
            // depends on its own address and has to be set where it will stay.
            auto* nodes = static_cast<OffsetPtr<BlendTreeNodeConstant>*>(
                CurrentBlobAllocator()->Allocate(2 * sizeof(OffsetPtr<BlendTreeNodeConstant>), 8));
            new (&nodes[0]) OffsetPtr<BlendTreeNodeConstant>(leaves[0]);
            new (&nodes[1]) OffsetPtr<BlendTreeNodeConstant>(leaves[1]);
            BlendTreeConstant* tree = MakeRecord<BlendTreeConstant>();
            tree->m_NodeCount = 2;
            tree->m_NodeArray = nodes;
            auto* trees = static_cast<OffsetPtr<BlendTreeConstant>*>(
                CurrentBlobAllocator()->Allocate(sizeof(OffsetPtr<BlendTreeConstant>), 8));
            new (&trees[0]) OffsetPtr<BlendTreeConstant>(tree);
            state.m_BlendTreeCount = 1;
            state.m_BlendTreeConstantArray = trees;
            state.m_CycleOffset = cycleOffset;
            state.m_PathID = 77;
        }
        // The blend tree index array is left out, which is why the reader later reports 0 indices
        // against one leaf entry.
        TransferBlobArray(state.m_BlendTreeCount, state.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", transfer);
        // The older name of the path ID; no speed and no foot IK flag.
        transfer.Transfer(state.m_PathID, "m_ID");
        transfer.Transfer(state.m_CycleOffset, "m_CycleOffset");
        // One entry for the one tree. The current form no longer writes this field, as the type
        // tree test shows.
        std::vector<InlineElement<LeafInfoConstant>> leafInfo(1);
        leafInfo[0].value.m_IDArray = leafIDs;
        leafInfo[0].value.m_IndexOffset = indexOffset;
        transfer.Transfer(leafInfo, "m_LeafInfoArray");
    }
};

TEST(ControllerBlobConversionTest, OlderStatesReadIntoTheCurrentForm)
{
    const struct
    {
        int version;
        float cycleOffset;
        float cycleOffsetRead;
        // 5 comes from identifier 9 at position 1 with offset 4. At version 3 the leaf info is not
        // applied and the 9 stays.
        uint32_t firstClip;
    } cases[] = {{1, 0.5f, 0.0f, 5}, {2, 0.5f, 0.5f, 5}, {3, 0.5f, 0.5f, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        StoredRecord<StateConstant> read;
        kestrum::test::LogEntryRecorder log;
        ReadOlder(OlderStateFields{c.version, c.cycleOffset, {7, 9}, 4}, read);
        // One leaf entry for no blend tree index: matched anyway, and said.
        ASSERT_EQ(log.Count(), c.version <= 2 ? 1 : 0);
        if (c.version <= 2)
        {
            EXPECT_NE(log.Entries()[0].message.find("1 leaf info entries for 0 blend tree indices"), std::string::npos)
                << log.Entries()[0].message;
        }
        const StateConstant& state = read.record;
        // Version 1 loses its cycle offset and reads 0, although 0.5 was stored; from version 2 on
        // it is kept.
        EXPECT_EQ(state.m_CycleOffset, c.cycleOffsetRead);
        EXPECT_EQ(state.m_PathID, 77u) << "read from the older name";
        EXPECT_EQ(state.m_Speed, 1.0f);
        EXPECT_TRUE(state.m_IKOnFeet && state.m_WriteDefaultValues);
        ASSERT_EQ(state.m_BlendTreeCount, 1u);
        const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
        ASSERT_EQ(tree.m_NodeCount, 2u);
        EXPECT_EQ(tree.m_NodeArray[0]->m_ClipID, c.firstClip);
        EXPECT_EQ(tree.m_NodeArray[1]->m_ClipID, 3u) << "no leaf lists it";
        EXPECT_EQ(state.m_BlendTreeConstantIndexCount, 0u) << "the leaf count stays out of the index array";
    }
}

TEST(ControllerBlobConversionTest, AVersionOneNodeKeepsItsThresholdsInNewOneDimensionalData)
{
    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        StoredRecord<BlendTreeNodeConstant> read;
        ReadOlder(
            [version](auto& transfer, BlendTreeNodeConstant& node) {
                // Only version 1 data has its thresholds moved. The same field under version 2 is
                // passed over.
                transfer.SetVersion(version);
                transfer.Transfer(node.m_BlendType, "m_BlendType");
                std::vector<float> thresholds = {0.25f, 0.75f};
                // Stored straight in the node, where the current form has a separate record for
                // one-dimensional data.
                transfer.Transfer(thresholds, "m_ChildThresholdArray");
            },
            read);
        // Not stored by either version, so both IDs come from the record's defaults: all bits set
        // and not 0, which would be a valid clip.
        EXPECT_EQ(read.record.m_BlendEventYID, 0xFFFFFFFFu);
        EXPECT_EQ(read.record.m_ClipID, 0xFFFFFFFFu);
        if (version == 1)
        {
            ASSERT_FALSE(read.record.m_Blend1dData.IsNull());
            ASSERT_EQ(read.record.m_Blend1dData->m_ChildThresholdCount, 2u);
            EXPECT_EQ(read.record.m_Blend1dData->m_ChildThresholdArray[1], 0.75f);
        }
        else
            EXPECT_TRUE(read.record.m_Blend1dData.IsNull() || read.record.m_Blend1dData->m_ChildThresholdCount == 0);
    }
}

TEST(ControllerBlobConversionTest, FieldsMissingFromOlderDataKeepTheirDefaults)
{
    StoredRecord<TransitionConstant> transition;
    // A single field is stored; everything checked below comes from the defaults, among them the
    // exit time of 0.9.
    ReadOlder(
        [](auto& transfer, TransitionConstant& t) { transfer.Transfer(t.m_DestinationState, "m_DestinationState"); },
        transition);
    EXPECT_EQ(transition.record.m_ExitTime, 0.9f);
    EXPECT_TRUE(transition.record.m_OrderedInterruption);

    StoredRecord<LayerConstant> layer;
    ReadOlder(
        [](auto& transfer, LayerConstant& l) {
            l.m_LayerBlendingMode = kLayerBlendingAdditive;
            // The cast is part of the field's stored name and has to be spelled exactly like this
            // to be matched.
            transfer.Transfer(l.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        },
        layer);
    EXPECT_TRUE(layer.record.m_IKPass);
    EXPECT_EQ(layer.record.m_LayerBlendingMode, kLayerBlendingAdditive);

    StoredRecord<ControllerConstant> controller;
    ReadOlder(
        [](auto& transfer, ControllerConstant& c) {
            // The parameter is a reference, and a static member cannot be named through a
            // reference type, hence the decay.
            if constexpr (std::decay_t<decltype(transfer)>::kIsWriting)
            {
                c.m_LayerCount = 1;
                auto* layers = static_cast<OffsetPtr<LayerConstant>*>(
                    CurrentBlobAllocator()->Allocate(sizeof(OffsetPtr<LayerConstant>), 8));
                new (&layers[0]) OffsetPtr<LayerConstant>(MakeRecord<LayerConstant>());
                // Differs from the default, so the check at the end proves that the layer itself
                // was read and not just created.
                layers[0]->m_StateMachineIndex = 6;
                c.m_LayerArray = layers;
            }
            // An older name of the layer array. The reader has to bring it into m_LayerArray and
            // set the count along with it.
            TransferBlobArray(c.m_LayerCount, c.m_LayerArray, "m_HumanLayerArray", transfer);
        },
        controller);
    ASSERT_EQ(controller.record.m_LayerCount, 1u);
    EXPECT_EQ(controller.record.m_LayerArray[0]->m_StateMachineIndex, 6u);
}
}
