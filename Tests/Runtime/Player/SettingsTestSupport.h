#pragma once

// Settings managers made by the class registry, and their trip through every stream form: the
// writer, the native and the byte-swapped reader, and the converting reader by a stored tree.

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
// A manager of class T, produced by the registry and deleted at the end of the scope.
template<class T>
class ProducedManager
{
public:
    ProducedManager()
    {
        EnsureObjectModelStarted();
        m_Object =
            static_cast<T*>(ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    }
    ~ProducedManager() { DeleteObjectImmediately(m_Object); }
    ProducedManager(const ProducedManager&) = delete;
    ProducedManager& operator=(const ProducedManager&) = delete;

    T* operator->() { return m_Object; }
    T& operator*() { return *m_Object; }
    T* get() { return m_Object; }

private:
    T* m_Object;
};

// The object's tree through its type-tree slot.
inline TypeTree TreeOfObject(Object& object)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    object.Transfer(builder);
    return tree;
}

// Reads the object through its converting slot by the stored tree.
inline void ReadConvertingSlot(Object& object, const TypeTree& stored, const Bytes& bytes,
                               uint32_t options = kNoTransferOptions)
{
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, bytes.size(), options, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    object.Transfer(reader);
}

// Writes the manager, reads it back with each reader (native, swapped, converting by its own tree)
// into a fresh manager and expects that manager to write the very same bytes.
template<class T>
void ExpectByteExactRoundTrip(T& written)
{
    const Bytes bytes = WriteStreamed(written);
    const TypeTree tree = TreeOfObject(written);
    Bytes swapped = bytes;
    EXPECT_EQ(StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0), bytes.size());
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "native reader" : kind == 1 ? "swapped reader" : "converting reader");
        ProducedManager<T> read;
        if (kind == 0)
            EXPECT_EQ(ReadStreamed<StreamedReader>(*read, bytes), bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder), bytes.size());
        else
            ReadConvertingSlot(*read, tree, bytes);
        EXPECT_EQ(WriteStreamed(*read), bytes);
    }
}

// Data of an older layout: the tree and bytes of a stand-in record written under the class's name.
template<class OldLayout>
void ReadOldLayout(Object& object, OldLayout& old, const char* className)
{
    const TypeTree tree = BuildTypeTree(old, className);
    const Bytes bytes = WriteStreamed(old);
    ReadConvertingSlot(object, tree, bytes);
}
}
