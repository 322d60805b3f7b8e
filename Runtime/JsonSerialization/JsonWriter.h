#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/JsonSerialization/JsonDocument.h"

#include <cstdint>
#include <string>

// Builds a JSON document while the write transfers add values to it, then turns it into text. The
// root is an object; values are added to the current node.
class JsonWriter
{
public:
    explicit JsonWriter(uint32_t transferFlags);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Appends the value to an array parent, or adds it as a member (copied name, duplicates kept)
    // of an object parent; any other parent logs an error and drops the value.
    void AddNode(JsonNode& parent, const char* name, JsonNode& value);
    // Adds the member "serializedVersion" to the current node as the decimal text of the version.
    void WriteSerializedVersion(int32_t version);
    // The document as compact text, or indented by four spaces per level. False, with an error
    // logged and the output unchanged, when the text could not be written.
    bool GetText(std::string& output, bool prettyPrint) const;

    JsonNode& CurrentNode() { return *m_CurrentNode; }
    // Makes the node current and returns the node that was.
    JsonNode* SetCurrentNode(JsonNode* node);
    void PushMetaFlags(uint32_t metaFlags);
    void PopMetaFlags();
    JsonTempAllocator& GetAllocator() { return m_Allocator; }
    uint32_t GetTransferFlags() const { return m_TransferFlags; }

private:
    uint32_t m_TransferFlags;
    dynamic_array<uint32_t> m_MetaFlags;
    JsonNode* m_CurrentNode;
    JsonTempAllocator m_Allocator;
    JsonDocument m_Document;
};
