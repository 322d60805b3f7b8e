// Transforms through their transfer slots: the layout, local values and hierarchy links written and
// resolved again, copies that leave the links alone, and references that resolve to nothing.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
// Copies the bytes in the machine's own order, which is what the plain streamed writer is compared
// with.
void AppendFloat(Bytes& bytes, float value)
{
    uint8_t raw[4];
    memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// A reference takes 12 bytes: the instance ID in the first 4 and zeros in the other 8, matching
// the m_FileID and m_PathID fields of the layout. Null is written as ID 0.
void AppendReference(Bytes& bytes, const Object* object)
{
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    uint8_t raw[4];
    memcpy(raw, &instanceID, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
    bytes.insert(bytes.end(), 8, 0);
}

// Gives each test a root with two children. The root's position, rotation and scale hold different
// numbers, so values read into the wrong field show up.
class TransformTransferTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Root = NewGameObject("Root");
        m_Roots.push_back(m_Root);
        m_Children[0] = NewGameObject("First");
        m_Children[1] = NewGameObject("Second");
        for (GameObject* child : m_Children)
            TransformOf(*child).SetParent(&TransformOf(*m_Root), false);
        Transform& root = TransformOf(*m_Root);
        // The rotation has length 1, as 0.36 + 0.64 = 1, and the equal scale factors make the
        // class uniform, which the reading test checks later.
        root.SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), Vector3f(2.0f, 2.0f, 2.0f));
    }

    // An unattached transform for a reader to fill.
    static Transform* NewLooseTransform()
    {
        // Belongs to no game object and is not in m_Roots, so the test that asks for one has to
        // delete it itself.
        return static_cast<Transform*>(
            ClassRegistry::Produce(Transform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    }

    // The bytes the root transform is expected to stream as, from the game-object reference on.
    Bytes ExpectedRootBytes()
    {
        Transform& root = TransformOf(*m_Root);
        Bytes bytes;
        AppendReference(bytes, m_Root);
        // Rotation comes first, then position, then scale, which is not the order SetLocalTRS
        // takes them in.
        for (float value : {0.0f, 0.6f, 0.0f, 0.8f, 1.0f, 2.0f, 3.0f, 2.0f, 2.0f, 2.0f})
            AppendFloat(bytes, value);
        const int32_t count = 2;
        uint8_t raw[4];
        memcpy(raw, &count, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        AppendReference(bytes, root.GetChild(0));
        AppendReference(bytes, root.GetChild(1));
        // The father slot is written for a root too, as a null reference, so the length does not
        // depend on having a father.
        AppendReference(bytes, nullptr);
        return bytes;
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Children[2] = {nullptr, nullptr};
};

TEST_F(TransformTransferTest, LayoutOfTheTree)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    Transform& root = TransformOf(*m_Root);
    builder.SetObjectDataRange(&root, static_cast<int32_t>(sizeof(Transform)));
    static_cast<Object&>(root).Transfer(builder);
    // Each row gives name, type, depth, running index, flags and byte size, with -1 where the size
    // varies. The father's flags lack the 0x40 that the game object and the children carry.
    ExpectTypeTree(tree, {
                             {"Base", "Transform", 0, 0, 0, -1},
                             {"m_GameObject", "PPtr<GameObject>", 1, 1, 0x10041, 12},
                             {"m_FileID", "int", 2, 2, 0x10041, 4},
                             {"m_PathID", "SInt64", 2, 3, 0x10041, 8},
                             {"m_LocalRotation", "Quaternionf", 1, 4, 0x200800, 16},
                             {"x", "float", 2, 5, 0x200800, 4},
                             {"y", "float", 2, 6, 0x200800, 4},
                             {"z", "float", 2, 7, 0x200800, 4},
                             {"w", "float", 2, 8, 0x200800, 4},
                             {"m_LocalPosition", "Vector3f", 1, 9, 0x200800, 12},
                             {"x", "float", 2, 10, 0x200800, 4},
                             {"y", "float", 2, 11, 0x200800, 4},
                             {"z", "float", 2, 12, 0x200800, 4},
                             {"m_LocalScale", "Vector3f", 1, 13, 0x200800, 12},
                             {"x", "float", 2, 14, 0x200800, 4},
                             {"y", "float", 2, 15, 0x200800, 4},
                             {"z", "float", 2, 16, 0x200800, 4},
                             {"m_Children", "vector", 1, 17, 0x10041, -1},
                             {"Array", "Array", 2, 18, 0x10041, -1},
                             {"size", "int", 3, 19, 0x10041, 4},
                             {"data", "PPtr<Transform>", 3, 20, 0x10041, 12},
                             {"m_FileID", "int", 4, 21, 0x10041, 4},
                             {"m_PathID", "SInt64", 4, 22, 0x10041, 8},
                             {"m_Father", "PPtr<Transform>", 1, 23, 0x10001, 12},
                             {"m_FileID", "int", 2, 24, 0x10001, 4},
                             {"m_PathID", "SInt64", 2, 25, 0x10001, 8},
                         });
}

TEST_F(TransformTransferTest, StreamsValuesAndLinksAndReadsThemBack)
{
    Transform& root = TransformOf(*m_Root);
    const Bytes bytes = WriteStreamed(root);
    EXPECT_EQ(bytes, ExpectedRootBytes());

    Transform* read = NewLooseTransform();
    // The returned position must equal the length: a reader that stopped early or skipped a field
    // would give another number.
    EXPECT_EQ(ReadStreamed<StreamedReader>(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetGameObjectPtr(), m_Root);
    EXPECT_EQ(read->GetLocalRotation(), root.GetLocalRotation());
    EXPECT_EQ(read->GetLocalPosition(), root.GetLocalPosition());
    EXPECT_EQ(read->GetLocalScale(), root.GetLocalScale());
    // The scale class has no field in the layout, so it must be worked out from the scale that was
    // read.
    EXPECT_EQ(read->GetScaleClass(), kUniformScaleTransform);
    ASSERT_EQ(read->GetChildrenCount(), 2u);
    // The copy points at the root's real children, but those still name the root as their father.
    // The links agree in one direction only, which matters when the copy is deleted.
    EXPECT_EQ(read->GetChild(0), root.GetChild(0));
    EXPECT_EQ(read->GetChild(1), root.GetChild(1));
    EXPECT_EQ(read->GetChildren().capacity(), 2u);
    EXPECT_EQ(read->GetParent(), nullptr);

    // The same object written by a machine of the other byte order: every value reversed.
    Bytes swapped = bytes;
    // Lists offset and width of each value, because bytes must be reversed within a value and not
    // across two. These three are the parts of the game object reference and the child count.
    std::vector<std::pair<size_t, size_t>> values = {{0, 4}, {4, 8}, {52, 4}};
    for (size_t position = 12; position < 52; position += 4)
        values.emplace_back(position, 4);
    // Visits 56, 68 and 80: the two children and the father, each a 4-byte and an 8-byte value.
    for (size_t reference = 56; reference < 92; reference += 12)
    {
        values.emplace_back(reference, 4);
        values.emplace_back(reference + 4, 8);
    }
    for (const auto& [position, width] : values)
        std::reverse(swapped.begin() + static_cast<ptrdiff_t>(position),
                     swapped.begin() + static_cast<ptrdiff_t>(position + width));
    Transform* swappedRead = NewLooseTransform();
    ReadStreamed<SwappedStreamedReader>(*swappedRead, swapped);
    EXPECT_EQ(swappedRead->GetLocalRotation(), root.GetLocalRotation());
    EXPECT_EQ(swappedRead->GetLocalScale(), root.GetLocalScale());
    EXPECT_EQ(swappedRead->GetChild(1), root.GetChild(1));

    // A stored tree read back by name.
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    static_cast<Object&>(root).Transfer(builder);
    Transform* converted = NewLooseTransform();
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    // The reader gets the stored tree along with the bytes and looks fields up in it, instead of
    // counting on a fixed order as the streamed reader does.
    reader.Begin(tree, 0, bytes.size(), kNoTransferOptions, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    static_cast<Object&>(*converted).Transfer(reader);
    EXPECT_EQ(converted->GetLocalPosition(), root.GetLocalPosition());
    EXPECT_EQ(converted->GetScaleClass(), kUniformScaleTransform);
    EXPECT_EQ(converted->GetChild(0), root.GetChild(0));

    for (Transform* loose : {read, swappedRead, converted})
    {
        // The copies list children that belong to the root, so the lists are emptied first to keep
        // those children out of the deletion.
        loose->GetChildrenInternal().clear();
        DeleteObjectImmediately(loose);
    }
}

TEST_F(TransformTransferTest, CopiesOfSerializedStateLeaveTheLinksAlone)
{
    Transform& root = TransformOf(*m_Root);
    const Bytes bytes = WriteStreamed(root, kCopyingSerializedState);
    // Just the ten floats are left, 16 + 12 + 12 bytes; the game object, children and father are
    // not written in this mode.
    EXPECT_EQ(bytes.size(), 40u);

    Transform& first = TransformOf(*m_Children[0]);
    // Writer and reader need the same flag. Without it the reader would take the first rotation
    // bytes for a game object reference.
    ReadStreamed<StreamedReader>(first, bytes, kCopyingSerializedState);
    EXPECT_EQ(first.GetLocalPosition(), root.GetLocalPosition());
    EXPECT_EQ(first.GetParent(), &root);
    EXPECT_EQ(first.GetGameObjectPtr(), m_Children[0]);
    EXPECT_EQ(first.GetChildrenCount(), 0u);
}

TEST_F(TransformTransferTest, AChildThatIsGoneReadsAsNullAndIsRepaired)
{
    Transform& root = TransformOf(*m_Root);
    Bytes bytes = WriteStreamed(root);
    const int32_t missing = -999994;
    // Offset 56 is the first child and 12 bytes further is the second. Its instance ID is replaced
    // by one that no object has.
    memcpy(bytes.data() + 56 + 12, &missing, 4);
    ReadStreamed<StreamedReader>(root, bytes);
    // The unresolved entry keeps its slot as null, so reading alone does not shorten the list;
    // CheckConsistency does that below.
    ASSERT_EQ(root.GetChildrenCount(), 2u);
    EXPECT_EQ(root.GetChild(1), nullptr);

    LogRecorder log;
    root.CheckConsistency();
    EXPECT_EQ(root.GetChildrenCount(), 1u);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"CheckConsistency: Transform child can't be loaded"}));
    // The lost child still names the root as its father; it is put back for the tear-down.
    root.GetChildrenInternal().push_back(&TransformOf(*m_Children[1]));
}

TEST_F(TransformTransferTest, TheRemapperVisitsChildrenAndFatherWithTheirFlags)
{
    // Notes each ID and its flags in the order visited and hands the same ID back, so the
    // write-back must leave the links as they were.
    struct Recording : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            calls.emplace_back(instanceID, metaFlags);
            return instanceID;
        }
        std::vector<std::pair<int32_t, uint32_t>> calls;
    } functor;
    Transform& first = TransformOf(*m_Children[0]);
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kWriteBack);
    static_cast<Object&>(TransformOf(*m_Root)).Transfer(remapper);
    static_cast<Object&>(first).Transfer(remapper);
    const int32_t rootID = TransformOf(*m_Root).GetInstanceID();
    // The first four calls are the root's: game object, two children, and its null father, visited
    // as 0. The last two are the first child's; it has no children, so its father follows its game
    // object directly.
    EXPECT_EQ(functor.calls,
              (std::vector<std::pair<int32_t, uint32_t>>{{m_Root->GetInstanceID(), 0x10041u},
                                                         {first.GetInstanceID(), 0x10041u},
                                                         {TransformOf(*m_Children[1]).GetInstanceID(), 0x10041u},
                                                         {0, 0x10001u},
                                                         {m_Children[0]->GetInstanceID(), 0x10041u},
                                                         {rootID, 0x10001u}}));
    EXPECT_EQ(first.GetParent(), &TransformOf(*m_Root));
    EXPECT_EQ(TransformOf(*m_Root).GetChild(0), &first);
}
}
