/*
 * Resolves dotted paths against a tree of JSON objects. Get walks the parent segments from
 * JsonPath one object at a time, then reads the last segment from the object it reached.
 */
#include "Game/Json/JsonDocument.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

corvane::Array<corvane::String*>* JsonPath::ParentSegments(corvane::String* path)
{
    // For "a.b.c" the last dot is at index 3, so "a.b" is split into "a" and "b".
    const int32_t lastDot = path->LastIndexOf(u'.');
    if (lastDot < 0)
        return corvane::Array<corvane::String*>::New(0);
    auto* separators = corvane::Array<char16_t>::New(1);
    (*separators)[0] = u'.';
    return path->Substring(0, lastDot)->Split(separators);
}

corvane::String* JsonPath::LastSegment(corvane::String* path)
{
    const int32_t lastDot = path->LastIndexOf(u'.');
    // A path that ends in a dot has an empty last segment: in "a." the dot is at 1 and nothing
    // follows it.
    return lastDot < 0 ? path : path->Substring(lastDot + 1);
}

JsonDocument* JsonDocument::New(JsonTreeObject* node)
{
    auto* made = static_cast<JsonDocument*>(corvane::NewObject(corvane::ClassOf<JsonDocument>()));
    made->m_Node = node;
    return made;
}

JsonTreeNode* JsonDocument::Get(corvane::String* path)
{
    if (m_Node == nullptr || path == nullptr)
        corvane::Raise(nullptr);
    JsonTreeObject* current = m_Node;
    corvane::Array<corvane::String*>* segments = JsonPath::ParentSegments(path);
    for (size_t i = 0; i < segments->GetLength(); ++i)
    {
        JsonTreeNode* member = current->Get((*segments)[i]);
        // An array or scalar in mid-path ends the walk just as an absent member does.
        if (member == nullptr || member->AsObjectNode() == nullptr)
            return nullptr;
        current = member->AsObjectNode();
    }
    // The final node may be of any kind, so it isn't tested for being an object.
    return current->Get(JsonPath::LastSegment(path));
}

CORVANE_DEFINE_CLASS(JsonDocument, GameAssembly, "", "JsonDocument", corvane::kClassPublic,
                     CORVANE_FIELD(m_Node, corvane::kFieldPublic))
