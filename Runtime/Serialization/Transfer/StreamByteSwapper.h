#pragma once

#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Reverses every multi-byte leaf of streamed data, walking the tree the data was written with:
// the image a machine of the other byte order would have written.
class StreamByteSwapper
{
public:
    explicit StreamByteSwapper(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    // Swaps the data of the node at position; returns the position behind it.
    size_t Swap(const TypeTreeIterator& node, size_t position)
    {
        const TypeTreeNode& stored = node.GetNode();
        if (stored.isArray)
        {
            int32_t count;
            memcpy(&count, m_Bytes.data() + position, 4);
            SwapAt(position, 4);
            position += 4;
            const TypeTreeIterator element = node.FirstChild().NextSibling();
            for (int32_t i = 0; i < count; ++i)
                position = Swap(element, position);
        }
        else if (node.FirstChild().IsNull())
        {
            // A node without children and without a size (a class without fields) stores nothing.
            const size_t width = stored.byteSize > 0 ? static_cast<size_t>(stored.byteSize) : 0;
            SwapAt(position, width);
            position += width;
        }
        else
        {
            for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
                position = Swap(child, position);
        }
        if ((stored.metaFlags & kMetaAlignAfter) != 0)
            position = (position + 3) & ~size_t(3);
        return position;
    }

private:
    void SwapAt(size_t position, size_t width)
    {
        std::reverse(m_Bytes.begin() + position, m_Bytes.begin() + position + width);
    }

    std::vector<uint8_t>& m_Bytes;
};
