/*
 * Copies state between two objects by streaming the source into a temporary byte array and
 * streaming that array into the destination. CopySerialized gives the same transfer options to the
 * layout comparison, the write and the read, so the layouts compared are those the bytes follow.
 * The checks come before the read because the read changes the destination directly.
 */
#include "Runtime/Serialization/Lifetime/CopySerialized.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"
#include "Runtime/Serialization/Caches/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

namespace
{
// The wake-up mode of an object whose state was copied from another.
constexpr int32_t kAwakeFromCopy = 4;
}

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t options)
{
    bytes.clear();
    MemoryCacheWriter sink(bytes);
    StreamedWriter writer(options, object.GetMemoryLabel());
    BlockCacheWriter& cursor = writer.GetCachedWriter();
    cursor.Init(&sink);
    object.Transfer(writer);
    const uint64_t written = cursor.GetPosition();
    // CompleteWriting runs before bytes.size() is evaluated, so the position is compared with the
    // finished array: 120 written against 120 stored passes, 120 against 100 logs the error.
    if (!cursor.CompleteWriting() || written != bytes.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t options)
{
    MemoryCacheReader source(bytes);
    StreamedReader reader(options, object.GetMemoryLabel());
    BlockCacheReader& cursor = reader.GetCachedReader();
    cursor.Init(&source, 0, bytes.size());
    object.Transfer(reader);
    // Reads beyond the array stop the cursor at its end; the out-of-bounds mark tells them apart.
    const bool overran = cursor.IsOutOfBounds();
    // Only reading too far is an error; an end position of 60 in an array of 64 bytes passes.
    if (cursor.End() > bytes.size() || overran)
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // Equal class IDs settle the layout unless it depends on the instance; only then are two type
    // trees built.
    if (source.HasInstanceDependentLayout())
    {
        TypeTree sourceTree(MemoryLabel::TempAlloc);
        TypeTree destinationTree(MemoryLabel::TempAlloc);
        GenerateTypeTree(source, sourceTree, kCopyingSerializedState);
        GenerateTypeTree(destination, destinationTree, kCopyingSerializedState);
        if (!TypeTreeEquals(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    WriteObjectToVector(source, bytes, kCopyingSerializedState);
    ReadObjectFromVector(destination, bytes, kCopyingSerializedState);
    destination.AwakeFromLoad(kAwakeFromCopy);
}
