#pragma once

#include "Game/Base/Json/JsonTreeNode.h"

class JsonDocument;

// One array node of the backend set, read and written by index. Typed reads of an index outside
// the elements, and every use of a document over no node, raise the null-reference exception.
class JsonArrayDocument : public corvane::Object
{
    CORVANE_CLASS(JsonArrayDocument, corvane::Object)

    // Over a new empty array.
    static JsonArrayDocument* New();
    // Over the node as it is (which may be null).
    static JsonArrayDocument* New(JsonTreeArray* node);

    int32_t Count() { return Array().Count(); }
    int32_t GetInt(int32_t index) { return Element(index).GetInt(); }
    bool GetBool(int32_t index) { return Element(index).GetBool(); }
    corvane::String* GetString(int32_t index) { return Element(index).GetText(); }
    float GetFloat(int32_t index) { return Element(index).GetFloat(); }
    double GetDouble(int32_t index) { return Element(index).GetDouble(); }
    // A document over the element's object (over no node when it is not one).
    JsonDocument* GetDocument(int32_t index);

    void Add(JsonTreeNode* node) { Array().Add(node); }
    void AddInt(int32_t value) { Add(JsonTreeValue::FromInt(value)); }
    void AddBool(bool value) { Add(JsonTreeValue::FromBool(value)); }
    void AddFloat(float value) { Add(JsonTreeValue::FromFloat(value)); }
    void AddDouble(double value) { Add(JsonTreeValue::FromDouble(value)); }
    void AddString(corvane::String* text) { Add(JsonTreeValue::New(text)); }
    void AddDocument(JsonDocument* document);
    void AddArray(JsonArrayDocument* array) { Add(corvane::Required(array).m_Node); }

    // Each replaces element i, or appends when i is outside the elements.
    void SetAt(int32_t index, JsonTreeNode* node) { Array().SetAt(index, node); }
    void SetInt(int32_t index, int32_t value) { SetAt(index, JsonTreeValue::FromInt(value)); }
    void SetBool(int32_t index, bool value) { SetAt(index, JsonTreeValue::FromBool(value)); }
    void SetString(int32_t index, corvane::String* text) { SetAt(index, JsonTreeValue::New(text)); }
    void SetFloat(int32_t index, float value) { SetAt(index, JsonTreeValue::FromFloat(value)); }
    void SetDouble(int32_t index, double value) { SetAt(index, JsonTreeValue::FromDouble(value)); }
    void SetDocument(int32_t index, JsonDocument* document);
    void SetArray(int32_t index, JsonArrayDocument* array) { SetAt(index, corvane::Required(array).m_Node); }
    // The value as NodeMapper::ToNode writes it.
    void SetObject(int32_t index, corvane::Object* value);

    JsonTreeArray* m_Node = nullptr;

private:
    JsonTreeArray& Array() { return corvane::Required(m_Node); }
    JsonTreeNode& Element(int32_t index) { return corvane::Required(Array().GetAt(index)); }
};
