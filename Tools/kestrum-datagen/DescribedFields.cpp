/*
 * Changes an object's serialized fields to the values given in a JSON description by rewriting its
 * stored bytes. FillDescribedFields writes the object to bytes, walks them beside its type tree,
 * and reads the result back into the object only when no fault was recorded. FieldRewriter moves
 * through three things in step: the type tree, the stored bytes and the JSON, with the script
 * class alongside where there is one. A field without JSON keeps its stored bytes, so a
 * description names only what it changes. The read position is shared by the whole walk, so a
 * field has to be consumed even when its value is replaced, dropped or refused.
 */
#include "Tools/kestrum-datagen/DescribedFields.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
typedef rapidjson::Value Json;
typedef std::vector<uint8_t> Bytes;

// A stored listener's run state that has it called in the player.
constexpr int32_t kListenerCalledAtRunTime = 2;

// The stored state being rewritten: read from the object's bytes, or zeros for an element that
// the description adds to an array.
struct ByteSource
{
    // Null makes this a source of zeros, whatever the position.
    const uint8_t* data;
    size_t size;
    size_t position;

    static ByteSource Zeros() { return ByteSource{nullptr, 0, 0}; }
    void Read(void* out, size_t length)
    {
        // A read past the end gives zeros instead of failing, and the position moves on all the
        // same.
        if (data == nullptr || position + length > size)
            std::memset(out, 0, length);
        else
            std::memcpy(out, data + position, length);
        position += length;
    }
    // Rounds up to a multiple of 4 counted from the start of the bytes: 6 becomes 8, while 8 stays
    // 8.
    void Align() { position = (position + 3) & ~size_t(3); }
};

// A null out means that the bytes are only being passed over, so callers need no check of their
// own.
void Append(Bytes* out, const void* data, size_t length)
{
    if (out != nullptr)
        out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
}

// Pads by the output's own length, which can differ from the input's position once a text or list
// has changed its length.
void AlignOut(Bytes* out)
{
    if (out != nullptr)
        out->resize((out->size() + 3) & ~size_t(3), 0);
}

// Searches from the class up through its parents, so a field of a derived class hides one of the
// same name further up. A null class gives null, which is the normal case for objects without a
// script.
const corvane::Field* FindScriptField(const corvane::Class* klass, const char* name)
{
    for (const corvane::Class* level = klass; level != nullptr; level = level->GetParent())
    {
        for (const corvane::Field& field : level->GetFields())
        {
            if (!field.IsStatic() && std::strcmp(field.name, name) == 0)
                return &field;
        }
    }
    return nullptr;
}

// The class of one element of a script array or list; null when the class is neither.
const corvane::Class* ScriptElementClass(const corvane::Class* klass)
{
    if (klass == nullptr)
        return nullptr;
    if (klass->GetKind() == corvane::TypeKind::kSZArray)
        return klass->GetElementClass();
    // A generic class with one argument is taken as a list of that argument. One with two
    // arguments gives null, and its elements are then treated as having no script class.
    if (klass->IsGenericInstance() && klass->GetGenericArgumentCount() == 1)
        return &klass->GetGenericArgument(0);
    return nullptr;
}

// The range of a whole-number field. The maximum is unsigned because that of a 64-bit unsigned
// field does not fit in int64_t.
struct IntegerKind
{
    bool isSigned;
    int64_t minimum;
    uint64_t maximum;
};

// Signedness comes from the type's name and the range from its size: a UInt8 of 1 byte gives 0 to
// 255, a SInt16 of 2 bytes gives -32768 to 32767. The size must be 1 to 8, which Leaf has checked
// before Convert gets here.
IntegerKind IntegerKindOf(const char* type, int32_t byteSize)
{
    const bool isUnsigned = std::strncmp(type, "UInt", 4) == 0 || std::strncmp(type, "unsigned", 8) == 0 ||
                            std::strcmp(type, "FileSize") == 0;
    const unsigned bits = static_cast<unsigned>(byteSize) * 8;
    if (isUnsigned)
        return IntegerKind{false, 0, bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << bits) - 1};
    // Eight bytes are handled apart, here and for unsigned types, because shifting a 64-bit value
    // by 64 is undefined.
    if (bits >= 64)
        return IntegerKind{true, std::numeric_limits<int64_t>::min(), uint64_t(std::numeric_limits<int64_t>::max())};
    return IntegerKind{true, -(int64_t(1) << (bits - 1)), (uint64_t(1) << (bits - 1)) - 1};
}

// Convert refuses to describe a number whose type is not listed here, unless it is a float, a
// double or flagged as a boolean.
bool IsIntegerType(const char* type)
{
    static const char* const kNames[] = {
        "SInt8",        "UInt8",  "char",   "SInt16", "UInt16", "short",     "unsigned short",     "int",
        "unsigned int", "SInt32", "UInt32", "SInt64", "UInt64", "long long", "unsigned long long", "FileSize"};
    for (const char* name : kNames)
    {
        if (std::strcmp(type, name) == 0)
            return true;
    }
    return false;
}

// Keeps no state between calls besides its two references; the read position and the output are
// handed down as arguments. The methods return false once a fault is recorded, which relies on
// DescriptionFaults::Add returning false.
class FieldRewriter
{
public:
    FieldRewriter(const ResolveDescribedReference& resolve, DescriptionFaults& faults)
        : m_Resolve(resolve),
          m_Faults(faults)
    {
    }

    // Rewrites one node's stored bytes from in to out (null: skipped), replacing them by the
    // description where one is given. False when a fault was recorded.
    bool Node(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json* json,
              const corvane::Class* scriptClass, const std::string& path)
    {
        // Remembered so that a refused value can be passed over again from its first byte.
        const size_t start = in.position;
        bool ok = Value(node, in, out, json, scriptClass, path);
        if (!ok && json != nullptr)
        {
            // A refused value may stop part way through its stored bytes: they are passed over as
            // stored, so that the fields after it are read where they are (read from the wrong
            // place, a float taken for an array's length could ask for gigabytes).
            in.position = start;
            // Without JSON no branch records a fault, so this pass cannot fail or report anything
            // twice. What the refused attempt appended stays in the output, which
            // FillDescribedFields drops as a whole after a fault.
            Value(node, in, nullptr, nullptr, scriptClass, path);
        }
        if ((node.GetNode().metaFlags & kMetaAlignAfter) != 0)
        {
            // Input and output are aligned separately. If the stored text "Hero" becomes "Knight",
            // the input needs no padding after its 4 characters, but the output needs 2 bytes
            // after its 6.
            in.Align();
            AlignOut(out);
        }
        return ok;
    }

    // One node's bytes without the alignment after them.
    bool Value(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json* json,
               const corvane::Class* scriptClass, const std::string& path)
    {
        if (node.GetNode().isArray)
            return Array(node, in, out, json, scriptClass, path);
        if (!node.FirstChild())
            return Leaf(node, in, out, json, scriptClass, path);
        // Must come before Struct, which would take the JSON of a reference for the members of a
        // struct. Without JSON a reference does go through Struct, and its stored parts are copied
        // one by one.
        if (std::strncmp(node.Type(), "PPtr<", 5) == 0 && json != nullptr)
            return Reference(node, in, out, *json, path);
        return Struct(node, in, out, json, scriptClass, path, nullptr);
    }

    // The order of the cases matters: the special forms (text, list, event, packed colour, values
    // in order) are tried before the JSON is required to be an object. skippedKeys is passed only
    // for the object itself; nested structs get null.
    bool Struct(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json* json,
                const corvane::Class* scriptClass, const std::string& path, const char* const* skippedKeys)
    {
        // A text is described as a JSON text, handed to its character array.
        if (json != nullptr && std::strcmp(node.Type(), "string") == 0)
        {
            if (!json->IsString())
                return m_Faults.Add(path, "must be a text");
            return Node(node.FirstChild(), in, out, json, nullptr, path);
        }
        // An array or list is a struct holding only its array, which takes the JSON list.
        const TypeTreeIterator only = node.FirstChild();
        // The script class is handed on unchanged, as it is still that of the list; Array takes
        // the element's class from it.
        if (only.GetNode().isArray && !only.NextSibling())
            return Node(only, in, out, json, scriptClass, path);
        if (json != nullptr && json->IsArray() && IsEvent(node))
            return EventListeners(node, in, out, *json, scriptClass, path);
        // Has to precede ValuesInOrder, which would see a struct with a single value and ask for a
        // list of 1 number.
        if (json != nullptr && json->IsArray() && IsPackedColour(node))
            return PackedColour(node, in, out, *json, path);
        if (json != nullptr && json->IsArray())
            return ValuesInOrder(node, in, out, *json, path);
        if (json != nullptr && !json->IsObject())
            return m_Faults.Add(path, std::string("must be an object") + (IsFlat(node) ? " or a list of numbers" : "") +
                                          " (a " + node.Type() + ")");
        // An unknown member does not end the walk: the fields are still visited, so one run
        // reports as many faults as it can.
        bool ok = json == nullptr || KnownMembers(node, *json, scriptClass, path, skippedKeys);
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
        {
            const Json* member = nullptr;
            if (json != nullptr)
            {
                const auto found = json->FindMember(child.Name());
                if (found != json->MemberEnd())
                    member = &found->value;
            }
            // The field's class is what lets an enum be described by member name further down. It
            // is found by the serialized name, so a node without a script field of that name gets
            // null.
            const corvane::Field* field = FindScriptField(scriptClass, child.Name());
            const corvane::Class* childClass = field != nullptr ? &field->GetType().GetClass() : nullptr;
            // Node stands before ok so that it runs even after an earlier fault. The other way
            // round, the remaining fields would be neither read nor checked.
            ok = Node(child, in, out, member, childClass,
                      member != nullptr ? JsonMemberPath(path, child.Name()) : path) &&
                 ok;
        }
        return ok;
    }

private:
    // Catches misspelt names, which Struct would otherwise ignore because it looks up only the
    // names it knows.
    bool KnownMembers(const TypeTreeIterator& node, const Json& json, const corvane::Class* scriptClass,
                      const std::string& path, const char* const* skippedKeys)
    {
        bool ok = true;
        for (const auto& member : json.GetObject())
        {
            const char* name = member.name.GetString();
            // A skipped key is exempt from this check only; if a field has the same name, Struct
            // still applies the value.
            if (IsSkipped(name, skippedKeys))
                continue;
            bool known = false;
            for (TypeTreeIterator child = node.FirstChild(); child && !known; child = child.NextSibling())
                known = std::strcmp(child.Name(), name) == 0;
            if (!known)
            {
                const char* owner = scriptClass != nullptr ? scriptClass->GetName() : node.Type();
                ok = m_Faults.Add(JsonMemberPath(path, name),
                                  std::string(std::strcmp(owner, "Base") == 0 ? "the class" : owner) +
                                      " has no serialized field of this name");
            }
        }
        return ok;
    }

    // The list ends with a null pointer and may itself be null, which skips nothing.
    static bool IsSkipped(const char* name, const char* const* skippedKeys)
    {
        for (const char* const* key = skippedKeys; key != nullptr && *key != nullptr; ++key)
        {
            if (std::strcmp(*key, name) == 0)
                return true;
        }
        return false;
    }

    // A serializable event: its stored listeners come with its data.
    static bool IsEvent(const TypeTreeIterator& node)
    {
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
        {
            if (std::strcmp(child.Name(), "m_StoredListeners") == 0)
                return true;
        }
        return false;
    }

    // An event as its listeners, [{"target": REFERENCE, "method": NAME, "argument": VALUE}], in
    // the stored form: a fixed argument of the value's kind, or none.
    bool EventListeners(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json& listeners,
                        const corvane::Class* scriptClass, const std::string& path)
    {
        // Owns the copies of the listeners' values, so it has to live until the Struct call at the
        // end has returned.
        rapidjson::Document stored(rapidjson::kObjectType);
        auto& allocator = stored.GetAllocator();
        Json calls(rapidjson::kArrayType);
        bool ok = true;
        for (rapidjson::SizeType i = 0; i < listeners.Size(); ++i)
        {
            const Json& listener = listeners[i];
            const std::string at = JsonElementPath(path, i);
            // A target must be present but may be null, which Reference stores as no object.
            if (!listener.IsObject() || !listener.HasMember("target") || !listener.HasMember("method") ||
                !listener["method"].IsString())
            {
                ok = m_Faults.Add(at, "a listener is {\"target\": REFERENCE, \"method\": NAME, \"argument\": VALUE}");
                continue;
            }
            Json call(rapidjson::kObjectType);
            call.AddMember("m_TargetObject", Json(listener["target"], allocator), allocator);
            call.AddMember("m_MethodToCall", Json(listener["method"], allocator), allocator);
            const char* mode = "NoArguments";
            Json arguments(rapidjson::kObjectType);
            if (listener.HasMember("argument"))
            {
                const Json& value = listener["argument"];
                // The order of the tests decides the kind, and a whole number counts as an int
                // before it counts as a float: 5 goes to m_IntArg, 5.0 and 3000000000 (too large
                // for an int) to m_FloatArg. What is left, such as an object, a list or null, is
                // treated as a reference. The same order is repeated for the mode and must stay in
                // step with it.
                const char* field = value.IsBool()     ? "m_BoolArg"
                                    : value.IsInt()    ? "m_IntArg"
                                    : value.IsNumber() ? "m_FloatArg"
                                    : value.IsString() ? "m_StringArg"
                                                       : "m_ObjectArg";
                mode = value.IsBool()     ? "FixedBool"
                       : value.IsInt()    ? "FixedInt"
                       : value.IsNumber() ? "FixedFloat"
                       : value.IsString() ? "FixedString"
                                          : "FixedObject";
                arguments.AddMember(rapidjson::StringRef(field), Json(value, allocator), allocator);
            }
            // The mode is given by name, so it needs the script class to reach the leaf: Convert
            // looks up a name only for an enum class and refuses a text in a plain integer field.
            call.AddMember("m_ListenerMode", rapidjson::StringRef(mode), allocator);
            call.AddMember("m_Args", arguments, allocator);
            // Called at run time (0 would leave the listener off).
            call.AddMember("m_RunState", kListenerCalledAtRunTime, allocator);
            calls.PushBack(call, allocator);
        }
        // Faults of all the listeners are collected first. Nothing has been read from the input
        // yet, and Node passes over the stored event.
        if (!ok)
            return false;
        Json group(rapidjson::kObjectType);
        group.AddMember("m_StoredCalls", calls, allocator);
        stored.AddMember("m_StoredListeners", group, allocator);
        // The same node is handled again, now with an object in place of the list, so the event
        // case in Struct does not apply a second time. Parts of the event that are not set here
        // keep their stored values.
        return Struct(node, in, out, &stored, scriptClass, path, nullptr);
    }

    // A 32-bit colour, stored as one "rgba" word.
    static bool IsPackedColour(const TypeTreeIterator& node)
    {
        const TypeTreeIterator only = node.FirstChild();
        return std::strcmp(node.Type(), "ColorRGBA") == 0 && !only.NextSibling() &&
               std::strcmp(only.Name(), "rgba") == 0 && only.GetNode().byteSize == 4;
    }

    // [r, g, b, a] from 0 to 1, like the colours stored as floats; red in the lowest byte.
    bool PackedColour(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json& json,
                      const std::string& path)
    {
        // The old colour is read only to move the input past its 4 bytes.
        uint32_t stored = 0;
        in.Read(&stored, sizeof stored);
        uint32_t packed = 0;
        // A list of another length never enters the loop and ends at the fault below.
        for (rapidjson::SizeType i = 0; i < json.Size() && json.Size() == 4; ++i)
        {
            if (!json[i].IsNumber() || !(json[i].GetDouble() >= 0.0 && json[i].GetDouble() <= 1.0))
                break;
            // For example [1, 0.5, 0, 1] gives the bytes 255, 128, 0 and 255, packed as
            // 0xFF0080FF.
            packed |= static_cast<uint32_t>(std::lround(json[i].GetDouble() * 255.0)) << (8 * i);
            if (i == 3)
            {
                Append(out, &packed, sizeof packed);
                // The "rgba" child is written here without passing through Node, so its own
                // alignment has to be applied by hand.
                if ((node.FirstChild().GetNode().metaFlags & kMetaAlignAfter) != 0)
                    AlignOut(out);
                return true;
            }
        }
        return m_Faults.Add(path, "must be a list of 4 numbers from 0 to 1");
    }

    // A vector, colour, rect or quaternion: plain values only.
    static bool IsFlat(const TypeTreeIterator& node)
    {
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
        {
            if (child.FirstChild() || child.GetNode().isArray)
                return false;
        }
        return true;
    }

    // A vector, colour, rect or quaternion as its values in order.
    bool ValuesInOrder(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json& json,
                       const std::string& path)
    {
        rapidjson::SizeType count = 0;
        const bool allLeaves = IsFlat(node);
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
            ++count;
        // The list must be complete: a struct of x, y and z takes [1, 2, 3] but not [1, 2]. To
        // change one value alone, the object form is used.
        if (!allLeaves || json.Size() != count)
            return m_Faults.Add(path, std::string("must be ") +
                                          (allLeaves ? "a list of " + std::to_string(count) + " numbers"
                                                     : std::string("an object (a ") + node.Type() + ")"));
        bool ok = true;
        rapidjson::SizeType i = 0;
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling(), ++i)
            ok = Node(child, in, out, &json[i], nullptr, JsonElementPath(path, i)) && ok;
        return ok;
    }

    bool Array(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json* json,
               const corvane::Class* scriptClass, const std::string& path)
    {
        // An array node has the length as its first child and the element's type as its second.
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        int32_t stored = 0;
        in.Read(&stored, sizeof stored);
        const bool isText = json != nullptr && json->IsString();
        if (json != nullptr && !json->IsArray() && !isText)
            return m_Faults.Add(path, "must be a list");
        if (isText)
        {
            // The stored characters are passed over; the text's bytes replace them.
            in.position += static_cast<size_t>(std::max(stored, 0)) * static_cast<size_t>(element.GetNode().byteSize);
            // The length counts bytes, not characters, and no terminator is written: "Knight"
            // gives 6 and then six bytes. Padding is left to Node.
            const int32_t length = static_cast<int32_t>(json->GetStringLength());
            Append(out, &length, sizeof length);
            Append(out, json->GetString(), static_cast<size_t>(length));
            return true;
        }
        const int32_t count = json != nullptr ? static_cast<int32_t>(json->Size()) : stored;
        Append(out, &count, sizeof count);
        // Fixed-size elements pass through in one copy.
        const int32_t elementSize = element.GetNode().byteSize;
        // Needs plain elements without padding between them, and no JSON, since a described
        // element has to be converted one at a time.
        if (json == nullptr && !element.FirstChild() && elementSize > 0 &&
            (element.GetNode().metaFlags & kMetaAlignAfter) == 0)
        {
            const size_t length = static_cast<size_t>(std::max(stored, 0)) * static_cast<size_t>(elementSize);
            if (out != nullptr)
            {
                const size_t at = out->size();
                out->resize(at + length);
                in.Read(out->data() + at, length);
            }
            else
                in.position += length;
            return true;
        }
        const corvane::Class* elementClass = ScriptElementClass(scriptClass);
        bool ok = true;
        // Covers the longer of the two lists. With 3 stored and 2 described, the third is read but
        // not written, so that the input ends up behind the array. With 2 stored and 4 described,
        // the last two are built from zeros, and whatever their JSON leaves out becomes zero.
        const int32_t visited = std::max(stored, count);
        ByteSource zeros = ByteSource::Zeros();
        for (int32_t i = 0; i < visited; ++i)
        {
            ByteSource& source = i < stored ? in : zeros;
            const bool kept = i < count;
            const Json* value = json != nullptr && kept ? &(*json)[static_cast<rapidjson::SizeType>(i)] : nullptr;
            ok = Node(element, source, kept ? out : nullptr, value, elementClass,
                      JsonElementPath(path, static_cast<size_t>(i))) &&
                 ok;
        }
        return ok;
    }

    // Replaces the stored 4-byte file index and 8-byte identifier by fields of the same sizes: the
    // instance ID and a zero. The stored pair is read first only to move the input on.
    bool Reference(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json& json, const std::string& path)
    {
        int32_t fileIndex = 0;
        int64_t localIdentifier = 0;
        in.Read(&fileIndex, sizeof fileIndex);
        in.Read(&localIdentifier, sizeof localIdentifier);
        int32_t instanceID = 0;
        // JSON null clears the reference: the resolver is not asked and the instance ID stays 0.
        if (!json.IsNull() && !m_Resolve(json, node.Type(), path, instanceID))
            return false;
        // Stored as the instance ID, the form the object's transfer reads back.
        const int64_t none = 0;
        Append(out, &instanceID, sizeof instanceID);
        Append(out, &none, sizeof none);
        return true;
    }

    bool Leaf(const TypeTreeIterator& node, ByteSource& in, Bytes* out, const Json* json,
              const corvane::Class* scriptClass, const std::string& path)
    {
        const int32_t size = node.GetNode().byteSize;
        // The buffer below holds 8 bytes, so other sizes are turned away before anything is read.
        if (size <= 0 || size > 8)
            return json == nullptr ||
                   m_Faults.Add(path, std::string("a field of type ") + node.Type() + " cannot be described");
        uint8_t value[8] = {};
        in.Read(value, static_cast<size_t>(size));
        // The buffer starts with the stored value, which is written back unchanged when there is
        // no JSON.
        if (json != nullptr && !Convert(node, *json, scriptClass, path, value))
            return false;
        Append(out, value, static_cast<size_t>(size));
        return true;
    }

    bool Convert(const TypeTreeIterator& node, const Json& json, const corvane::Class* scriptClass,
                 const std::string& path, uint8_t* value)
    {
        const char* type = node.Type();
        const int32_t size = node.GetNode().byteSize;
        // Tested first because an integer flagged as a boolean takes true or false, not 0 or 1.
        if (std::strcmp(type, "bool") == 0 || (node.GetNode().metaFlags & kMetaTreatIntegerAsBoolean) != 0)
        {
            if (!json.IsBool())
                return m_Faults.Add(path, "must be true or false");
            value[0] = json.GetBool() ? 1 : 0;
            return true;
        }
        if (std::strcmp(type, "float") == 0 || std::strcmp(type, "double") == 0)
        {
            // A whole number such as 1 is accepted for a float as well.
            if (!json.IsNumber() || !std::isfinite(json.GetDouble()))
                return m_Faults.Add(path, "must be a number");
            if (size == 4)
            {
                const float number = json.GetFloat();
                std::memcpy(value, &number, 4);
            }
            else
            {
                const double number = json.GetDouble();
                std::memcpy(value, &number, 8);
            }
            return true;
        }
        if (!IsIntegerType(type))
            return m_Faults.Add(path, std::string("a field of type ") + type + " cannot be described");
        // Only a text is looked up as a member name; an enum may also be given as a number, which
        // is checked against the field's range like any other.
        if (json.IsString() && scriptClass != nullptr && scriptClass->IsEnum())
            return EnumMember(json, *scriptClass, size, path, value);
        const IntegerKind kind = IntegerKindOf(type, size);
        // Negative numbers are raised to 0 before the unsigned comparison, where -1 would
        // otherwise turn into the largest 64-bit value and be refused. For a 4-byte int, -1 passes
        // the minimum and then compares 0 with 2147483647.
        const bool fits = kind.isSigned
                              ? json.IsInt64() && json.GetInt64() >= kind.minimum &&
                                    static_cast<uint64_t>(std::max<int64_t>(json.GetInt64(), 0)) <= kind.maximum
                              : json.IsUint64() && json.GetUint64() <= kind.maximum;
        if (!fits)
        {
            if (json.IsString())
                return m_Faults.Add(path, "must be a whole number (this field has no member names)");
            return m_Faults.Add(path, "must be a whole number from " + std::to_string(kind.minimum) + " to " +
                                          std::to_string(kind.maximum));
        }
        const uint64_t bits = kind.isSigned ? static_cast<uint64_t>(json.GetInt64()) : json.GetUint64();
        // Copies the lowest bytes, which come first on a little-endian machine: 300 in a 2-byte
        // field is stored as 2C 01, and -2 as FE FF.
        std::memcpy(value, &bits, static_cast<size_t>(size));
        return true;
    }

    // The number behind the name is parsed as 64 bits and then cut to the field's size in the same
    // way as in Convert.
    bool EnumMember(const Json& json, const corvane::Class& enumClass, int32_t size, const std::string& path,
                    uint8_t* value)
    {
        int64_t number = 0;
        if (!System::EnumServices::TryParse(enumClass, corvane::String::New(json.GetString()), false, number))
            return m_Faults.Add(path,
                                std::string("\"") + json.GetString() + "\" names no member of " + enumClass.GetName());
        std::memcpy(value, &number, static_cast<size_t>(size));
        return true;
    }

    // Both are references to the caller's objects, which must outlive the rewriter.
    const ResolveDescribedReference& m_Resolve;
    DescriptionFaults& m_Faults;
};
}

bool FillDescribedFields(Object& object, const Json& description, const char* const* skippedKeys,
                         const corvane::Class* scriptClass, const ResolveDescribedReference& resolve,
                         DescriptionFaults& faults, const std::string& path)
{
    TypeTree tree(MemoryLabel::TempAlloc);
    // The tree, the bytes and the final read all use the same options. The walk trusts the tree
    // for the position of each field, so a layout that differs between them would shift everything
    // after the first difference.
    GenerateTypeTree(object, tree, kNoTransferOptions);
    dynamic_array<uint8_t> stored(MemoryLabel::TempAlloc);
    WriteObjectToVector(object, stored, kNoTransferOptions);

    ByteSource in{stored.data(), stored.size(), 0};
    Bytes rewritten;
    FieldRewriter rewriter(resolve, faults);
    // Starts with Struct instead of Node, because only Struct takes the skipped keys. On a fault
    // the object has not been touched yet and keeps its former values.
    if (!rewriter.Struct(TypeTreeIterator(&tree, 0), in, &rewritten, &description, scriptClass, path, skippedKeys))
        return false;
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    bytes.assign(rewritten.data(), rewritten.data() + rewritten.size());
    // Reads all the fields back, not only the described ones, so the rewritten bytes must form a
    // complete object.
    ReadObjectFromVector(object, bytes, kNoTransferOptions);
    return true;
}
