/*
 * Parses JSON text in place into a document, then acts as a cursor that field transfers move
 * through it by name. ParseJsonText creates the reader and hands it out only after the depth,
 * syntax and root checks pass. Each successful BeginRead needs its EndRead, innermost first,
 * because the pair pushes and pops one level and swaps the current node and type name.
 * EnterElement pairs with Restore instead and leaves the levels alone. Nodes live inside the
 * reader, so pointers to them end with it.
 */
#include "Runtime/JsonSerialization/JsonReader.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/JsonSerialization/JsonReadRules.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstring>

namespace
{
constexpr size_t kReservedReadLevels = 64;
// Full precision: every double the writer writes as its shortest text reads back as that double.
constexpr unsigned kJsonParseFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
// Codes past the last one RapidJSON names a message for.
constexpr int kLastNamedParseError = 17;

// Hands the parser's events to the document and refuses nesting past the limit.
class DepthLimitedHandler
{
public:
    explicit DepthLimitedHandler(JsonDocument& document) : m_Document(document) {}

    bool Null() { return m_Document.Null(); }
    bool Bool(bool value) { return m_Document.Bool(value); }
    bool Int(int value) { return m_Document.Int(value); }
    bool Uint(unsigned value) { return m_Document.Uint(value); }
    bool Int64(int64_t value) { return m_Document.Int64(value); }
    bool Uint64(uint64_t value) { return m_Document.Uint64(value); }
    bool Double(double value) { return m_Document.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_Document.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_Document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_Document.Key(text, length, copy); }
    // Enter is evaluated first, so a container past the limit never reaches the document; the
    // false result makes RapidJSON stop parsing.
    bool StartObject() { return Enter() && m_Document.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        // Closing a container gives its depth back, so the limit counts open containers, not their
        // total: [[],[]] peaks at 2.
        --m_Depth;
        return m_Document.EndObject(count);
    }
    bool StartArray() { return Enter() && m_Document.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_Depth;
        return m_Document.EndArray(count);
    }

    // Needed besides the parser's error code, which says only that a handler stopped the parse,
    // not why.
    bool tooDeep = false;

private:
    bool Enter()
    {
        // The 512th open container still passes; the 513th sets the flag and ends the parse.
        if (++m_Depth <= kMaxJsonNestingDepth)
            return true;
        tooDeep = true;
        return false;
    }

    JsonDocument& m_Document;
    int m_Depth = 0;
};

// Parses the text in place into the document it is given (the document's Populate protocol).
struct InPlaceParse
{
    char* text;
    rapidjson::ParseErrorCode error = rapidjson::kParseErrorNone;
    bool tooDeep = false;

    bool operator()(JsonDocument& document)
    {
        DepthLimitedHandler handler(document);
        rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, JsonTempAllocator> parser;
        // Decoded strings are written back over the source characters, so the buffer must be
        // writable and must outlive the document's nodes.
        rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> stream(text);
        error = parser.Parse<kJsonParseFlags>(stream, handler).Code();
        tooDeep = handler.tooDeep;
        // The result tells Populate whether a finished root is waiting to be taken over; after a
        // failed parse the document stays null.
        return error == rapidjson::kParseErrorNone;
    }
};
}

JsonReader::JsonReader(const char* text, size_t length, uint32_t transferFlags)
    : m_TransferFlags(transferFlags),
      m_CurrentTypeName(nullptr),
      m_DidRead(false),
      m_CurrentNode(nullptr),
      m_Levels(MemoryLabel::TempAlloc),
      m_Text(static_cast<char*>(KS_MALLOC(length + 1, MemoryLabel::TempAlloc))),
      m_ParseError(rapidjson::kParseErrorNone),
      m_TooDeep(false),
      m_ElementPosition(0)
{
    m_Levels.reserve(kReservedReadLevels);
    // A base level for the root, so that GetSerializedVersion and BeginRead can use the last level
    // before any member is entered.
    m_Levels.push_back({-1, 0});
    // Skipped for empty text, where the source pointer may be null and memcpy must not be given
    // one.
    if (length != 0)
        memcpy(m_Text, text, length);
    // The in-place stream knows no length and stops at this terminator, which is why one extra
    // byte is allocated.
    m_Text[length] = '\0';
    InPlaceParse parse{m_Text};
    m_Document.Populate(parse);
    m_ParseError = parse.error;
    m_TooDeep = parse.tooDeep;
    // Points at a member of this very object, so a reader cannot be moved in memory; copying is
    // deleted.
    m_CurrentNode = &m_Document;
}

JsonReader::~JsonReader()
{
    // The nodes go first: they point into the text.
    m_Document.SetNull();
    KS_FREE(m_Text, MemoryLabel::TempAlloc);
}

const JsonNode* JsonReader::FindChild(const JsonNode* node, const char* name)
{
    if (node == nullptr)
        return nullptr;
    if (node->IsObject())
    {
        const size_t length = strlen(name);
        for (JsonNode::ConstMemberIterator member = node->MemberBegin(); member != node->MemberEnd(); ++member)
        {
            // Comparing lengths before bytes keeps a key with an embedded NUL from matching a
            // shorter name.
            if (member->name.GetStringLength() == length && memcmp(member->name.GetString(), name, length) == 0)
                return &member->value;
        }
        return nullptr;
    }
    // The name plays no part here: for [3, 4] successive lookups give 3, then 4, then null. The
    // position belongs to the reader, not to the array.
    if (node->IsArray() && m_ElementPosition < node->Size())
        return &(*node)[m_ElementPosition++];
    return nullptr;
}

const JsonNode* JsonReader::LookupMember(const JsonNode* node, const char* name)
{
    if (const JsonNode* found = FindChild(node, name))
        return found;
    if (m_CurrentTypeName == nullptr)
        return nullptr;
    // Former names are tried only after the current one misses, so a member stored under its
    // current name wins over an old one.
    const FieldRenameRegistry::OldNameSet* formerNames = GetFieldRenameRegistry().Find(m_CurrentTypeName, name);
    if (formerNames == nullptr)
        return nullptr;
    for (const char* formerName : *formerNames)
    {
        if (const JsonNode* found = FindChild(node, formerName))
            return found;
    }
    return nullptr;
}

int32_t JsonReader::GetSerializedVersion()
{
    JsonReadLevel& level = m_Levels.back();
    if (level.version != -1)
        return level.version;
    const JsonNode* stored = FindChild(m_CurrentNode, "serializedVersion");
    level.version = stored != nullptr ? static_cast<int32_t>(ReadSignedIntegerRule(*stored)) : 1;
    return level.version;
}

bool JsonReader::BeginRead(const char* name, const char* typeName, uint32_t metaFlags, JsonReadScope& saved)
{
    // Cleared before the lookup so that a missing member leaves it false for the caller to see.
    m_DidRead = false;
    const JsonNode* found = LookupMember(m_CurrentNode, name);
    if (found == nullptr)
        return false;
    saved = {m_CurrentNode, m_CurrentTypeName};
    m_CurrentNode = found;
    m_CurrentTypeName = typeName;
    // Flags accumulate downward: an enclosing value with 0x1 and a member with 0x4 give the new
    // level 0x5. The version starts at -1 so that the member's own is looked up.
    m_Levels.push_back({-1, metaFlags | m_Levels.back().metaFlags});
    return true;
}

void JsonReader::EndRead(const JsonReadScope& saved)
{
    // Set on leaving rather than on entering, since nested reads clear the flag when one of their
    // members is missing.
    m_DidRead = true;
    m_Levels.resize_uninitialized(m_Levels.size() - 1);
    Restore(saved);
}

// The returned scope is the only record of the previous position, so the caller must pass it to
// Restore before entering a sibling. The type name is kept as a pointer and has to stay valid
// until then.
JsonReadScope JsonReader::EnterElement(const JsonNode& element, const char* typeName)
{
    const JsonReadScope saved = {m_CurrentNode, m_CurrentTypeName};
    m_CurrentNode = &element;
    m_CurrentTypeName = typeName;
    return saved;
}

void JsonReader::Restore(const JsonReadScope& saved)
{
    m_CurrentNode = saved.node;
    m_CurrentTypeName = saved.typeName;
}

void JsonReaderDeleter::operator()(JsonReader* reader) const
{
    // Uses the same label that ParseJsonText allocates the reader with; a plain delete would
    // bypass the engine's allocator.
    KS_DELETE(reader, MemoryLabel::TempAlloc);
}

std::string JsonParseErrorText(int code)
{
    // The range is checked before the cast, so a code such as 18 or -1 never reaches RapidJSON's
    // lookup.
    const char* message = code >= 0 && code <= kLastNamedParseError
                              ? rapidjson::GetParseError_En(static_cast<rapidjson::ParseErrorCode>(code))
                              : "Unknown error.";
    return Format("JSON parse error: %s", message);
}

JsonReaderPtr ParseJsonText(const char* text, size_t length, std::string& errorText)
{
    JsonReaderPtr reader(KS_NEW(JsonReader, MemoryLabel::TempAlloc)(text, length, kJsonUtilityTransferFlags));
    const rapidjson::ParseErrorCode code = reader->GetParseError();
    // Tested before the error code, because a depth refusal also leaves a code whose general
    // message would hide the real cause.
    if (reader->IsTooDeep())
    {
        errorText = Format("JSON parse error: The document is nested deeper than %d levels.", kMaxJsonNestingDepth);
        return nullptr;
    }
    if (code != rapidjson::kParseErrorNone)
    {
        errorText = JsonParseErrorText(code);
        return nullptr;
    }
    // Valid JSON such as [1] or 5 parses without error and is turned away here. The early returns
    // free the reader through its smart pointer.
    if (!reader->GetRoot().IsObject())
    {
        errorText = "JSON must represent an object type.";
        return nullptr;
    }
    return reader;
}
