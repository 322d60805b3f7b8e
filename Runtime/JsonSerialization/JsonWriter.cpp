/*
 * Grows a rapidjson tree in one allocator and turns it into text on request. Values are added to
 * the current node, which starts as the root object and moves with SetCurrentNode, while a stack
 * of meta flags is kept beside it. GetText walks the tree with a compact or an indenting writer
 * into a temporary buffer and copies the result out only on success.
 */
#include "Runtime/JsonSerialization/JsonWriter.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

namespace
{
constexpr size_t kReservedMetaFlags = 64;
constexpr int kPrettyIndent = 4;

typedef rapidjson::GenericStringBuffer<rapidjson::UTF8<>, JsonTempAllocator> JsonTextBuffer;

template<class TextWriter>
bool WriteDocument(const JsonDocument& document, JsonTextBuffer& buffer)
{
    TextWriter writer(buffer);
    // SetIndent exists only on the pretty writer, so the test must be made at compile time for the
    // compact instantiation to build.
    if constexpr (std::is_same_v<TextWriter, rapidjson::PrettyWriter<JsonTextBuffer, rapidjson::UTF8<>,
                                                                     rapidjson::UTF8<>, JsonTempAllocator>>)
        writer.SetIndent(' ', kPrettyIndent);
    return document.Accept(writer);
}
}

JsonWriter::JsonWriter(uint32_t transferFlags)
    : m_TransferFlags(transferFlags),
      m_MetaFlags(MemoryLabel::TempAlloc),
      m_CurrentNode(nullptr),
      m_Document(rapidjson::kObjectType, &m_Allocator)
{
    m_MetaFlags.reserve(kReservedMetaFlags);
    // This bottom entry gives the first PushMetaFlags a back() to combine with, so pops must never
    // outnumber pushes.
    m_MetaFlags.push_back(0);
    m_CurrentNode = &m_Document;
}

void JsonWriter::AddNode(JsonNode& parent, const char* name, JsonNode& value)
{
    if (parent.IsArray())
    {
        parent.PushBack(value, m_Allocator);
        return;
    }
    if (parent.IsObject())
    {
        // Copying the name into the allocator lets the caller's string die after the call.
        // AddMember then moves the value, leaving the caller's node null.
        JsonNode copiedName(name, m_Allocator);
        parent.AddMember(copiedName, value, m_Allocator);
        return;
    }
    ErrorString("Unexpected node type.");
}

void JsonWriter::WriteSerializedVersion(int32_t version)
{
    char text[256];
    snprintf(text, sizeof(text), "%d", version);
    JsonNode value(text, m_Allocator);
    AddNode(*m_CurrentNode, "serializedVersion", value);
}

bool JsonWriter::GetText(std::string& output, bool prettyPrint) const
{
    JsonTextBuffer buffer;
    typedef rapidjson::Writer<JsonTextBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, JsonTempAllocator> Compact;
    typedef rapidjson::PrettyWriter<JsonTextBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, JsonTempAllocator> Pretty;
    const bool written =
        prettyPrint ? WriteDocument<Pretty>(m_Document, buffer) : WriteDocument<Compact>(m_Document, buffer);
    if (!written)
    {
        ErrorString("The JSON text could not be written.");
        return false;
    }
    output.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

JsonNode* JsonWriter::SetCurrentNode(JsonNode* node)
{
    JsonNode* previous = m_CurrentNode;
    m_CurrentNode = node;
    return previous;
}

void JsonWriter::PushMetaFlags(uint32_t metaFlags)
{
    // A level inherits the flags beneath it: pushing 4 onto 1 stores 5, and popping brings back 1.
    m_MetaFlags.push_back(metaFlags | m_MetaFlags.back());
}

void JsonWriter::PopMetaFlags()
{
    m_MetaFlags.resize_uninitialized(m_MetaFlags.size() - 1);
}
