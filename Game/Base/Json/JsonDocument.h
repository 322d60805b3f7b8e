#pragma once

#include "Game/Base/Json/JsonPath.h"
#include "Game/Base/Json/JsonTreeNode.h"

class JsonArrayDocument;

// One object node of the backend set, read and written by dotted paths. Documents share their
// nodes: a write through one is seen by every other reference to the tree. A document over no
// node raises the null-reference exception on every path operation.
class JsonDocument : public corvane::Object
{
    CORVANE_CLASS(JsonDocument, corvane::Object)

    // Over a new empty object.
    static JsonDocument* New();
    // Over the node as it is (which may be null).
    static JsonDocument* New(JsonTreeObject* node);
    // A null node raises NodeMapError.
    static JsonDocument* Wrap(JsonTreeObject* node);
    // The text's root must be an object, else NodeMapError.
    static JsonDocument* Parse(corvane::String* text);
    // The node must be an object, else NodeMapError.
    static JsonDocument* FromNode(JsonTreeNode* node);
    // The value mapped to an object node (NodeMapper::ObjectToNode), with no markers (every field
    // written) or the given ones; a value that maps to no object raises NodeMapError.
    static JsonDocument* FromObject(corvane::Object* value);
    static JsonDocument* FromObject(corvane::Object* value, const corvane::Class* includeMarker,
                                    const corvane::Class* excludeMarker);

    // The node at the path, or null when a step is missing or is not an object.
    JsonTreeNode* Get(corvane::String* path);
    // Get of the path's parent; a path without a dot raises ArgumentOutOfRangeException.
    JsonTreeNode* GetAtParent(corvane::String* path);
    bool Has(corvane::String* path) { return Get(path) != nullptr; }
    // Reads never create members: what is missing reads as null, 0 or false.
    corvane::String* GetString(corvane::String* path);
    int32_t GetInt(corvane::String* path);
    float GetFloat(corvane::String* path);
    double GetDouble(corvane::String* path);
    bool GetBool(corvane::String* path);
    // A document over the object at the path; missing or not an object raises NodeMapError.
    JsonDocument* GetDocument(corvane::String* path);
    // Null when missing; a document over no node when the member is not an array.
    JsonArrayDocument* GetArray(corvane::String* path);
    // As GetArray, but a missing member is created as an empty array first.
    JsonArrayDocument* GetOrCreateArray(corvane::String* path);
    // The (key, node) pairs in member order.
    JsonTreeMembers* Entries() { return corvane::Required(m_Node).Entries(); }
    corvane::String* ToText() { return corvane::Required(m_Node).ToText(); }

    // Each setter creates the objects the path leads through (replacing what stands there and is
    // not an object, and logging each creation), then adds under the last segment: an existing
    // member's node is replaced, an empty segment files under a fresh identifier.
    void SetString(corvane::String* path, corvane::String* text);
    void SetBool(corvane::String* path, bool value);
    void SetInt(corvane::String* path, int32_t value);
    void SetFloat(corvane::String* path, float value);
    void SetDouble(corvane::String* path, double value);
    void SetDocument(corvane::String* path, JsonDocument* document);
    // The value as NodeMapper::ToNode writes it.
    void SetObject(corvane::String* path, corvane::Object* value);
    void SetNode(corvane::String* path, JsonTreeNode* node);

    JsonTreeObject* m_Node = nullptr;

private:
    // The object that holds the path's last segment, made where missing.
    JsonTreeObject* EnsurePath(corvane::String* path);
};
