#pragma once

#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
// Reads the stream into a new object of class T with every reader: the streamed reader, the
// swapped reader on the other byte order's image, and the converting reader on both. Each object
// read must write the stream back unchanged; check(object) then looks at its values.
template<class T, class Check>
void ExpectEveryReaderReadsBack(const Bytes& bytes, Check check)
{
    Produced<T> written;
    ReadStreamed<StreamedReader>(*written, bytes);
    ASSERT_EQ(StreamedDataOf(*written), bytes);
    const TypeTree tree = TreeOf(*written);
    Bytes swapped = bytes;
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    const char* const kReaders[] = {"streamed", "swapped", "converting", "converting, swapped"};
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kReaders[kind]);
        Produced<T> read;
        if (kind == 0)
            ReadStreamed<StreamedReader>(*read, bytes);
        else if (kind == 1)
            ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder);
        else
            ReadConvertingSlot(*read, tree, kind == 2 ? bytes : swapped, kind == 2 ? 0u : uint32_t(kSwapByteOrder));
        EXPECT_EQ(StreamedDataOf(*read), bytes);
        check(*read);
    }
}
}
