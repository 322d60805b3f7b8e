/*
 * Reads script fields from data that carries a type tree, where fields may be missing or have
 * another type than the class has now. Each command looks up a node by the field's name and then
 * takes the value, converts it or leaves the field alone. BeginTransfer opens a node that
 * EndTransfer must close, except when the node was not found. Plain arrays are read into native
 * vectors and handed to the array holder; nested classes run their own range of commands inside
 * the opened node. MakeConvertingReadCommands gathers the functions into one set, registered for a
 * single transfer kind.
 */
#include "Runtime/Scripting/FieldSerialization/ConvertingReadFieldCommands.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/WrappedFieldCommands.h"
#include "Runtime/Serialization/Transfer/BitField.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/NamedInstanceReference.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <string>
#include <vector>

namespace
{
using wrapped_field_commands::TransferWrappedElements;
using wrapped_field_commands::TransferWrappedField;
typedef TypeTreeConvertingReader ConvertingReader;

// Unchecked cast; it holds because this set is registered only for the type tree converting
// reader.
ConvertingReader& ReaderOf(const ScriptTransferState& state)
{
    return *static_cast<ConvertingReader*>(state.transfer);
}

// The field's memory, or a scratch value when the command runs without instance data.
template<class Value>
struct FieldTarget
{
    FieldTarget(const ScriptFieldCommand& record, const ScriptTransferState& state)
        : value(state.data.data != nullptr
                    ? static_cast<Value*>(ScriptFieldAddress(state.data, record.description.offset))
                    : &scratch)
    {
    }
    // The pointer below may lead to this member, so a FieldTarget is used where it was made: a
    // copy would still point into the first one.
    Value scratch{};
    Value* value;
};

// A number: read when stored under the expected type, converted from another basic type when a
// converter exists, left alone otherwise.
template<class Value>
void ReadNumberField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    FieldTarget<Value> target(record, state);
    ConversionFunction* converter = nullptr;
    // There are three outcomes: not found, a positive result for a stored value that can be read
    // directly, and any other result for a node of another type, where the converter may be set.
    const ConvertingReader::LookupResult found =
        reader.BeginTransfer(record.description.name, SerializeTraits<Value>::GetTypeString(), &converter, false);
    // No node was opened, so there is none to end.
    if (found == ConvertingReader::kNotFound)
        return;
    // If the field is a float now and was stored as an integer 3, the second branch runs and the
    // converter writes 3.0 to the target. With no converter the target keeps its value.
    if (found > 0)
        reader.ReadStoredValue(*target.value);
    else if (converter != nullptr)
        converter(target.value, reader);
    // Also reached when neither branch read anything, because the node was opened all the same.
    reader.EndTransfer();
}

// A string: a stored node of another type makes it empty; a missing one leaves it alone.
void ReadStringField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    ConversionFunction* converter = nullptr;
    const ConvertingReader::LookupResult found =
        reader.BeginTransfer(record.description.name, SerializeTraits<CoreString>::GetTypeString(), &converter, false);
    if (found == ConvertingReader::kNotFound)
        return;
    // Starts empty and stays so when the node has another type and no converter exists; that is
    // how such a field becomes an empty string.
    CoreString text;
    if (found > 0)
        SerializeTraits<CoreString>::Transfer(text, reader);
    else if (converter != nullptr)
        converter(&text, reader);
    reader.EndTransfer();
    // Asked after EndTransfer, about the node just closed. The stored text is read without
    // instance data too, but then no script string is made.
    if (reader.DidReadLastField() && state.data.data != nullptr)
        *static_cast<ScriptingStringPtr*>(ScriptFieldAddress(state.data, record.description.offset)) =
            ScriptingStringNew(text.c_str());
}

// The engine's value records, read member by member into the field's memory.
template<class Native>
void ReadValueField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // The field's memory is treated as a Native, so the two must have the same layout. Transfer
    // does the lookup by name itself, so there is no BeginTransfer here.
    FieldTarget<Native> target(record, state);
    ReaderOf(state).Transfer(*target.value, record.description.name);
}

// A reference as stored in a type tree: "PPtr<$Class>" holding "m_FileID" and "m_PathID".
typedef NamedInstanceReference<"PPtr<$>"> StoredScriptReference;

// A stored reference to a missing object, or to one the field cannot hold, reads as null.
void ReadReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    StoredScriptReference stored;
    reader.Transfer(stored, record.description.name);
    // Tells a missing node from a stored null: the first leaves the field as it was, the second
    // sets it to null.
    if (reader.DidReadLastField() && state.data.data != nullptr)
        *static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(state.data, record.description.offset)) =
            ResolveScriptReference(stored.instanceID, record.description.elementClass, reader.GetFlags());
}

// Arrays and lists: "vector" > "Array" read into a native vector (elements of fixed size that
// match are placed by arithmetic), which becomes the field's array when the node was found.
template<class Element>
bool ReadStoredVector(const ScriptFieldCommand& record, ConvertingReader& reader, std::vector<Element>& elements)
{
    // False tells the caller to leave the array holder alone, so a field that was never stored
    // keeps its array, while one stored as empty becomes empty.
    if (reader.BeginTransfer(record.description.name, "vector", nullptr, true) == ConvertingReader::kNotFound)
        return false;
    reader.TransferSTLStyleArray(elements);
    reader.EndTransfer();
    return reader.DidReadLastField();
}

template<class Element>
void ReadPlainElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // Serves numbers and value records alike; the element type alone decides how the reader takes
    // each stored element.
    NativeElementVector<Element> native;
    if (ReadStoredVector(record, ReaderOf(state), native.elements))
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass);
}

void ReadStringElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // Read as CoreString, then copied to the std::string vector the conversion is given. Copying
    // through c_str() ends each text at its first zero byte, as for a single string field.
    std::vector<CoreString> stored;
    if (!ReadStoredVector(record, ReaderOf(state), stored))
        return;
    NativeElementVector<std::string> native;
    native.elements.reserve(stored.size());
    for (const CoreString& text : stored)
        native.elements.emplace_back(text.c_str());
    ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass);
}

void ReadReferenceElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    std::vector<StoredScriptReference> stored;
    if (!ReadStoredVector(record, reader, stored))
        return;
    NativeElementVector<ScriptReferenceRecord> native;
    native.elements.resize(stored.size());
    // Only the instance ID is carried over. Elements are resolved to objects in the conversion
    // below, which is why it gets the reader's flags.
    for (size_t i = 0; i < stored.size(); ++i)
        native.elements[i].instanceID = stored[i].instanceID;
    ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass, reader.GetFlags());
}

// A nested class: the nested value is made first (a null class field gets a constructed
// instance), then its fields are read from the node of the class's name, under that name.
void ReadNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    // Comes before the lookup, so a null class field holds a constructed instance afterwards even
    // when its node is missing.
    const ScriptDataRef nested = GetNestedFieldRef(record.description, state);
    // Also taken before the lookup can return, so the nested commands are claimed from the list
    // whether or not there is anything to read.
    CommandCursor range = TakeNestedRange(record, state);
    const char* className = ScriptingClassGetName(record.description.typeClass);
    if (reader.BeginTransfer(record.description.name, className, nullptr, true) == ConvertingReader::kNotFound)
        return;
    RunNestedCommands(range, state.transfer, nested);
    reader.EndTransfer();
}

// An array of nested classes: the holder takes the stored length, then every stored element
// runs the element class's range on its element (a null class element is made first).
void ReadNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ConvertingReader& reader = ReaderOf(state);
    const CommandCursor range = TakeNestedRange(record, state);
    // The same type name is used for the array's node and for each element's node, so both follow
    // the record when it has a name.
    const char* typeName = record.elementTypeName != nullptr ? record.elementTypeName : "Generic Corvane";
    if (reader.BeginTransfer(record.description.name, typeName, nullptr, true) == ConvertingReader::kNotFound)
        return;
    int32_t count = 0;
    // EndArrayTransfer belongs to a successful begin only; the field's node is ended below in
    // either case.
    if (reader.BeginArrayTransfer("Array", "Array", count))
    {
        ScriptArrayHolder& holder = *state.arrayHolder;
        // Sets the length before any element is read. A count of 0 empties the array, and a
        // negative one is taken as 0.
        ResizeNestedArray(holder, record.description.elementClass, count > 0 ? count : 0);
        if (holder.array != nullptr && holder.count > 0)
        {
            NestedArrayIterator elements(holder, record.description.elementClass, range);
            while (elements.HasNext())
            {
                // Next comes before the lookup, so the iterator moves on even when the element's
                // node is missing and the loop continues; that element keeps the values it has.
                const ScriptDataRef element = elements.Next();
                if (reader.BeginTransfer("data", typeName, nullptr, true) == ConvertingReader::kNotFound)
                    continue;
                // The range is asked for again for each element, as every element runs the same
                // commands from their start.
                RunNestedCommands(elements.Range(), state.transfer, element);
                reader.EndTransfer();
            }
        }
        reader.EndArrayTransfer();
    }
    reader.EndTransfer();
}

// Numbers have their own field command because they may need a converter; their arrays share
// ReadPlainElements with the value records.
template<class Value>
void AddNumber(ScriptFieldCommandSet& commands, ScriptValueCommand value)
{
    commands.field[value] = &ReadNumberField<Value>;
    commands.arrayElements[value] = &ReadPlainElements<Value>;
}

template<class Native>
void AddValue(ScriptFieldCommandSet& commands, ScriptValueCommand value)
{
    commands.field[value] = &ReadValueField<Native>;
    commands.arrayElements[value] = &ReadPlainElements<Native>;
}

// The wrapped types use the same templates as the binary streams, instantiated for this reader.
template<class Native>
void AddWrapped(ScriptFieldCommandSet& commands, ScriptValueCommand value)
{
    commands.field[value] = &TransferWrappedField<ConvertingReader, Native>;
    commands.arrayElements[value] = &TransferWrappedElements<ConvertingReader, Native>;
}

ScriptFieldCommandSet MakeConvertingReadCommands()
{
    // Starts with every entry zeroed, so a value command without a line below would stay null.
    ScriptFieldCommandSet commands = {};
    AddNumber<uint8_t>(commands, kValueCommandByte);
    AddNumber<int8_t>(commands, kValueCommandSByte);
    AddNumber<int16_t>(commands, kValueCommandInt16);
    AddNumber<uint16_t>(commands, kValueCommandUInt16);
    AddNumber<int32_t>(commands, kValueCommandInt32);
    AddNumber<uint32_t>(commands, kValueCommandUInt32);
    AddNumber<int64_t>(commands, kValueCommandInt64);
    AddNumber<uint64_t>(commands, kValueCommandUInt64);
    AddNumber<float>(commands, kValueCommandFloat);
    AddNumber<double>(commands, kValueCommandDouble);
    commands.field[kValueCommandString] = &ReadStringField;
    commands.arrayElements[kValueCommandString] = &ReadStringElements;
    AddValue<Vector3f>(commands, kValueCommandVector3);
    AddValue<Vector2f>(commands, kValueCommandVector2);
    AddValue<Vector4f>(commands, kValueCommandVector4);
    AddValue<Rectf>(commands, kValueCommandRect);
    AddValue<Quaternionf>(commands, kValueCommandQuaternion);
    AddValue<Matrix4x4f>(commands, kValueCommandMatrix4x4);
    AddValue<AABB>(commands, kValueCommandBounds);
    AddValue<ColorRGBAf>(commands, kValueCommandColor);
    AddValue<ColorRGBA32>(commands, kValueCommandColor32);
    // A layer mask is read as a BitField, so its node is matched through that type's serialize
    // traits.
    AddValue<BitField>(commands, kValueCommandLayerMask);
    AddWrapped<AnimationCurve>(commands, kValueCommandAnimationCurve);
    AddWrapped<Gradient>(commands, kValueCommandGradient);
    AddWrapped<RectOffset>(commands, kValueCommandRectOffset);
    commands.field[kValueCommandObjectReference] = &ReadReferenceField;
    commands.arrayElements[kValueCommandObjectReference] = &ReadReferenceElements;
    // The shared read command for arrays, also used by the binary readers; the element functions
    // above find their array in the state's holder.
    commands.array = &RunArrayFieldReadCommand;
    commands.nestedClass = &ReadNestedClass;
    commands.nestedArrayElements = &ReadNestedElements;
    // This set only reads, so the callback after deserializing is the only one it needs.
    commands.serializationCallback = &RunAfterDeserializeCallback;
    return commands;
}

// Lives as long as the program, so the address given at registration stays valid.
const ScriptFieldCommandSet kConvertingReadCommands = MakeConvertingReadCommands();
}

void RegisterConvertingReadFieldCommands()
{
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferTypeTreeConvertingReader), &kConvertingReadCommands);
}
