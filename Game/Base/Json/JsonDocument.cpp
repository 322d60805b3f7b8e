/*
 * Reads and writes the members of one JSON object node by path: the leading segments lead through
 * nested objects and the last one names the member. Reads go through Get, which gives null where
 * the way breaks off, and the scalar getters turn that into a default. Writes go through SetNode
 * and EnsurePath, which makes the objects missing on the way. Parse, FromNode and FromObject raise
 * NodeMapError when they end up without an object.
 */
#include "Game/Base/Json/JsonDocument.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonArrayDocument.h"
#include "Game/Base/Json/NodeMapError.h"
#include "Game/Base/Json/NodeMapper.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
constexpr const char* kNoNode = "There is no JSON object to make a document of.";
constexpr const char* kNoObjectText = "The JSON text is not an object.";
constexpr const char* kNoDocumentAt = "There is no JSON object at the path ";
constexpr const char* kCreatedBefore = ": made the missing object ";
constexpr const char* kCreatedAfter = " on the way.";
}

JsonDocument* JsonDocument::New()
{
    return New(JsonTreeObject::New());
}

// Takes a null node as it is; the document then raises on its first read or write, where Get and
// EnsurePath require the node. Wrap is the variant that refuses null at once.
JsonDocument* JsonDocument::New(JsonTreeObject* node)
{
    auto* made = static_cast<JsonDocument*>(corvane::NewObject(corvane::ClassOf<JsonDocument>()));
    made->m_Node = node;
    return made;
}

JsonDocument* JsonDocument::Wrap(JsonTreeObject* node)
{
    if (node == nullptr)
        NodeMapError::Raise(kNoNode);
    return New(node);
}

JsonDocument* JsonDocument::Parse(corvane::String* text)
{
    JsonTreeNode* root = JsonTreeNode::Parse(text, JsonTreeSet::Backend);
    // Valid JSON is not enough: the text [1] has an array as its root, gives no object node and
    // raises.
    JsonTreeObject* object = root != nullptr ? root->AsObjectNode() : nullptr;
    if (object == nullptr)
        NodeMapError::Raise(kNoObjectText);
    return New(object);
}

JsonDocument* JsonDocument::FromNode(JsonTreeNode* node)
{
    return Wrap(node != nullptr ? node->AsObjectNode() : nullptr);
}

JsonDocument* JsonDocument::FromObject(corvane::Object* value)
{
    return FromObject(value, nullptr, nullptr);
}

JsonDocument* JsonDocument::FromObject(corvane::Object* value, const corvane::Class* includeMarker,
                                       const corvane::Class* excludeMarker)
{
    // A value that the mapper writes as something other than an object, such as an array, makes
    // Wrap raise.
    JsonTreeNode* node = NodeMapper::ObjectToNode(value, includeMarker, excludeMarker);
    return Wrap(node != nullptr ? node->AsObjectNode() : nullptr);
}

JsonTreeNode* JsonDocument::Get(corvane::String* path)
{
    JsonTreeObject* current = &corvane::Required(m_Node);
    corvane::Array<corvane::String*>* segments = JsonPath::ParentSegments(path);
    for (corvane::String* segment : *segments)
    {
        JsonTreeNode* member = current->Get(segment);
        // A scalar or array in the middle of the path counts as missing. With {"a":5}, the
        // segments a and b give null rather than an error.
        if (member == nullptr || member->AsObjectNode() == nullptr)
            return nullptr;
        current = member->AsObjectNode();
    }
    // The last member may be of any kind, so callers that need an object or array check it
    // themselves.
    return current->Get(JsonPath::LastSegment(path));
}

JsonTreeNode* JsonDocument::GetAtParent(corvane::String* path)
{
    return Get(JsonPath::Parent(path));
}

corvane::String* JsonDocument::GetString(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    return node != nullptr ? node->GetText() : nullptr;
}

int32_t JsonDocument::GetInt(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    // A missing member and a stored 0 look the same to the caller; Get tells them apart.
    return node != nullptr ? node->GetInt() : 0;
}

float JsonDocument::GetFloat(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    return node != nullptr ? node->GetFloat() : 0.0f;
}

double JsonDocument::GetDouble(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    return node != nullptr ? node->GetDouble() : 0.0;
}

bool JsonDocument::GetBool(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    return node != nullptr && node->GetBool();
}

JsonDocument* JsonDocument::GetDocument(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    if (node == nullptr || node->AsObjectNode() == nullptr)
        NodeMapError::Raise(kNoDocumentAt, path);
    return New(node->AsObjectNode());
}

JsonArrayDocument* JsonDocument::GetArray(corvane::String* path)
{
    JsonTreeNode* node = Get(path);
    // Null means that nothing is at the path. For a node that is there, the answer of AsArrayNode
    // is wrapped without a check.
    return node != nullptr ? JsonArrayDocument::New(node->AsArrayNode()) : nullptr;
}

JsonArrayDocument* JsonDocument::GetOrCreateArray(corvane::String* path)
{
    JsonTreeObject* holder = EnsurePath(path);
    corvane::String* last = JsonPath::LastSegment(path);
    JsonTreeNode* member = holder->Get(last);
    // Only a missing member is created. One of another kind stays in place, unlike the objects on
    // the way, which EnsurePath replaces.
    if (member == nullptr)
    {
        member = JsonTreeArray::New();
        holder->Add(last, member);
    }
    return JsonArrayDocument::New(member->AsArrayNode());
}

JsonTreeObject* JsonDocument::EnsurePath(corvane::String* path)
{
    JsonTreeObject* current = &corvane::Required(m_Node);
    corvane::Array<corvane::String*>* segments = JsonPath::ParentSegments(path);
    for (corvane::String* segment : *segments)
    {
        JsonTreeNode* member = current->Get(segment);
        // A member that is no object is treated like a missing one: writing to the segments a and
        // b of {"a":5} sets a new object at a, and the 5 is gone.
        if (member == nullptr || member->AsObjectNode() == nullptr)
        {
            auto* parts = corvane::Array<corvane::String*>::New(4);
            (*parts)[0] = path;
            (*parts)[1] = corvane::String::New(kCreatedBefore);
            (*parts)[2] = segment;
            (*parts)[3] = corvane::String::New(kCreatedAfter);
            KestrumEngine::Debug::Log(corvane::String::Concat(parts));
            member = JsonTreeObject::New();
            current->Set(segment, member);
        }
        // The member is an object by now, found or just made, so current is never null in the next
        // round or on return.
        current = member->AsObjectNode();
    }
    return current;
}

void JsonDocument::SetNode(corvane::String* path, JsonTreeNode* node)
{
    // The setters all end here. A path of one segment has no parents to make and writes straight
    // into m_Node.
    EnsurePath(path)->Add(JsonPath::LastSegment(path), node);
}

void JsonDocument::SetString(corvane::String* path, corvane::String* text)
{
    SetNode(path, JsonTreeValue::New(text));
}

void JsonDocument::SetBool(corvane::String* path, bool value)
{
    SetNode(path, JsonTreeValue::FromBool(value));
}

void JsonDocument::SetInt(corvane::String* path, int32_t value)
{
    SetNode(path, JsonTreeValue::FromInt(value));
}

void JsonDocument::SetFloat(corvane::String* path, float value)
{
    SetNode(path, JsonTreeValue::FromFloat(value));
}

void JsonDocument::SetDouble(corvane::String* path, double value)
{
    SetNode(path, JsonTreeValue::FromDouble(value));
}

void JsonDocument::SetDocument(corvane::String* path, JsonDocument* document)
{
    // A null document raises before SetNode runs, so no objects are made along the path for it.
    SetNode(path, corvane::Required(document).m_Node);
}

void JsonDocument::SetObject(corvane::String* path, corvane::Object* value)
{
    // The value is mapped before the path is walked, so an error raised by the mapper leaves this
    // tree as it was.
    SetNode(path, NodeMapper::ToNode(value));
}

CORVANE_DEFINE_CLASS(JsonDocument, GameAssembly, "", "JsonDocument", corvane::kClassPublic,
                     CORVANE_FIELD(m_Node, corvane::kFieldPublic))
