#pragma once

// The trip of settings managers through every stream form: the writer, the native and the
// byte-swapped reader, and the converting reader by a stored tree.

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
// Writes the manager, reads it back with each reader (native, swapped, converting by its own tree)
// into a fresh manager and expects that manager to write the very same bytes.
template<class T>
void ExpectByteExactRoundTrip(T& written)
{
    const Bytes bytes = WriteStreamed(written);
    const TypeTree tree = TreeOf(written);
    Bytes swapped = bytes;
    EXPECT_EQ(StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0), bytes.size());
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "native reader" : kind == 1 ? "swapped reader" : "converting reader");
        Produced<T> read;
        if (kind == 0)
        {
            EXPECT_EQ(ReadStreamed<StreamedReader>(*read, bytes), bytes.size());
        }
        else if (kind == 1)
        {
            EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder), bytes.size());
        }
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
