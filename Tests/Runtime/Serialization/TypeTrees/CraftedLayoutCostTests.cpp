// Stored layouts crafted so that a careless reader does work or allocates memory that grows with
// the square of the input: the converting reader must stay within a bound per input byte. Short
// fuzzing runs never build inputs large enough to show this, so the inputs are built here.

#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
// A stored tree built node by node under a root "Base" of the type.
class StoredTree
{
public:
    explicit StoredTree(const char* rootType) { Set(0, rootType, "Base", -1); }

    size_t Add(size_t father, const char* type, const char* name, int32_t byteSize, bool isArray = false)
    {
        const size_t node = m_Tree.AddChildNode(father);
        Set(node, type, name, byteSize);
        m_Tree.GetNode(node).isArray = isArray ? 1 : 0;
        return node;
    }
    // A vector field: its "Array" with "size"; returns the array node, to which the element goes.
    size_t AddVector(size_t father, const char* name)
    {
        const size_t vector = Add(father, "vector", name, -1);
        const size_t array = Add(vector, "Array", "Array", -1, true);
        Add(array, "int", "size", 4);
        return array;
    }
    const TypeTree& Get() const { return m_Tree; }

private:
    void Set(size_t node, const char* type, const char* name, int32_t byteSize)
    {
        m_Tree.SetType(node, type);
        m_Tree.SetName(node, name);
        m_Tree.GetNode(node).byteSize = byteSize;
    }

    TypeTree m_Tree;
};

// Asks for four fields that a stored layout does not have, then for "m_Value".
struct ManyAbsentFields
{
    int32_t absent[4] = {};
    int32_t value = 0;
    static const char* GetTypeString() { return "Holder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(absent[0], "m_First");
        transfer.Transfer(absent[1], "m_Second");
        transfer.Transfer(absent[2], "m_Third");
        transfer.Transfer(absent[3], "m_Fourth");
        transfer.Transfer(value, "m_Value");
    }
};

// Counts the bytes the vectors of a test ask for.
size_t g_RequestedBytes = 0;
template<class T>
struct CountingAllocator
{
    typedef T value_type;
    CountingAllocator() = default;
    template<class U>
    CountingAllocator(const CountingAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        g_RequestedBytes += count * sizeof(T);
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* pointer, size_t count) { std::allocator<T>().deallocate(pointer, count); }
    bool operator==(const CountingAllocator&) const { return true; }
};
template<class T>
using CountedVector = std::vector<T, CountingAllocator<T>>;

struct Empty
{
    static const char* GetTypeString() { return "Empty"; }
    template<class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }
};

Bytes CountThenFill(int32_t count, size_t fill)
{
    Bytes bytes(4 + fill, 0);
    memcpy(bytes.data(), &count, 4);
    return bytes;
}

TEST(CraftedLayoutCostTest, ElementsThatStoreNothingCostOneSkipWhateverTheirCount)
{
    // "m_Markers": elements of two zero-size fields, as many as the object has bytes; "m_Value"
    // follows the array, which stores nothing beyond its count.
    StoredTree tree("Holder");
    const size_t marker = tree.Add(tree.AddVector(0, "m_Markers"), "Marker", "data", -1);
    tree.Add(marker, "Empty", "m_A", 0);
    tree.Add(marker, "Empty", "m_B", 0);
    tree.Add(0, "int", "m_Value", 4);

    for (const size_t fill : {size_t(16 * 1024), size_t(64 * 1024)})
    {
        SCOPED_TRACE(fill);
        Bytes bytes = CountThenFill(static_cast<int32_t>(fill), fill);
        const int32_t value = 77;
        memcpy(bytes.data() + 4, &value, 4);
        ManyAbsentFields read;
        TypeTreeConvertingReader reader;
        ReadConverting(read, tree.Get(), bytes, "Holder", kNoTransferOptions, MemoryLabel::BaseObject, &reader);
        EXPECT_EQ(read.value, 77);
        EXPECT_FALSE(reader.GetCachedReader().IsOutOfBounds());
        // Each lookup skips at most the array and its one element: a few nodes, not the count.
        EXPECT_LT(reader.GetSkippedNodeCount(), 64u);
    }
}

TEST(CraftedLayoutCostTest, NestedArraysInElementsThatStoreNothingAreRefused)
{
    // "m_Rows" holds vectors of SInt16 whose stored element claims to be 0 bytes long: every row
    // would be read at the same place, re-reading one large inner count per row.
    StoredTree tree("Holder");
    const size_t rows = tree.AddVector(0, "value");
    const size_t row = tree.Add(rows, "vector", "data", 0);
    const size_t inner = tree.Add(row, "Array", "Array", -1, true);
    tree.Add(inner, "int", "size", 4);
    tree.Add(inner, "SInt16", "data", 2);

    const size_t fill = 16 * 1024;
    Bytes bytes = CountThenFill(static_cast<int32_t>(fill), fill);
    const int32_t innerCount = static_cast<int32_t>(fill / 2 - 2);
    memcpy(bytes.data() + 4, &innerCount, 4);

    ConsoleCapture console;
    g_RequestedBytes = 0;
    Holder<CountedVector<CountedVector<int16_t>>> read;
    TypeTreeConvertingReader reader;
    ReadConverting(read, tree.Get(), bytes, "Holder", kNoTransferOptions, MemoryLabel::BaseObject, &reader);
    EXPECT_TRUE(reader.GetCachedReader().IsOutOfBounds());
    EXPECT_TRUE(read.value.empty());
    EXPECT_LE(g_RequestedBytes, 4 * bytes.size());
}

TEST(CraftedLayoutCostTest, ElementsWithoutFieldsMayComeInAnyNumber)
{
    // An array of a type without fields stores only its count; the elements are read as defaults.
    StoredTree tree("Holder");
    tree.Add(tree.AddVector(0, "value"), "Empty", "data", 0);
    const Bytes bytes = CountThenFill(5, 8);
    Holder<dynamic_array<Empty>> read;
    TypeTreeConvertingReader reader;
    ReadConverting(read, tree.Get(), bytes, "Holder", kNoTransferOptions, MemoryLabel::BaseObject, &reader);
    EXPECT_EQ(read.value.size(), 5u);
    EXPECT_FALSE(reader.GetCachedReader().IsOutOfBounds());
}
}
