#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/JsonSerialization/JsonDocument.h"

#include <cstdint>
#include <memory>
#include <string>

// Deeper nesting is refused as a parse error: the document is parsed and freed without recursion
// through the tree's depth beyond this, so hostile text cannot exhaust the stack.
constexpr int kMaxJsonNestingDepth = 512;

// One value being read: its stored serialized version once looked up (-1 until then) and its
// transfer meta flags merged with the enclosing value's.
struct JsonReadLevel
{
    int32_t version;
    uint32_t metaFlags;
};

// Where a read returns to when it leaves a value.
struct JsonReadScope
{
    const JsonNode* node;
    const char* typeName;
};

// A parsed JSON text that the read transfers walk member by member. The reader keeps its own copy
// of the text: the parse is in place, so string nodes point into that copy.
class JsonReader
{
public:
    JsonReader(const char* text, size_t length, uint32_t transferFlags);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;
    ~JsonReader();

    // The parse outcome: RapidJSON's error code (0 for none), or the depth limit.
    rapidjson::ParseErrorCode GetParseError() const { return m_ParseError; }
    bool IsTooDeep() const { return m_TooDeep; }
    const JsonNode& GetRoot() const { return m_Document; }

    // A member of an object node by name (the first of equal names); in an array node the element
    // at the reader's one element position, which then advances and is never reset.
    const JsonNode* FindChild(const JsonNode* node, const char* name);
    // FindChild, then the former names of the member under the current type name (when there is one).
    const JsonNode* LookupMember(const JsonNode* node, const char* name);
    // The serialized version of the value being read: its "serializedVersion" member, 1 without
    // one; looked up once per level.
    int32_t GetSerializedVersion();

    // Enters the named member of the current node: it becomes the current node, the type name is
    // current and a level is pushed. False when there is no such member; nothing changes then but
    // the read flag, which is cleared.
    bool BeginRead(const char* name, const char* typeName, uint32_t metaFlags, JsonReadScope& saved);
    // Leaves the member entered by BeginRead and sets the read flag.
    void EndRead(const JsonReadScope& saved);
    // Makes an array element current with its type name, without a level of its own.
    JsonReadScope EnterElement(const JsonNode& element, const char* typeName);
    void Restore(const JsonReadScope& saved);

    const JsonNode& CurrentNode() const { return *m_CurrentNode; }
    const char* GetCurrentTypeName() const { return m_CurrentTypeName; }
    // Whether the last read found its member.
    bool DidRead() const { return m_DidRead; }
    uint32_t GetTransferFlags() const { return m_TransferFlags; }

private:
    uint32_t m_TransferFlags;
    const char* m_CurrentTypeName;
    bool m_DidRead;
    const JsonNode* m_CurrentNode;
    dynamic_array<JsonReadLevel> m_Levels;
    // Declared before the document, so the text outlives the nodes that point into it.
    char* m_Text;
    JsonDocument m_Document;
    rapidjson::ParseErrorCode m_ParseError;
    bool m_TooDeep;
    uint32_t m_ElementPosition;
};

struct JsonReaderDeleter
{
    void operator()(JsonReader* reader) const;
};
typedef std::unique_ptr<JsonReader, JsonReaderDeleter> JsonReaderPtr;

// "JSON parse error: " and RapidJSON's English message for the code ("Unknown error." for a code it
// has no message for).
std::string JsonParseErrorText(int code);

// Parses the text (length bytes, not necessarily terminated) into a reader whose current node is
// the root object. Null with the error text set when the text does not parse or its root is not an
// object.
JsonReaderPtr ParseJsonText(const char* text, size_t length, std::string& errorText);
