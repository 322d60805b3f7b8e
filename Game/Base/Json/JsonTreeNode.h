#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>
#include <variant>

namespace corvane
{
class String;
}
namespace System::IO
{
class BinaryReader;
class BinaryWriter;
class Stream;
}
namespace System::Text
{
class StringBuilder;
}

class JsonTreeArray;
class JsonTreeObject;
class JsonTreeNode;
class JsonTreeValue;

using JsonTreeItems = System::Collections::Generic::List<JsonTreeNode*>;
using JsonTreeMembers = System::Collections::Generic::Dictionary<corvane::String*, JsonTreeNode*>;

// The two behaviours a tree can be made with; every container of a tree carries its tree's.
// Backend: reads of what is missing answer absent. General: they answer a placeholder, through
// which a write adds the missing member (and the path leading to it) to the tree.
enum class JsonTreeSet : int32_t
{
    Backend = 0,
    General = 1,
};
CORVANE_DECLARE_ENUM(JsonTreeSet)

// The nodes of a container in order (an object's member nodes in member order). Changing the
// container during the walk raises InvalidOperationException at the next step.
class JsonTreeChildren
{
public:
    using ItemWalker = JsonTreeItems::Walker;
    using MemberWalker = JsonTreeMembers::Walker<JsonTreeMembers::WalkPart::kValues>;

    class Iterator
    {
    public:
        explicit Iterator(std::variant<std::monostate, ItemWalker, MemberWalker> at) : m_At(at) {}
        JsonTreeNode* operator*() const;
        Iterator& operator++();
        bool operator!=(const Iterator& other) const;

    private:
        std::variant<std::monostate, ItemWalker, MemberWalker> m_At;
    };

    JsonTreeChildren() = default;
    explicit JsonTreeChildren(JsonTreeItems* items) : m_Items(items) {}
    explicit JsonTreeChildren(JsonTreeMembers* members) : m_Members(members) {}
    Iterator begin() const;
    Iterator end() const;

private:
    JsonTreeItems* m_Items = nullptr;
    JsonTreeMembers* m_Members = nullptr;
};

// A node of a JSON tree. Every kind answers every operation, so that reads can be chained without
// testing kinds: what a kind does not hold reads as absent (null), empty or 0, and writes it
// cannot take do nothing. Scalars are held as text; typed reads and writes convert on each call,
// always with the invariant culture so that texts read the same on every machine.
class JsonTreeNode : public corvane::Object
{
    CORVANE_CLASS(JsonTreeNode, corvane::Object)

    // Containers, text and binary forms nest at most this deep; deeper input fails to parse or
    // read and a deeper tree fails to write, so that no input can exhaust the stack.
    static constexpr int32_t kMaxDepth = 256;

    // What a node without a form of its own writes (a null node, the bare base kind).
    static constexpr const char* kBaseNodeText = "null";
    static constexpr const char* kTrueText = "true";
    static constexpr const char* kFalseText = "false";

    virtual void Add(corvane::String* /*key*/, JsonTreeNode* /*item*/) {}
    virtual JsonTreeNode* GetAt(int32_t /*index*/) { return nullptr; }
    virtual void SetAt(int32_t /*index*/, JsonTreeNode* /*item*/) {}
    virtual JsonTreeNode* Get(corvane::String* /*key*/) { return nullptr; }
    virtual void Set(corvane::String* /*key*/, JsonTreeNode* /*item*/) {}
    virtual corvane::String* GetText();
    virtual void SetText(corvane::String* /*text*/) {}
    virtual int32_t Count() { return 0; }
    // Add under the empty key: an object files it under a fresh identifier, an array appends it.
    virtual void Add(JsonTreeNode* item);
    virtual JsonTreeNode* RemoveKey(corvane::String* /*key*/) { return nullptr; }
    virtual JsonTreeNode* RemoveAt(int32_t /*index*/) { return nullptr; }
    virtual JsonTreeNode* Remove(JsonTreeNode* item) { return item; }
    virtual JsonTreeChildren Children() { return JsonTreeChildren(); }

    // Whole 32-bit decimal text with optional sign and surrounding white space, else 0.
    virtual int32_t GetInt();
    virtual void SetInt(int32_t value);
    // Any number style but hexadecimal, else 0; written with 7 (single) or 15 (double)
    // significant digits.
    virtual float GetFloat();
    virtual void SetFloat(float value);
    virtual double GetDouble();
    virtual void SetDouble(double value);
    // Whether the text reads as a double.
    virtual bool IsNumericText();
    // A boolean word in any letter case (trimmed) gives its value; any other text is true unless
    // it is empty.
    virtual bool GetBool();
    virtual void SetBool(bool value);
    virtual JsonTreeArray* AsArrayNode() { return nullptr; }
    virtual JsonTreeObject* AsObjectNode() { return nullptr; }

    // The compact text form; every scalar is written as quoted text.
    corvane::String* ToText();
    // The indented form: every line after the first starts with the prefix and one indent unit
    // per level.
    corvane::String* ToIndentedText(corvane::String* prefix);
    // Appends the node's text; a null prefix is the compact form.
    virtual void AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth);

    // The binary form: one tag byte and a body. Kinds without a form write nothing at all.
    void WriteBinary(System::IO::BinaryWriter* writer);
    virtual void AppendBinary(System::IO::BinaryWriter* /*writer*/, int32_t /*depth*/) {}
    // Writes the binary form; the stream is neither flushed nor closed.
    void SaveBinary(System::IO::Stream* stream);
    // One node of the binary form. An unknown tag raises FormatException ending in the tag's
    // number, a short stream EndOfStreamException.
    static JsonTreeNode* ReadBinary(System::IO::BinaryReader* reader, JsonTreeSet set = JsonTreeSet::Backend);
    // One node from the stream, which is closed afterwards whether or not reading succeeds.
    static JsonTreeNode* LoadBinary(System::IO::Stream* stream, JsonTreeSet set = JsonTreeSet::Backend);
    // Invalid Base64 raises FormatException.
    static JsonTreeNode* LoadBinaryBase64(corvane::String* text, JsonTreeSet set = JsonTreeSet::Backend);

    // The container the text leaves open at its end (its root for a well-formed document), or
    // null when it opens none. Lenient: every scalar becomes a value holding its token's text and
    // what cannot be placed is dropped. Raises FormatException for a closing bracket with nothing
    // open, a text that ends inside quotes, a broken escape, a member without a container or
    // nesting beyond kMaxDepth; a null text raises ArgumentNullException.
    static JsonTreeNode* Parse(corvane::String* text, JsonTreeSet set = JsonTreeSet::Backend);
    // The text with backspace, tab, line feed, form feed, carriage return, quote and backslash
    // escaped.
    static corvane::String* Escape(corvane::String* text);

    static JsonTreeValue* FromText(corvane::String* text);
    // Null when the node is the same as absent, else its text.
    static corvane::String* TextOf(JsonTreeNode* node);
    // How callers compare a node they read (left) with absent (right): a placeholder is the same
    // as absent; otherwise only the same reference is the same.
    static bool IsSame(JsonTreeNode* node, JsonTreeNode* other);
};

// Elements in order; any may be absent, and a node may be in several containers.
class JsonTreeArray : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeArray, JsonTreeNode)

    static JsonTreeArray* New(JsonTreeSet set = JsonTreeSet::Backend);

    using JsonTreeNode::Add;
    // Appends; the key is not used.
    void Add(corvane::String* key, JsonTreeNode* item) override;
    // An index outside the elements reads as absent (a placeholder in the general set, through
    // which a write appends).
    JsonTreeNode* GetAt(int32_t index) override;
    // Replaces an element, or appends when the index is outside the elements.
    void SetAt(int32_t index, JsonTreeNode* item) override;
    // An array has no keys: absent (a placeholder that appends, in the general set).
    JsonTreeNode* Get(corvane::String* key) override;
    // Appends.
    void Set(corvane::String* key, JsonTreeNode* item) override;
    int32_t Count() override { return m_Items->get_Count(); }
    JsonTreeNode* RemoveAt(int32_t index) override;
    // Removes the first element that is this very node.
    JsonTreeNode* Remove(JsonTreeNode* item) override;
    JsonTreeChildren Children() override { return JsonTreeChildren(m_Items); }
    JsonTreeArray* AsArrayNode() override { return this; }
    void AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth) override;
    void AppendBinary(System::IO::BinaryWriter* writer, int32_t depth) override;

    // The elements themselves, for walking.
    JsonTreeItems* Entries() { return m_Items; }
    JsonTreeSet GetSet() const { return m_Set; }

    JsonTreeItems* m_Items = nullptr;
    JsonTreeSet m_Set = JsonTreeSet::Backend;
};

// Members by key (exact comparison), in insertion order; replacing a member's node keeps its
// place.
class JsonTreeObject : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeObject, JsonTreeNode)

    static JsonTreeObject* New(JsonTreeSet set = JsonTreeSet::Backend);

    using JsonTreeNode::Add;
    // An empty or null key is replaced by a fresh 36-character identifier; an existing key has
    // its node replaced in place; any other key is appended.
    void Add(corvane::String* key, JsonTreeNode* item) override;
    // The i-th member's node in member order, or absent.
    JsonTreeNode* GetAt(int32_t index) override;
    // Replaces the i-th member's node; an index outside the members does nothing.
    void SetAt(int32_t index, JsonTreeNode* item) override;
    // The member's node; a missing one reads as absent (a placeholder that adds the member, in
    // the general set). A null key raises ArgumentNullException, here and in Set and RemoveKey.
    JsonTreeNode* Get(corvane::String* key) override;
    // As Add, but an empty key is kept as it is.
    void Set(corvane::String* key, JsonTreeNode* item) override;
    int32_t Count() override { return m_Members->get_Count(); }
    JsonTreeNode* RemoveKey(corvane::String* key) override;
    JsonTreeNode* RemoveAt(int32_t index) override;
    // Removes the first member whose node is this very node; absent when none is.
    JsonTreeNode* Remove(JsonTreeNode* item) override;
    JsonTreeChildren Children() override { return JsonTreeChildren(m_Members); }
    JsonTreeObject* AsObjectNode() override { return this; }
    void AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth) override;
    void AppendBinary(System::IO::BinaryWriter* writer, int32_t depth) override;

    // The (key, node) pairs in member order, for walking.
    JsonTreeMembers* Entries() { return m_Members; }
    JsonTreeSet GetSet() const { return m_Set; }

    JsonTreeMembers* m_Members = nullptr;
    JsonTreeSet m_Set = JsonTreeSet::Backend;

private:
    // The key of the i-th member, or null.
    corvane::String* KeyAt(int32_t index);
};

// A scalar, held as its text (which may be null).
class JsonTreeValue : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeValue, JsonTreeNode)

    static JsonTreeValue* New(corvane::String* text);
    // Values holding the texts the typed writes give.
    static JsonTreeValue* FromInt(int32_t value);
    static JsonTreeValue* FromFloat(float value);
    static JsonTreeValue* FromDouble(double value);
    static JsonTreeValue* FromBool(bool value);

    corvane::String* GetText() override { return m_Text; }
    void SetText(corvane::String* text) override { m_Text = text; }
    void AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth) override;
    // As the narrowest form that gives the text back exactly: integer, single, double, boolean,
    // else text.
    void AppendBinary(System::IO::BinaryWriter* writer, int32_t depth) override;

    corvane::String* m_Text = nullptr;
};

// The bare word null of the backend set, and what an absent typed value becomes there. It holds
// nothing and answers every operation as the base kind does.
class JsonTreeNull : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreeNull, JsonTreeNode)

    static JsonTreeNull* New();
};

// What reads of a missing member or element give in the general set: the same as absent for
// IsSame, and the place where a first write attaches the written node to the owner (under the
// key, or appended without one). A placeholder whose owner is a placeholder builds the whole
// missing path on that write. After it the placeholder is spent: a further write raises
// InvalidOperationException.
class JsonTreePlaceholder : public JsonTreeNode
{
    CORVANE_CLASS(JsonTreePlaceholder, JsonTreeNode)

    static JsonTreePlaceholder* New(JsonTreeNode* owner, corvane::String* key);

    bool Equals(corvane::Object* other) override { return other == nullptr || other == this; }
    using JsonTreeNode::Add;
    void Add(corvane::String* key, JsonTreeNode* item) override;
    JsonTreeNode* GetAt(int32_t index) override;
    void SetAt(int32_t index, JsonTreeNode* item) override;
    JsonTreeNode* Get(corvane::String* key) override;
    void Set(corvane::String* key, JsonTreeNode* item) override;
    void Add(JsonTreeNode* item) override;
    // Typed reads attach a zero (false) value and answer it; typed writes attach the value.
    int32_t GetInt() override;
    void SetInt(int32_t value) override;
    float GetFloat() override;
    void SetFloat(float value) override;
    double GetDouble() override;
    void SetDouble(double value) override;
    bool GetBool() override;
    void SetBool(bool value) override;
    // Attach a new empty container and answer it.
    JsonTreeArray* AsArrayNode() override;
    JsonTreeObject* AsObjectNode() override;
    // A placeholder writes as the empty text.
    void AppendText(System::Text::StringBuilder*, corvane::String*, int32_t) override {}

    bool IsSpent() const { return m_Owner == nullptr; }

    JsonTreeNode* m_Owner = nullptr;
    corvane::String* m_Key = nullptr;

private:
    void Attach(JsonTreeNode* node);
};
