// The block-cached reading cursor over each block source, driven by a program of cursor operations
// and checked after every one against a plain buffer: what it reads, where it stands, and whether
// it has gone out of bounds. The cursor may only read [rangeStart, rangeEnd) of the source; the
// first read outside marks it out of bounds and gives zeros from then on.
//
// Input: source kind, block size, data length, range start and size, alignment origin, then
// operations of one opcode byte and a 16-bit operand each (a second one for positioned reads).

#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;

namespace
{
enum Operation : uint8_t
{
    kRead1,
    kRead2,
    kRead4,
    kRead8,
    kReadAt4,
    kReadAt8,
    kReadDirect,
    kReadDirectAt,
    kSkip,
    kSetPosition,
    kAlign,
    kOperationCount,
};

enum SourceKind : uint8_t
{
    kMemorySource,
    kBlockListSource,
    kFileSource,
    kSourceKindCount,
};

void Check(bool condition)
{
    if (!condition)
        abort();
}

// What the cursor must do, on a plain buffer.
class CursorModel
{
public:
    CursorModel(const Bytes& data, uint64_t start, uint64_t size, uint64_t origin)
        : m_Data(data),
          m_Start(start),
          m_End(std::min<uint64_t>(start + size, data.size())),
          m_RangeEnd(start + size),
          m_Origin(origin),
          m_Position(start),
          m_OutOfBounds(start > data.size())
    {
    }

    // The bytes at [position, position + length), or zeros and out of bounds.
    Bytes ReadAt(uint64_t position, uint64_t length)
    {
        if (m_OutOfBounds || position < m_Start || position > m_End || length > m_End - position)
        {
            m_OutOfBounds = true;
            return Bytes(length, 0);
        }
        m_Position = position + length;
        return Bytes(m_Data.begin() + position, m_Data.begin() + position + length);
    }
    Bytes Read(uint64_t length) { return ReadAt(m_Position, length); }
    void SetPosition(uint64_t position)
    {
        if (m_OutOfBounds || position < m_Start || position > m_End)
            m_OutOfBounds = true;
        else
            m_Position = position;
    }
    void Skip(uint64_t length) { SetPosition(m_Position + length); }
    void Align()
    {
        const uint64_t padding = (4 - ((m_Position - m_Origin) & 3)) & 3;
        if (padding != 0)
            Skip(padding);
    }

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    uint64_t GetPosition() const { return m_Position; }
    uint64_t GetBytesLeft() const { return m_Position < m_RangeEnd ? m_RangeEnd - m_Position : 0; }

private:
    const Bytes& m_Data;
    uint64_t m_Start;
    // The end of what may be read: the range's end or the data's, whichever comes first.
    uint64_t m_End;
    uint64_t m_RangeEnd;
    uint64_t m_Origin;
    uint64_t m_Position;
    bool m_OutOfBounds;
};

template<class T>
Bytes AsBytes(const T& value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(bytes, bytes + sizeof(T));
}

template<class T>
Bytes CursorRead(BlockCacheReader& cursor)
{
    T value;
    cursor.Read(value);
    return AsBytes(value);
}

template<class T>
Bytes CursorReadAt(BlockCacheReader& cursor, uint64_t position)
{
    T value;
    cursor.ReadAt(value, position);
    return AsBytes(value);
}

void RunProgram(CacheReaderBase& source, const Bytes& data, uint64_t start, uint64_t size, uint64_t origin,
                InputReader& program)
{
    BlockCacheReader cursor;
    cursor.Init(&source, start, size, origin);
    CursorModel model(data, start, size, origin);
    while (program.Remaining() != 0)
    {
        const uint8_t operation = program.Take<uint8_t>() % kOperationCount;
        const uint64_t operand = program.Take<uint16_t>();
        Bytes read;
        Bytes expected;
        switch (operation)
        {
        case kRead1:
            read = CursorRead<uint8_t>(cursor);
            expected = model.Read(1);
            break;
        case kRead2:
            read = CursorRead<uint16_t>(cursor);
            expected = model.Read(2);
            break;
        case kRead4:
            read = CursorRead<uint32_t>(cursor);
            expected = model.Read(4);
            break;
        case kRead8:
            read = CursorRead<uint64_t>(cursor);
            expected = model.Read(8);
            break;
        case kReadAt4:
            read = CursorReadAt<uint32_t>(cursor, operand);
            expected = model.ReadAt(operand, 4);
            break;
        case kReadAt8:
            read = CursorReadAt<uint64_t>(cursor, operand);
            expected = model.ReadAt(operand, 8);
            break;
        case kReadDirect:
            read.resize(operand % 2048);
            cursor.ReadDirect(read.data(), read.size());
            expected = model.Read(read.size());
            break;
        case kReadDirectAt:
        {
            const uint64_t position = program.Take<uint16_t>();
            read.resize(operand % 2048);
            cursor.ReadDirectAt(read.data(), read.size(), position);
            expected = model.ReadAt(position, read.size());
            break;
        }
        case kSkip:
            cursor.Skip(operand);
            model.Skip(operand);
            break;
        case kSetPosition:
            cursor.SetPosition(operand);
            model.SetPosition(operand);
            break;
        default:
            cursor.Align();
            model.Align();
            break;
        }
        Check(read == expected);
        Check(cursor.IsOutOfBounds() == model.IsOutOfBounds());
        if (model.IsOutOfBounds())
            break;
        Check(cursor.GetPosition() == model.GetPosition());
        Check(cursor.GetBytesLeft() == model.GetBytesLeft());
    }
    if (!model.IsOutOfBounds())
        Check(cursor.End() == model.GetPosition());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    InputReader program(input, inputSize);
    const uint8_t kind = program.Take<uint8_t>() % kSourceKindCount;
    const uint64_t blockSize = 1 + program.Take<uint16_t>() % 512;
    // Reading a file in tiny blocks is one request per block: the file source keeps to small data.
    const uint64_t dataLimit = kind == kFileSource ? 4096 : 65536;
    const size_t length = program.Take<uint16_t>() % dataLimit;
    const uint64_t start = program.Take<uint16_t>();
    const uint64_t size = program.Take<uint16_t>();
    const uint64_t origin = program.Take<uint8_t>() % 4;

    Bytes data(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<uint8_t>(i * 131 + 17);

    if (kind == kMemorySource)
    {
        dynamic_array<uint8_t> bytes(MemoryLabel::DynamicArray);
        bytes.assign(data.data(), data.data() + data.size());
        MemoryCacheReader source(bytes);
        RunProgram(source, data, start, size, origin, program);
        Check(source.GetLockCount() == 0);
    }
    else if (kind == kBlockListSource)
    {
        // Each block a separate allocation, so that reading past one is caught.
        std::vector<std::unique_ptr<uint8_t[]>> blocks;
        std::vector<uint8_t*> addresses;
        for (size_t offset = 0; offset < length; offset += blockSize)
        {
            blocks.emplace_back(new uint8_t[blockSize]);
            std::copy(data.begin() + offset, data.begin() + std::min<size_t>(offset + blockSize, length),
                      blocks.back().get());
            addresses.push_back(blocks.back().get());
        }
        MemoryCacherReadBlocks source(addresses.empty() ? nullptr : addresses.data(), length, blockSize);
        RunProgram(source, data, start, size, origin, program);
    }
    else
    {
        kestrum::fuzz::SetMemoryFile("fuzz:/cursor", data);
        FileCacherRead source("fuzz:/cursor", std::max<uint64_t>(blockSize, 16));
        RunProgram(source, data, start, size, origin, program);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // Every operation once, over each source, with a range inside the data and one reaching past it.
    for (uint8_t kind = 0; kind < kSourceKindCount; ++kind)
    {
        for (const uint16_t size : {uint16_t(300), uint16_t(2000)})
        {
            InputBuilder input;
            input.Put(kind).Put(uint16_t(63)).Put(uint16_t(1000)).Put(uint16_t(70)).Put(size).Put(uint8_t(2));
            for (uint8_t operation = 0; operation < kOperationCount; ++operation)
            {
                input.Put(operation).Put(uint16_t(operation == kReadDirect ? 200 : 100 + operation));
                if (operation == kReadDirectAt)
                    input.Put(uint16_t(90));
            }
            seeds.Add("program" + std::to_string(kind) + "-" + std::to_string(size), input.Get());
        }
    }
}
