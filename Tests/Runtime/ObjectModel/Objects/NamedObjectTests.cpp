#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// A concrete asset: the name and nothing else of its own.
class TestAsset : public NamedObject
{
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetDynamicClassID() const override { return 49; }
    const InternedString& Name() const { return m_Name; }
};

// An asset with a field after the name, transferred through the object's slots.
class SizedAsset : public NamedObject
{
public:
    SizedAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    DECLARE_OBJECT_TRANSFER()
    int32_t size = 0;
};

template<class TransferFunction>
void SizedAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer<TransferFunction>(transfer);
    transfer.Transfer(size, "m_Size");
}

IMPLEMENT_OBJECT_TRANSFER(SizedAsset)

template<class T>
struct Owned
{
    explicit Owned(MemoryLabel label = MemoryLabel::BaseObject)
        : object(static_cast<T*>(ProduceObjectOfClass<T>(label, kCreateObjectDefault)))
    {
    }
    ~Owned() { DeleteObjectImmediately(object); }
    T* operator->() { return object; }
    T& operator*() { return *object; }
    T* object;
};

uint32_t HeaderOf(const char* text)
{
    uint32_t header;
    memcpy(&header, text - 4, 4);
    return header;
}

class NamedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(NamedObjectTest, IsAnAbstractClassOfItsOwn)
{
    Owned<TestAsset> asset;
    EXPECT_STREQ(asset->GetName(), "");
    EXPECT_EQ(ClassRegistry::Produce(NamedObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault), nullptr);
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(NamedObject::kClassID, EditorExtension::kClassID));
    Owned<SizedAsset> sized;
    EXPECT_EQ(sized->GetDynamicClassID(), NamedObject::kClassID);
}

TEST_F(NamedObjectTest, NamesAreSharedOrCopiedIntoTheObjectsLabel)
{
    RecordingAllocator allocator;
    {
        Owned<TestAsset> asset(allocator.Label());
        allocator.ClearRequests();

        asset->SetName("Transform");
        EXPECT_TRUE(asset->Name().IsCommon());
        EXPECT_TRUE(allocator.Requests().empty());

        asset->SetName("Golden Sword");
        EXPECT_STREQ(asset->GetName(), "Golden Sword");
        EXPECT_EQ(allocator.Requests(), std::vector<size_t>{17});
        EXPECT_EQ(HeaderOf(asset->GetName()) >> 16, static_cast<uint32_t>(ToInt(allocator.Label())));

        const char* before = asset->GetName();
        const std::string same = "Golden Sword";
        asset->SetName(same.c_str());
        EXPECT_EQ(asset->GetName(), before) << "the same text keeps its block";
        EXPECT_EQ(allocator.Requests().size(), 1u);

        asset->SetName(nullptr);
        EXPECT_STREQ(asset->GetName(), "");
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST_F(NamedObjectTest, TheNameIsStoredAsAnAlignedString)
{
    Owned<TestAsset> asset;
    asset->SetName("Hello");
    EXPECT_EQ(WriteStreamed(*asset), (Bytes{5, 0, 0, 0, 'H', 'e', 'l', 'l', 'o', 0, 0, 0}));
    asset->SetName("");
    EXPECT_EQ(WriteStreamed(*asset), (Bytes{0, 0, 0, 0}));

    const std::vector<std::string> expected = {
        "0 Base TextAsset size=-1 index=0 flags=0x8000 version=1 array=0",
        "1 m_Name string size=-1 index=1 flags=0x8001 version=1 array=0",
        "2 Array Array size=-1 index=2 flags=0x4001 version=1 array=1",
        "3 size int size=4 index=3 flags=0x1 version=1 array=0",
        "3 data char size=1 index=4 flags=0x1 version=1 array=0",
    };
    EXPECT_EQ(DescribeTree(TreeOf(*asset)), expected);
}

TEST_F(NamedObjectTest, ReadNamesTakeTheStringLabel)
{
    Owned<SizedAsset> written;
    written->SetName("Frost Dragon Egg");
    written->size = 1234;
    const TypeTree tree = TreeOf(*written);
    const Bytes bytes = WriteStreamed(*written);
    Bytes swapped = bytes;
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kind);
        Owned<SizedAsset> read(MemoryLabel::Texture);
        switch (kind)
        {
        case 0: EXPECT_EQ(ReadStreamed<StreamedReader>(*read, bytes), bytes.size()); break;
        case 1: EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(*read, swapped), bytes.size()); break;
        case 2: EXPECT_EQ(ReadConvertingSlot(*read, tree, bytes, kNoTransferOptions), bytes.size()); break;
        default: EXPECT_EQ(ReadConvertingSlot(*read, tree, swapped, kSwapByteOrder), bytes.size()); break;
        }
        EXPECT_STREQ(read->GetName(), "Frost Dragon Egg");
        EXPECT_EQ(read->size, 1234);
        EXPECT_EQ(HeaderOf(read->GetName()), 1u | (static_cast<uint32_t>(ToInt(MemoryLabel::String)) << 16));
    }
}

// A layout stored before the asset had a name.
struct OldLayout
{
    int32_t size = 77;
    static const char* GetTypeString() { return "SizedAsset"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(size, "m_Size");
    }
};

TEST_F(NamedObjectTest, AStoredTreeWithoutTheNameLeavesItAlone)
{
    OldLayout old;
    const TypeTree tree = BuildTypeTree(old, "NamedObject");
    const Bytes bytes = WriteStreamed(old);

    Owned<SizedAsset> fresh;
    ReadConvertingSlot(*fresh, tree, bytes, kNoTransferOptions);
    EXPECT_STREQ(fresh->GetName(), "");
    EXPECT_EQ(fresh->size, 77);

    Owned<SizedAsset> named;
    named->SetName("Kept Name Here");
    ReadConvertingSlot(*named, tree, bytes, kNoTransferOptions);
    EXPECT_STREQ(named->GetName(), "Kept Name Here");
}
}
