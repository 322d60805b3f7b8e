// The streamed readers over the in-memory block sources, from any bytes: into the structure of
// every field kind or an engine object of any class that can be made, through the plain or the
// byte-swapping reader, over one array or a list of blocks. A plain read is also checked to settle
// in one round: what is read and written again reads back to the same bytes.
//
// Input: a target byte (0 the structure, else the class at that place among the producible
// classes), an options byte (bit 0: byte-swapping reader, bit 1: a list of blocks of the size in
// bits 2-7 times 8, plus 1), then the data.

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzFieldKinds.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TransferTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::FieldKinds;
using kestrum::fuzz::ProducibleClasses;
using kestrum::fuzz::ScopedObject;

namespace
{
constexpr uint8_t kSwapped = 1;
constexpr uint8_t kBlockList = 2;

void Check(bool condition)
{
    if (!condition)
        abort();
}

// The data as a list of separately allocated blocks, so that reading past one is caught.
class BlockList
{
public:
    BlockList(const Bytes& data, size_t blockSize)
    {
        for (size_t offset = 0; offset < data.size(); offset += blockSize)
        {
            m_Blocks.emplace_back(new uint8_t[blockSize]);
            std::copy(data.begin() + offset, data.begin() + std::min(offset + blockSize, data.size()),
                      m_Blocks.back().get());
            m_Addresses.push_back(m_Blocks.back().get());
        }
    }
    uint8_t* const* Addresses() const { return m_Addresses.empty() ? nullptr : m_Addresses.data(); }

private:
    std::vector<std::unique_ptr<uint8_t[]>> m_Blocks;
    std::vector<uint8_t*> m_Addresses;
};

template<class Reader, class Value>
void ReadFrom(CacheReaderBase& source, uint64_t length, Value& value)
{
    Reader reader(kNoTransferOptions, MemoryLabel::BaseObject);
    reader.GetCachedReader().Init(&source, 0, length);
    value.Transfer(reader);
    reader.GetCachedReader().End();
}

template<class Value>
void Read(CacheReaderBase& source, uint64_t length, bool swapped, Value& value)
{
    if (swapped)
        ReadFrom<SwappedStreamedReader>(source, length, value);
    else
        ReadFrom<StreamedReader>(source, length, value);
}

dynamic_array<uint8_t> Written(Object& object)
{
    dynamic_array<uint8_t> bytes(MemoryLabel::DynamicArray);
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t target = input[0];
    const uint8_t options = input[1];
    const Bytes data(input + 2, input + size);
    dynamic_array<uint8_t> array(MemoryLabel::DynamicArray);
    array.assign(data.data(), data.data() + data.size());
    const size_t blockSize = (options >> 2) * 8 + 1;
    BlockList blocks(data, blockSize);
    std::unique_ptr<CacheReaderBase> source;
    if ((options & kBlockList) != 0)
        source = std::make_unique<MemoryCacherReadBlocks>(blocks.Addresses(), data.size(), blockSize);
    else
        source = std::make_unique<MemoryCacheReader>(array);
    const bool swapped = (options & kSwapped) != 0;

    const std::vector<int32_t>& classes = ProducibleClasses();
    if (target == 0 || target > classes.size())
    {
        FieldKinds value;
        Read(*source, data.size(), swapped, value);
        if (!swapped)
        {
            const Bytes written = kestrum::test::WriteStreamed(value);
            FieldKinds again;
            kestrum::test::ReadStreamed<StreamedReader>(again, written);
            Check(kestrum::test::WriteStreamed(again) == written);
        }
        return 0;
    }
    ScopedObject object(classes[target - 1]);
    Read(*source, data.size(), swapped, *object.Get());
    if (!swapped)
    {
        const dynamic_array<uint8_t> written = Written(*object.Get());
        ScopedObject again(classes[target - 1]);
        ReadObjectFromVector(*again.Get(), written, 0);
        const dynamic_array<uint8_t> rewritten = Written(*again.Get());
        Check(rewritten.size() == written.size() && std::equal(written.begin(), written.end(), rewritten.begin()));
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    FieldKinds kinds = FieldKinds::Filled();
    const Bytes data = kestrum::test::WriteStreamed(kinds);
    for (const uint8_t options : {uint8_t(0), uint8_t(kBlockList | 4 << 2)})
    {
        Bytes input{0, options};
        input.insert(input.end(), data.begin(), data.end());
        seeds.Add("field-kinds-" + std::to_string(options), input);
    }
    const std::vector<int32_t>& classes = ProducibleClasses();
    for (size_t index = 0; index < classes.size() && index < 255; ++index)
    {
        ScopedObject object(classes[index]);
        const Bytes objectData = kestrum::test::StreamedDataOf(*object.Get());
        Bytes input{static_cast<uint8_t>(index + 1), 0};
        input.insert(input.end(), objectData.begin(), objectData.end());
        seeds.Add("class" + std::to_string(classes[index]), input);
    }
}
