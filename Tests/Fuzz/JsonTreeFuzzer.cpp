// The node-tree JSON readers from any input: the text reader of either behaviour and the binary
// reader. They end on every input and raise only their format and end-of-stream errors. Whatever
// tree they give is written (or meets the nesting bound, in both forms alike); its text reads
// again, a tree read from text keeps its text through the binary form (unless it holds a lone
// surrogate, which UTF-8 cannot carry), and the binary form of a tree read from bytes is settled
// after one round.
//
// Input: a selector byte (bit 0: the general behaviour, else the backend one; bit 1: the rest is
// the binary form, else it is a text as FuzzTextInput.h takes it), then the rest.

#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Fuzz/FuzzTextInput.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
constexpr uint8_t kGeneralBit = 1;
constexpr uint8_t kBinaryBit = 2;

std::string RaisedName(const corvane::ScriptThrow& thrown)
{
    return thrown.GetException()->GetClass().GetName();
}

corvane::Array<uint8_t>* ManagedBytes(const Bytes& bytes)
{
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

corvane::Array<uint8_t>* BinaryOf(JsonTreeNode* tree)
{
    System::IO::MemoryStream* stream = System::IO::MemoryStream::New();
    tree->SaveBinary(stream);
    return stream->ToArray();
}

bool SameBytes(corvane::Array<uint8_t>* first, corvane::Array<uint8_t>* second)
{
    return first->GetLength() == second->GetLength() && std::equal(first->begin(), first->end(), second->begin());
}

// The compact text, or null when the tree nests beyond the bound.
corvane::String* TextOrNull(JsonTreeNode* tree)
{
    try
    {
        return tree->ToText();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        Require(RaisedName(thrown) == "InvalidOperationException");
        return nullptr;
    }
}

void CheckTextTree(JsonTreeNode* tree, JsonTreeSet set)
{
    corvane::String* text = TextOrNull(tree);
    if (text == nullptr)
        return;
    Require(JsonTreeNode::Parse(text, set) != nullptr);
    // Only null nodes have no binary form, and the general behaviour makes none; strings travel
    // as UTF-8, which cannot hold a lone surrogate.
    const std::string utf8 = text->ToUtf8();
    if (set == JsonTreeSet::General &&
        corvane::String::op_Equality(corvane::String::New(utf8.c_str(), utf8.size()), text))
    {
        JsonTreeNode* again = JsonTreeNode::LoadBinary(System::IO::MemoryStream::New(BinaryOf(tree)), set);
        Require(corvane::String::op_Equality(again->ToText(), text));
    }
}

void CheckBinaryTree(JsonTreeNode* tree, JsonTreeSet set)
{
    TextOrNull(tree);
    corvane::Array<uint8_t>* settled = BinaryOf(tree);
    JsonTreeNode* again = JsonTreeNode::LoadBinary(System::IO::MemoryStream::New(settled), set);
    Require(SameBytes(BinaryOf(again), settled));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrum::test::EnsureCorvaneStarted();
    InputReader input(data, size);
    const auto selector = input.Take<uint8_t>();
    const JsonTreeSet set = (selector & kGeneralBit) != 0 ? JsonTreeSet::General : JsonTreeSet::Backend;
    const bool binary = (selector & kBinaryBit) != 0;
    JsonTreeNode* tree = nullptr;
    try
    {
        if (binary)
            tree = JsonTreeNode::LoadBinary(System::IO::MemoryStream::New(ManagedBytes(input.TakeRest())), set);
        else
            tree = JsonTreeNode::Parse(kestrum::fuzz::TextOfInput(input), set);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        const std::string name = RaisedName(thrown);
        Require(name == "FormatException" || (binary && (name == "EndOfStreamException" || name == "IOException")));
        return 0;
    }
    if (tree == nullptr)
        return 0;
    if (binary)
        CheckBinaryTree(tree, set);
    else
        CheckTextTree(tree, set);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    kestrum::test::EnsureCorvaneStarted();
    auto textSeed = [](uint8_t selector, const std::string& text) {
        Bytes bytes = kestrum::fuzz::Utf8TextSeed(text);
        bytes.insert(bytes.begin(), selector);
        return bytes;
    };
    const std::string record = R"({"name":"caf\u00e9 \"q\" \\","n":[1,0.1,2.25,true,"007",null],"o":{"k":[]}})";
    seeds.Add("record-backend", textSeed(0, record));
    seeds.Add("record-general", textSeed(kGeneralBit, record));
    seeds.Add("lenient", textSeed(0, R"({" k ":1,,"z":2 x\y nully} [1][2] {"a":{[3]}})"));
    seeds.Add("chained", textSeed(kGeneralBit, "[1][2][3]{\"a\":4}"));
    seeds.Add("deep", textSeed(0, std::string(300, '[') + std::string(300, ']')));

    JsonTreeNode* tree = JsonTreeNode::Parse(corvane::String::New(record.c_str(), record.size()));
    corvane::Array<uint8_t>* bytes = BinaryOf(tree);
    Bytes binarySeed(bytes->begin(), bytes->end());
    binarySeed.insert(binarySeed.begin(), kBinaryBit);
    seeds.Add("binary", binarySeed);
    seeds.Add("binary-unknown-tag", Bytes{kBinaryBit | kGeneralBit, 2, 1, 0, 0, 0, 0, 8});
    seeds.Add("binary-long-string", Bytes{kBinaryBit, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0x07});
}
