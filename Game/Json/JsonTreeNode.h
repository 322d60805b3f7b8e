#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace corvane
{
class String;
}

class JsonTreeArray;
class JsonTreeObject;

// A node of a JSON tree. Every kind answers every read, so that reads can be chained without
// testing kinds: what a kind does not hold reads as absent (null), empty or 0.
class JsonTreeNode : public corvane::Object
{
    CORVANE_CLASS(JsonTreeNode, corvane::Object)

    virtual JsonTreeNode* GetAt(int32_t) { return nullptr; }
    virtual JsonTreeNode* Get(corvane::String*) { return nullptr; }
    virtual corvane::String* GetText();
    virtual int32_t Count() { return 0; }
    virtual JsonTreeArray* AsArrayNode() { return nullptr; }
    virtual JsonTreeObject* AsObjectNode() { return nullptr; }
};

// Elements in order; any may be absent.
class JsonTreeArray : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeArray, JsonTreeNode)

    static JsonTreeArray* New();
    void Add(JsonTreeNode* item) { m_Items->Add(item); }
    // An index outside the elements reads as absent.
    JsonTreeNode* GetAt(int32_t index) override;
    int32_t Count() override { return m_Items->get_Count(); }
    JsonTreeArray* AsArrayNode() override { return this; }

    System::Collections::Generic::List<JsonTreeNode*>* m_Items = nullptr;
};

// Members by key (exact comparison), in insertion order.
class JsonTreeObject : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeObject, JsonTreeNode)

    static JsonTreeObject* New();
    // Replaces the node of an existing key in its place.
    void Set(corvane::String* key, JsonTreeNode* item) { m_Members->set_Item(key, item); }
    JsonTreeNode* Get(corvane::String* key) override;
    int32_t Count() override { return m_Members->get_Count(); }
    JsonTreeObject* AsObjectNode() override { return this; }

    System::Collections::Generic::Dictionary<corvane::String*, JsonTreeNode*>* m_Members = nullptr;
};

// A scalar, held as its text.
class JsonTreeValue : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeValue, JsonTreeNode)

    static JsonTreeValue* New(corvane::String* text);
    corvane::String* GetText() override { return m_Text; }

    corvane::String* m_Text = nullptr;
};
