// The binary form of the node kinds: a tag byte, then the body. Containers give their count and
// then their nodes (an object each key first); values travel as the narrowest typed form that
// gives their text back exactly, else as text. Strings are UTF-8 after a 7-bit length.

#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/IO/BinaryReader.h"
#include "Platform/Corvane/System/IO/BinaryWriter.h"

#include <string>

namespace
{
enum BinaryTag : uint8_t
{
    kArrayTag = 1,
    kObjectTag = 2,
    kTextTag = 3,
    kIntTag = 4,
    kDoubleTag = 5,
    kBoolTag = 6,
    kFloatTag = 7,
};

[[noreturn]] void RaiseBadForm(const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException", message.c_str());
}

int32_t EnterBinaryLevel(int32_t depth)
{
    if (depth >= JsonTreeNode::kMaxDepth)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "The JSON tree nests too deep to be written.");
    return depth + 1;
}

// A count the rest of the stream cannot hold (every entry takes at least the given bytes) is cut
// short there, before anything is made for it.
void RequireBytesFor(System::IO::BinaryReader* reader, int32_t count, int64_t bytesEach)
{
    if (count > 0 && static_cast<int64_t>(count) * bytesEach > reader->BytesLeft())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "EndOfStreamException",
                                "Unable to read beyond the end of the stream.");
}

JsonTreeNode* ReadNodeAt(System::IO::BinaryReader* reader, JsonTreeSet set, int32_t depth);

JsonTreeNode* ReadArrayBody(System::IO::BinaryReader* reader, JsonTreeSet set, int32_t depth)
{
    const int32_t count = reader->ReadInt32();
    RequireBytesFor(reader, count, 1);
    JsonTreeArray* array = JsonTreeArray::New(set);
    for (int32_t i = 0; i < count; ++i)
        array->Add(ReadNodeAt(reader, set, depth));
    return array;
}

JsonTreeNode* ReadObjectBody(System::IO::BinaryReader* reader, JsonTreeSet set, int32_t depth)
{
    const int32_t count = reader->ReadInt32();
    RequireBytesFor(reader, count, 2);
    JsonTreeObject* object = JsonTreeObject::New(set);
    for (int32_t i = 0; i < count; ++i)
    {
        corvane::String* key = reader->ReadString();
        object->Add(key, ReadNodeAt(reader, set, depth));
    }
    return object;
}

JsonTreeNode* ReadNodeAt(System::IO::BinaryReader* reader, JsonTreeSet set, int32_t depth)
{
    const uint8_t tag = reader->ReadByte();
    switch (tag)
    {
    case kArrayTag:
    case kObjectTag:
        if (depth >= JsonTreeNode::kMaxDepth)
            RaiseBadForm("The binary JSON form nests too deep.");
        return tag == kArrayTag ? ReadArrayBody(reader, set, depth + 1) : ReadObjectBody(reader, set, depth + 1);
    case kTextTag: return JsonTreeValue::New(reader->ReadString());
    case kIntTag: return JsonTreeValue::FromInt(reader->ReadInt32());
    case kDoubleTag: return JsonTreeValue::FromDouble(reader->ReadDouble());
    case kBoolTag: return JsonTreeValue::FromBool(reader->ReadBoolean());
    case kFloatTag: return JsonTreeValue::FromFloat(reader->ReadSingle());
    default: RaiseBadForm("The binary JSON form holds an unknown node tag: " + std::to_string(tag));
    }
}
}

void JsonTreeNode::WriteBinary(System::IO::BinaryWriter* writer)
{
    AppendBinary(&corvane::Required(writer), 0);
}

void JsonTreeNode::SaveBinary(System::IO::Stream* stream)
{
    WriteBinary(System::IO::BinaryWriter::New(stream));
}

JsonTreeNode* JsonTreeNode::ReadBinary(System::IO::BinaryReader* reader, JsonTreeSet set)
{
    return ReadNodeAt(&corvane::Required(reader), set, 0);
}

JsonTreeNode* JsonTreeNode::LoadBinary(System::IO::Stream* stream, JsonTreeSet set)
{
    System::IO::BinaryReader* reader = System::IO::BinaryReader::New(stream);
    JsonTreeNode* node = nullptr;
    try
    {
        node = ReadBinary(reader, set);
    }
    catch (...)
    {
        reader->Dispose();
        throw;
    }
    reader->Dispose();
    return node;
}

JsonTreeNode* JsonTreeNode::LoadBinaryBase64(corvane::String* text, JsonTreeSet set)
{
    return LoadBinary(System::IO::MemoryStream::New(System::Convert::FromBase64String(text)), set);
}

void JsonTreeArray::AppendBinary(System::IO::BinaryWriter* writer, int32_t depth)
{
    const int32_t inner = EnterBinaryLevel(depth);
    writer->Write(static_cast<uint8_t>(kArrayTag));
    writer->Write(m_Items->get_Count());
    for (JsonTreeNode* item : *m_Items)
        corvane::Required(item).AppendBinary(writer, inner);
}

void JsonTreeObject::AppendBinary(System::IO::BinaryWriter* writer, int32_t depth)
{
    const int32_t inner = EnterBinaryLevel(depth);
    writer->Write(static_cast<uint8_t>(kObjectTag));
    writer->Write(m_Members->get_Count());
    for (auto member : *m_Members)
    {
        writer->Write(member.get_Key());
        corvane::Required(member.get_Value()).AppendBinary(writer, inner);
    }
}

void JsonTreeValue::AppendBinary(System::IO::BinaryWriter* writer, int32_t)
{
    corvane::String* text = &corvane::Required(m_Text);
    JsonTreeValue* scratch = New(corvane::String::Empty());
    // Writes the typed form when its typed write gives the very text back.
    auto tryForm = [&](BinaryTag tag, auto value, auto write) {
        (scratch->*write)(value);
        if (!corvane::String::op_Equality(scratch->m_Text, text))
            return false;
        writer->Write(static_cast<uint8_t>(tag));
        writer->Write(value);
        return true;
    };
    if (tryForm(kIntTag, GetInt(), &JsonTreeNode::SetInt) || tryForm(kFloatTag, GetFloat(), &JsonTreeNode::SetFloat) ||
        tryForm(kDoubleTag, GetDouble(), &JsonTreeNode::SetDouble) ||
        tryForm(kBoolTag, GetBool(), &JsonTreeNode::SetBool))
        return;
    writer->Write(static_cast<uint8_t>(kTextTag));
    writer->Write(text);
}
