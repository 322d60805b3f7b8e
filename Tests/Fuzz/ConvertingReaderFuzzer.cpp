// The converting reader over any stored layout and any data: fields are looked up by name in the
// stored tree, read at the positions it implies, converted between basic types, and arrays sized
// by stored counts. The reading side is either the structure of every field kind or an engine
// object of any class that can be made.
//
// Input: a target byte (0 the structure, else the class at that place among the producible
// classes), an options byte (bit 0: the data is in the other byte order), node and string-buffer
// sizes (16 bits each), the nodes as stored (24 bytes each), the strings, then the object's data.

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzFieldKinds.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TransferTestSupport.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::FieldKinds;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::ProducibleClasses;
using kestrum::fuzz::ScopedObject;

namespace
{
constexpr uint8_t kOtherByteOrder = 1;
// The largest tree read; real layouts have a few hundred nodes.
constexpr uint16_t kMaximumNodes = 4096;

TypeTree TakeTree(InputReader& input)
{
    const uint16_t nodeCount = input.Take<uint16_t>() % kMaximumNodes;
    const uint16_t stringBytes = input.Take<uint16_t>();
    const Bytes nodeBytes = input.TakeBytes(nodeCount * sizeof(TypeTreeNode));
    std::vector<TypeTreeNode> nodes(nodeBytes.size() / sizeof(TypeTreeNode));
    if (!nodes.empty())
        memcpy(nodes.data(), nodeBytes.data(), nodes.size() * sizeof(TypeTreeNode));
    const Bytes strings = input.TakeBytes(stringBytes);
    TypeTree tree;
    tree.Assign(nodes.data(), nodes.size(), reinterpret_cast<const char*>(strings.data()), strings.size());
    return tree;
}

// Reads a value through the "Base" wrapper, as an object's own transfer does.
template<class T>
void Read(T& value, const TypeTree& stored, const dynamic_array<uint8_t>& data, uint32_t options)
{
    MemoryCacheReader source(data);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, data.size(), options, MemoryLabel::BaseObject).Init(&source, 0, data.size());
    if (reader.BeginTransfer(GetCommonString(kCommonBase), T::GetTypeString(), nullptr, true) !=
        TypeTreeConvertingReader::kNotFound)
    {
        value.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().End();
}

void ReadObject(Object& object, const TypeTree& stored, const dynamic_array<uint8_t>& data, uint32_t options)
{
    MemoryCacheReader source(data);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, data.size(), options, MemoryLabel::BaseObject).Init(&source, 0, data.size());
    object.Reset();
    object.Transfer(reader);
    reader.GetCachedReader().End();
}

Bytes Encode(uint8_t target, uint8_t options, const TypeTree& tree, const Bytes& data)
{
    InputBuilder input;
    input.Put(target).Put(options);
    const dynamic_array<char>& strings = tree.GetStringBuffer();
    input.Put(static_cast<uint16_t>(tree.GetNodeCount())).Put(static_cast<uint16_t>(strings.size()));
    for (const TypeTreeNode& node : tree.GetNodes())
        input.Put(node);
    input.PutBytes(Bytes(strings.begin(), strings.end()));
    return input.PutBytes(data).Get();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    InputReader reader(input, size);
    const uint8_t target = reader.Take<uint8_t>();
    const uint8_t options = reader.Take<uint8_t>();
    const TypeTree stored = TakeTree(reader);
    if (stored.GetNodeCount() == 0)
        return 0;
    const Bytes rest = reader.TakeRest();
    dynamic_array<uint8_t> data(MemoryLabel::DynamicArray);
    data.assign(rest.data(), rest.data() + rest.size());
    const uint32_t transferOptions = (options & kOtherByteOrder) != 0 ? kSwapByteOrder : kNoTransferOptions;

    const std::vector<int32_t>& classes = ProducibleClasses();
    if (target == 0 || target > classes.size())
    {
        FieldKinds value;
        Read(value, stored, data, transferOptions);
    }
    else
    {
        ScopedObject object(classes[target - 1]);
        if (object.Get() != nullptr)
            ReadObject(*object.Get(), stored, data, transferOptions);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    using namespace kestrum::test;
    FieldKinds kinds = FieldKinds::Filled();
    const TypeTree tree = BuildTypeTree(kinds, FieldKinds::GetTypeString());
    const Bytes data = WriteStreamed(kinds);
    seeds.Add("field-kinds", Encode(0, 0, tree, data));
    Bytes swapped = data;
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    seeds.Add("field-kinds-swapped", Encode(0, kOtherByteOrder, tree, swapped));

    const std::vector<int32_t>& classes = ProducibleClasses();
    for (size_t index = 0; index < classes.size() && index < 255; ++index)
    {
        ScopedObject object(classes[index]);
        TypeTree layout;
        GenerateTypeTree(*object.Get(), layout, 0);
        seeds.Add("class" + std::to_string(classes[index]),
                  Encode(static_cast<uint8_t>(index + 1), 0, layout, StreamedDataOf(*object.Get())));
    }
}
