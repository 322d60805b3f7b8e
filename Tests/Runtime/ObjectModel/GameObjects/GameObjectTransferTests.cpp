// Game objects through their transfer slots: the layout, stored references resolved to components,
// and what reading leaves for the load-time repair.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
// Appends the low width bytes of value, lowest byte first, so AppendInt(bytes, 5, 4) adds 05 00 00
// 00. The cast to uint64_t keeps the shift free of sign extension, and width must not exceed 8, or
// the shift would pass the width of the type.
void AppendInt(Bytes& bytes, int64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// Each test starts from an object named "Hello" with a transform at index 0, the recorder at index
// 1, layer 3 and tag 2. The byte offsets used below depend on exactly these two components.
class GameObjectTransferTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Object = NewGameObject("Hello");
        m_Roots.push_back(m_Object);
        m_Recorder = AddNewComponent<RecordingComponent>(*m_Object);
        m_Object->SetLayer(3);
        m_Object->SetTag(2);
    }

    // Runs the object's own Transfer with a builder in place of a reader or writer, so the tree
    // follows the same field order as the stream. The options are handed to the builder because
    // they can change which fields appear.
    static TypeTree TreeOf(Object& object, uint32_t options = kNoTransferOptions)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree, options);
        builder.SetObjectDataRange(&object, ClassRegistry::FindClass(object.GetDynamicClassID())->instanceSize);
        object.Transfer(builder);
        return tree;
    }

    // A game object made for a reader to fill, with nothing in it.
    static GameObject* NewEmpty()
    {
        return static_cast<GameObject*>(
            ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    }

    GameObject* m_Object = nullptr;
    RecordingComponent* m_Recorder = nullptr;
};

TEST_F(GameObjectTransferTest, LayoutOfTheTree)
{
    const TypeTree tree = TreeOf(*m_Object);
    // The numbers in a row are depth, node index, meta flags and byte size, where -1 marks a node
    // whose size varies. Sizes add up through the children: a PPtr is 4 + 8 = 12 bytes and a pair
    // is 4 + 12 = 16.
    ExpectTypeTree(tree, {
                             {"Base", "GameObject", 0, 0, 0x8000, -1},
                             {"m_Component", "vector", 1, 1, 0x10041, -1},
                             {"Array", "Array", 2, 2, 0x10041, -1},
                             {"size", "int", 3, 3, 0x10041, 4},
                             {"data", "pair", 3, 4, 0x10041, 16},
                             {"first", "int", 4, 5, 0x10041, 4},
                             {"second", "PPtr<Component>", 4, 6, 0x10041, 12},
                             {"m_FileID", "int", 5, 7, 0x10041, 4},
                             {"m_PathID", "SInt64", 5, 8, 0x10041, 8},
                             {"m_Layer", "unsigned int", 1, 9, 0, 4},
                             {"m_Name", "string", 1, 10, 0x8000, -1},
                             {"Array", "Array", 2, 11, 0x4001, -1},
                             {"size", "int", 3, 12, 0x1, 4},
                             {"data", "char", 3, 13, 0x1, 1},
                             {"m_Tag", "UInt16", 1, 14, 0, 2},
                             {"m_IsActive", "bool", 1, 15, 0, 1},
                         });
    EXPECT_EQ(tree.GetNode(0).version, 4);

    // Copies of serialized state leave the component list out.
    const TypeTree copied = TreeOf(*m_Object, kCopyingSerializedState);
    // Node 1 is the first field below the root, which is m_Component in the full layout above.
    EXPECT_STREQ(TypeTreeIterator(&copied, 1).Name(), "m_Layer");
}

TEST_F(GameObjectTransferTest, StreamsAndReadsBackToTheSameComponents)
{
    Transform& transform = TransformOf(*m_Object);
    const Bytes bytes = WriteStreamed(*m_Object);
    Bytes expected;
    // The component count comes first, then 16 bytes for each entry: class ID, reference and path.
    AppendInt(expected, 2, 4);
    AppendInt(expected, Transform::kClassID, 4);
    // In this stream the 4-byte m_FileID slot carries the instance ID and the 8-byte m_PathID
    // stays zero.
    AppendInt(expected, transform.GetInstanceID(), 4);
    AppendInt(expected, 0, 8);
    AppendInt(expected, RecordingComponent::kClassID, 4);
    AppendInt(expected, m_Recorder->GetInstanceID(), 4);
    AppendInt(expected, 0, 8);
    AppendInt(expected, 3, 4);
    AppendInt(expected, 5, 4);
    for (char c : std::string("Hello"))
        expected.push_back(static_cast<uint8_t>(c));
    // The name's characters end at offset 49, so three zero bytes bring the tag to offset 52, a
    // multiple of four.
    AppendInt(expected, 0, 3);
    AppendInt(expected, 2, 2);
    expected.push_back(1);
    EXPECT_EQ(bytes, expected);

    GameObject* read = NewEmpty();
    // The returned count must equal the stream's length, which shows that the reader stops exactly
    // at the end.
    EXPECT_EQ(ReadStreamed<StreamedReader>(*read, bytes), bytes.size());
    ASSERT_EQ(read->GetComponentCount(), 2);
    // Pointer equality shows that the stored IDs resolve to the live components and not to copies
    // of them.
    EXPECT_EQ(read->GetComponentAtIndex(0), &transform);
    EXPECT_EQ(read->GetComponentAtIndex(1), m_Recorder);
    EXPECT_EQ(read->GetComponentClassIDAtIndex(1), RecordingComponent::kClassID);
    EXPECT_EQ(read->GetLayer(), 3u);
    EXPECT_STREQ(read->GetName(), "Hello");
    EXPECT_EQ(read->GetTag(), 2);
    EXPECT_TRUE(read->IsSelfActive());
    // The list names components that belong to the original.
    read->GetComponentContainerInternal().clear();
    DeleteObjectImmediately(read);

    // Copying serialized state keeps the reader's own components.
    EXPECT_EQ(WriteStreamed(*m_Object, kCopyingSerializedState).size(), bytes.size() - 36);
}

TEST_F(GameObjectTransferTest, AStoredComponentThatIsGoneReadsAsAnEntryTheRepairRemoves)
{
    Bytes bytes = WriteStreamed(*m_Object);
    // The recorder's reference names an ID without an object.
    const int32_t missing = -999990;
    // Offset 24 is the count (4), the transform's entry (16) and the recorder's class ID (4). The
    // class ID itself stays intact, so the repair can still name the class in its message.
    memcpy(bytes.data() + 24, &missing, 4);
    ReadStreamed<StreamedReader>(*m_Object, bytes);
    ASSERT_EQ(m_Object->GetComponentCount(), 2);
    // Reading keeps the slot with a null component; only CheckConsistency takes it out.
    EXPECT_EQ(m_Object->GetComponentAtIndex(1), nullptr);

    LogRecorder log;
    m_Object->CheckConsistency();
    EXPECT_EQ(m_Object->GetComponentCount(), 1);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{
                  "Component RecordingComponent could not be loaded when loading game object. Cleaning up!"}));
    // The recorder is no longer listed; it is deleted here.
    DeleteObjectImmediately(m_Recorder);
}

TEST_F(GameObjectTransferTest, AStoredLayerOutOfRangeIsMovedToLayerZero)
{
    Bytes bytes = WriteStreamed(*m_Object);
    const uint32_t layer = 40;
    // The layer follows the component list, at 4 + 2 * 16 = 36.
    memcpy(bytes.data() + 36, &layer, 4);
    ReadStreamed<StreamedReader>(*m_Object, bytes);
    // Reading takes the value over as it is; the range is enforced later, by CheckConsistency.
    EXPECT_EQ(m_Object->GetLayer(), 40u);

    LogRecorder log;
    m_Object->CheckConsistency();
    EXPECT_EQ(m_Object->GetLayer(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("layer 40"), std::string::npos);
    EXPECT_EQ(log.Entries()[0].instanceID, m_Object->GetInstanceID());
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
}

TEST_F(GameObjectTransferTest, OlderFilesStoredAssetObjectsInactive)
{
    m_Object->Deactivate(kNormalDeactivate);
    const Bytes bytes = WriteStreamed(*m_Object);
    // The active flag is the last byte of the stream, and it is 0 in both rounds of the loop.
    EXPECT_EQ(bytes.back(), 0);
    for (const uint16_t version : {3, 4})
    {
        SCOPED_TRACE(version);
        TypeTree tree = TreeOf(*m_Object);
        // The bytes are the same each time and only the version on the root node differs, so any
        // difference in the result comes from the version.
        tree.GetNode(0).version = version;
        GameObject* read = NewEmpty();
        read->SetIsPersistent(true);
        VectorCacheReader source(bytes, kTestBlockSize);
        TypeTreeConvertingReader reader;
        reader.Begin(tree, 0, bytes.size(), kNoTransferOptions, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
        static_cast<Object&>(*read).Transfer(reader);
        // Version 3 turns the stored 0 into active for this persistent object, while version 4
        // keeps it inactive.
        EXPECT_EQ(read->IsSelfActive(), version == 3);
        EXPECT_STREQ(read->GetName(), "Hello");
        EXPECT_EQ(read->GetComponentAtIndex(1), m_Recorder);
        read->SetIsPersistent(false);
        read->GetComponentContainerInternal().clear();
        DeleteObjectImmediately(read);
    }
}

TEST_F(GameObjectTransferTest, TheRemapperVisitsTheComponentReferencesOnly)
{
    // Records each reference it is offered and returns the ID unchanged, so writing back leaves
    // the object as it was.
    struct Recording : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            calls.emplace_back(instanceID, metaFlags);
            return instanceID;
        }
        std::vector<std::pair<int32_t, uint32_t>> calls;
    } functor;
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kWriteBack);
    static_cast<Object&>(*m_Object).Transfer(remapper);
    // One call for each component, in list order, with the meta flags that the PPtr node has in
    // the tree.
    EXPECT_EQ(functor.calls,
              (std::vector<std::pair<int32_t, uint32_t>>{{TransformOf(*m_Object).GetInstanceID(), 0x10041u},
                                                         {m_Recorder->GetInstanceID(), 0x10041u}}));
    EXPECT_EQ(m_Object->GetComponentAtIndex(1), m_Recorder);
}
}
