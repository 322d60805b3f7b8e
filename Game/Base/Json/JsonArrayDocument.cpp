/*
 * Holds the array document's factories and the operations that need JsonDocument or NodeMapper;
 * the writes pass a node on to Add or SetAt, and a null document raises before the array is
 * touched.
 */
#include "Game/Base/Json/JsonArrayDocument.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/NodeMapper.h"

JsonArrayDocument* JsonArrayDocument::New()
{
    return New(JsonTreeArray::New());
}

JsonArrayDocument* JsonArrayDocument::New(JsonTreeArray* node)
{
    auto* made = static_cast<JsonArrayDocument*>(corvane::NewObject(corvane::ClassOf<JsonArrayDocument>()));
    made->m_Node = node;
    return made;
}

JsonDocument* JsonArrayDocument::GetDocument(int32_t index)
{
    // An element of another kind gives a document over no node, whereas JsonDocument::GetDocument
    // raises for it.
    return JsonDocument::New(Element(index).AsObjectNode());
}

void JsonArrayDocument::AddDocument(JsonDocument* document)
{
    Add(corvane::Required(document).m_Node);
}

void JsonArrayDocument::SetDocument(int32_t index, JsonDocument* document)
{
    SetAt(index, corvane::Required(document).m_Node);
}

void JsonArrayDocument::SetObject(int32_t index, corvane::Object* value)
{
    SetAt(index, NodeMapper::ToNode(value));
}

CORVANE_DEFINE_CLASS(JsonArrayDocument, GameAssembly, "", "JsonArrayDocument", corvane::kClassPublic,
                     CORVANE_FIELD(m_Node, corvane::kFieldPublic))
