#pragma once

// Small in-memory block caches over a byte vector and drivers that run one transfer kind over a
// value, for the transfer tests.

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/CacheReaderBase.h"
#include "Runtime/Serialization/Caches/CacheWriterBase.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamByteSwapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kestrum::test
{
typedef std::vector<uint8_t> Bytes;

// Grows the vector block by block; the final length is what the cursor reports.
class VectorCacheWriter : public CacheWriterBase
{
public:
    VectorCacheWriter(Bytes& bytes, size_t blockSize) : m_Bytes(bytes), m_BlockSize(blockSize) { m_Bytes.clear(); }

    bool CompleteWriting(uint64_t size) override
    {
        m_Bytes.resize(size);
        return true;
    }
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override
    {
        const size_t needed = (static_cast<size_t>(blockIndex) + 1) * m_BlockSize;
        if (m_Bytes.size() < needed)
            m_Bytes.resize(needed);
        *begin = m_Bytes.data() + static_cast<size_t>(blockIndex) * m_BlockSize;
        *end = *begin + m_BlockSize;
        ++lockedBlocks;
    }
    void UnlockCacheBlock(int32_t) override { --lockedBlocks; }
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    CoreString GetPathName() const override { return CoreString("VectorStream"); }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }

    int lockedBlocks = 0;

private:
    Bytes& m_Bytes;
    size_t m_BlockSize;
};

// Serves the vector in blocks; blocks past the end are empty.
class VectorCacheReader : public CacheReaderBase
{
public:
    VectorCacheReader(const Bytes& bytes, size_t blockSize) : m_Bytes(bytes), m_BlockSize(blockSize) {}

    bool DirectRead(void* destination, uint64_t position, size_t size) override
    {
        ++directReads;
        const size_t available = position < m_Bytes.size() ? m_Bytes.size() - position : 0;
        const size_t copied = std::min(available, size);
        if (copied != 0)
            memcpy(destination, m_Bytes.data() + position, copied);
        memset(static_cast<uint8_t*>(destination) + copied, 0, size - copied);
        return copied == size;
    }
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override
    {
        ++lockedBlocks;
        const size_t start = static_cast<size_t>(blockIndex) * m_BlockSize;
        if (blockIndex < 0 || start >= m_Bytes.size())
        {
            *begin = nullptr;
            *end = nullptr;
            return;
        }
        *begin = const_cast<uint8_t*>(m_Bytes.data()) + start;
        *end = *begin + std::min(m_BlockSize, m_Bytes.size() - start);
    }
    void UnlockCacheBlock(int32_t) override { --lockedBlocks; }
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    CoreString GetPathName() const override { return CoreString("VectorStream"); }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }

    int lockedBlocks = 0;
    int directReads = 0;

private:
    const Bytes& m_Bytes;
    size_t m_BlockSize;
};

// One field "value" of any type, under a root of type "Holder".
template<class T>
struct Holder
{
    T value{};
    static const char* GetTypeString() { return "Holder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
    }
};

// Block size of the caches: small, so that values cross block edges.
constexpr size_t kTestBlockSize = 16;

template<class T>
Bytes WriteStreamed(T& value, uint32_t options = kNoTransferOptions, size_t blockSize = kTestBlockSize)
{
    Bytes bytes;
    VectorCacheWriter sink(bytes, blockSize);
    StreamedWriter writer(options);
    writer.GetCachedWriter().Init(&sink);
    value.Transfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads the value back; returns the final stream position.
template<class Reader, class T>
uint64_t ReadStreamed(T& value, const Bytes& bytes, uint32_t options = kNoTransferOptions,
                      MemoryLabel label = MemoryLabel::BaseObject, size_t blockSize = kTestBlockSize,
                      bool* outOfBounds = nullptr)
{
    VectorCacheReader source(bytes, blockSize);
    Reader reader(options, label);
    reader.GetCachedReader().Init(&source, 0, bytes.size());
    value.Transfer(reader);
    const uint64_t end = reader.GetCachedReader().End();
    if (outOfBounds != nullptr)
        *outOfBounds = reader.GetCachedReader().IsOutOfBounds();
    return end;
}

// The tree of a value wrapped in "Base" with the given type name, with byte offsets inside it.
template<class T>
TypeTree BuildTypeTree(T& value, const char* typeName, uint32_t options = kNoTransferOptions)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, options);
    builder.SetObjectDataRange(&value, sizeof(T));
    builder.BeginTransfer(GetCommonString(kCommonBase), typeName, &value, kNoTransferMetaFlags);
    value.Transfer(builder);
    builder.EndTransfer();
    return tree;
}

// Reads the value by a stored tree through the "Base" wrapper; returns the final position.
template<class T>
uint64_t ReadConverting(T& value, const TypeTree& stored, const Bytes& bytes, const char* typeName,
                        uint32_t options = kNoTransferOptions, MemoryLabel label = MemoryLabel::BaseObject,
                        TypeTreeConvertingReader* reader = nullptr, size_t blockSize = kTestBlockSize)
{
    VectorCacheReader source(bytes, blockSize);
    TypeTreeConvertingReader local;
    TypeTreeConvertingReader& converting = reader != nullptr ? *reader : local;
    converting.Begin(stored, 0, bytes.size(), options, label).Init(&source, 0, bytes.size());
    if (converting.BeginTransfer(GetCommonString(kCommonBase), typeName, nullptr, true) !=
        TypeTreeConvertingReader::kNotFound)
    {
        value.Transfer(converting);
        converting.EndTransfer();
    }
    return converting.GetCachedReader().End();
}

// An engine object's tree through its type-tree slot: a root "Base" named after its class.
inline TypeTree TreeOf(Object& object, uint32_t options = kNoTransferOptions)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, options);
    object.Transfer(builder);
    return tree;
}

// Reads an engine object through its converting slot by a stored tree; returns the final position.
inline uint64_t ReadConvertingSlot(Object& object, const TypeTree& stored, const Bytes& bytes,
                                   uint32_t options = kNoTransferOptions)
{
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, bytes.size(), options, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    object.Transfer(reader);
    return reader.GetCachedReader().End();
}

using ::StreamByteSwapper;

// The nodes of a tree as "depth name type byteSize flags" lines, for readable comparisons.
inline std::string DescribeNode(const TypeTreeIterator& node)
{
    const TypeTreeNode& stored = node.GetNode();
    char text[256];
    snprintf(text, sizeof(text), "%u %s %s size=%d index=%d flags=0x%x version=%u array=%u", stored.depth, node.Name(),
             node.Type(), stored.byteSize, stored.index, stored.metaFlags, stored.version, stored.isArray);
    return text;
}

// One expected node of a tree; byteOffset -2 is not checked.
struct ExpectedNode
{
    const char* name;
    const char* type;
    int depth;
    int index;
    uint32_t flags;
    int byteSize;
    int byteOffset = -2;
};

inline std::vector<std::string> DescribeTree(const TypeTree& tree);

inline void ExpectTypeTree(const TypeTree& tree, const std::vector<ExpectedNode>& expected)
{
    ASSERT_EQ(tree.GetNodeCount(), expected.size()) << ::testing::PrintToString(DescribeTree(tree));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const ExpectedNode& row = expected[i];
        SCOPED_TRACE(DescribeNode(node));
        EXPECT_STREQ(node.Name(), row.name);
        EXPECT_STREQ(node.Type(), row.type);
        EXPECT_EQ(node.GetNode().depth, row.depth);
        EXPECT_EQ(node.GetNode().index, row.index);
        EXPECT_EQ(node.GetNode().metaFlags, row.flags);
        EXPECT_EQ(node.GetNode().byteSize, row.byteSize);
        if (row.byteOffset != -2)
        {
            EXPECT_EQ(node.ByteOffset(), row.byteOffset);
        }
    }
}

inline std::vector<std::string> DescribeTree(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
        lines.push_back(DescribeNode(TypeTreeIterator(&tree, i)));
    return lines;
}
}
