#include "Runtime/JsonSerialization/JsonFieldCommands.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/JsonSerialization/JsonEngineValueForms.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"

#include <type_traits>

// Every field is one named member of the object being read or written; arrays and lists are JSON
// arrays of their elements' forms, nested classes objects of their own fields.
namespace
{
JsonReader& ReaderOf(const ScriptTransferState& state)
{
    return *static_cast<JsonReader*>(state.transfer);
}

JsonWriter& WriterOf(const ScriptTransferState& state)
{
    return *static_cast<JsonWriter*>(state.transfer);
}

template<class Value>
Value& JsonFieldOf(const ScriptFieldCommand& record, const ScriptTransferState& state)
{
    return *static_cast<Value*>(ScriptFieldAddress(state.data, record.description.offset));
}

// Scalars and the value records: read in place, so a missing member keeps the field's value.
template<class Form>
void ReadFieldInPlace(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    if (state.data.data != nullptr)
        ReadNamed<Form>(ReaderOf(state), record.description.name, JsonFieldOf<typename Form::Value>(record, state),
                        record.description.metaFlags);
}

template<class Form>
void WriteFieldValue(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    typename Form::Value value{};
    if (state.data.data != nullptr)
        value = JsonFieldOf<typename Form::Value>(record, state);
    WriteNamed<Form>(WriterOf(state), record.description.name, value, record.description.metaFlags);
}

// A bool field is the byte the script runtime keeps: any non-zero byte is written as true.
void ReadBoolField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    bool value = false;
    if (state.data.data != nullptr &&
        ReadNamed<BoolForm>(ReaderOf(state), record.description.name, value, record.description.metaFlags))
        JsonFieldOf<uint8_t>(record, state) = value ? 1 : 0;
}

void WriteBoolField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const bool value = state.data.data != nullptr && JsonFieldOf<uint8_t>(record, state) != 0;
    WriteNamed<BoolForm>(WriterOf(state), record.description.name, value, record.description.metaFlags);
}

void ReadStringField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    std::string text;
    if (state.data.data != nullptr &&
        ReadNamed<StringForm>(ReaderOf(state), record.description.name, text, record.description.metaFlags))
        JsonFieldOf<ScriptingStringPtr>(record, state) = ScriptingStringNew(text);
}

void WriteStringField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    std::string text;
    if (state.data.data != nullptr)
        text = ScriptingStringToStdString(JsonFieldOf<ScriptingStringPtr>(record, state));
    WriteNamed<StringForm>(WriterOf(state), record.description.name, text, record.description.metaFlags);
}

// An instance ID from outside names an object only when the field can hold it; else null.
ScriptingObjectPtr ResolveJsonReference(int32_t instanceID, ScriptingClassPtr fieldClass, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    ScriptingObjectPtr object = ScriptingObjectFromInstanceID(instanceID, fieldClass, transferFlags);
    if (object != nullptr &&
        (fieldClass == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), fieldClass)))
        return nullptr;
    return object;
}

void ReadReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    JsonReader& reader = ReaderOf(state);
    int32_t instanceID = 0;
    if (state.data.data != nullptr &&
        ReadNamed<ObjectReferenceForm>(reader, record.description.name, instanceID, record.description.metaFlags))
        JsonFieldOf<ScriptingObjectPtr>(record, state) =
            ResolveJsonReference(instanceID, record.description.elementClass, reader.GetTransferFlags());
}

void WriteReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    int32_t instanceID = 0;
    if (state.data.data != nullptr)
    {
        if (ScriptingObjectPtr object = JsonFieldOf<ScriptingObjectPtr>(record, state))
            instanceID = ScriptingObjectGetInstanceID(object);
    }
    WriteNamed<ObjectReferenceForm>(WriterOf(state), record.description.name, instanceID, record.description.metaFlags);
}

template<class Native>
void AfterWrappedRead(ScriptingObjectPtr wrapper)
{
    if constexpr (std::is_same_v<Native, GUIStyle>)
        InvokeGUIStyleAfterDeserialize(wrapper);
}

// Curves, gradients, rect offsets and styles: read into a default value that replaces the
// wrapper's native object only when the member is there.
template<class Form>
void ReadWrappedField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    typename Form::Value fresh;
    if (state.data.data == nullptr ||
        !ReadNamed<Form>(ReaderOf(state), record.description.name, fresh, record.description.metaFlags))
        return;
    ScriptingObjectPtr& wrapper = JsonFieldOf<ScriptingObjectPtr>(record, state);
    ConvertNativeToScriptObject(record.description.elementClass, fresh, &wrapper);
    AfterWrappedRead<typename Form::Value>(wrapper);
}

template<class Form>
void WriteWrappedField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    typename Form::Value native;
    if (state.data.data != nullptr)
        ConvertScriptObjectToNative(record.description.elementClass, &JsonFieldOf<ScriptingObjectPtr>(record, state),
                                    native);
    WriteNamed<Form>(WriterOf(state), record.description.name, native, record.description.metaFlags);
}

// The array command: the element command works on the field's array or list, which a read stores
// back when its member was there.
void ReadArrayField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    if (state.data.data == nullptr)
        return;
    ScriptArrayFieldAccessor accessor(record.description.field, state.data);
    ScriptArrayHolder holder = accessor.GetArray();
    ScriptArrayHolder* previous = state.arrayHolder;
    state.arrayHolder = &holder;
    record.elementCommand(record, state);
    state.arrayHolder = previous;
    if (ReaderOf(state).DidRead() && holder.count != -1)
        accessor.StoreArray(holder);
}

// A null array or list is written as an empty one.
void WriteArrayField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ScriptArrayHolder holder = {nullptr, -1};
    if (state.data.data != nullptr)
        holder = ScriptArrayFieldAccessor(record.description.field, state.data).GetArray();
    if (holder.count == -1)
        holder = {ScriptingArrayNew(record.description.elementClass, 0), 0};
    ScriptArrayHolder* previous = state.arrayHolder;
    state.arrayHolder = &holder;
    record.elementCommand(record, state);
    state.arrayHolder = previous;
}

// Elements of scalars, strings and value records.
template<class Form>
void ReadElementsOf(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    NativeElementVector<typename Form::Value> native;
    if (ReadElements<Form>(ReaderOf(state), record.description.name, "vector", native.elements,
                           record.description.metaFlags))
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass);
}

template<class Form>
void WriteElementsOf(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    NativeElementVector<typename Form::Value> native;
    ConvertScriptArrayToNative(native, *state.arrayHolder);
    WriteElements<Form>(WriterOf(state), record.description.name, native.elements, record.description.metaFlags);
}

// Reference elements as the reference records the array conversion resolves.
struct ReferenceElementForm
{
    typedef ScriptReferenceRecord Value;
    static const char* TypeName() { return ObjectReferenceForm::TypeName(); }
    static void Read(JsonReader& reader, Value& value) { ObjectReferenceForm::Read(reader, value.instanceID); }
    static JsonNode Write(JsonWriter& writer, const Value& value)
    {
        return ObjectReferenceForm::Write(writer, value.instanceID);
    }
};

void ReadReferenceElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    JsonReader& reader = ReaderOf(state);
    NativeElementVector<ScriptReferenceRecord> native;
    if (ReadElements<ReferenceElementForm>(reader, record.description.name, "vector", native.elements,
                                           record.description.metaFlags))
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass,
                                   reader.GetTransferFlags());
}

template<class Form>
void ReadWrappedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    NativeElementVector<typename Form::Value> native;
    if (!ReadElements<Form>(ReaderOf(state), record.description.name, "vector", native.elements,
                            record.description.metaFlags))
        return;
    ScriptArrayHolder& holder = *state.arrayHolder;
    ConvertNativeToWrappedArray(native, holder, record.description.elementClass);
    for (size_t i = 0; i < native.elements.size(); ++i)
        AfterWrappedRead<typename Form::Value>(ScriptingArrayGetObject(holder.array, i));
}

template<class Form>
void WriteWrappedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    NativeElementVector<typename Form::Value> native;
    ConvertWrappedArrayToNative(native, *state.arrayHolder);
    WriteElements<Form>(WriterOf(state), record.description.name, native.elements, record.description.metaFlags);
}

const char* NestedTypeName(ScriptingClassPtr klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "Generic Corvane";
}

// A nested class or struct: its range runs with the member's object current. A class field that
// holds null gets a new instance, on read only when the member is there.
void ReadNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    CommandCursor range = TakeNestedRange(record, state);
    JsonReader& reader = ReaderOf(state);
    JsonReadScope saved;
    if (state.data.data == nullptr ||
        !reader.BeginRead(record.description.name, NestedTypeName(record.description.typeClass),
                          record.description.metaFlags, saved))
        return;
    RunNestedCommands(range, state.transfer, GetNestedFieldRef(record.description, state));
    reader.EndRead(saved);
}

void WriteNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    CommandCursor range = TakeNestedRange(record, state);
    JsonWriter& writer = WriterOf(state);
    const ScriptDataRef nested = GetNestedFieldRef(record.description, state);
    writer.PushMetaFlags(record.description.metaFlags);
    JsonObjectScope object(writer);
    RunNestedCommands(range, state.transfer, nested);
    JsonNode node = object.Take();
    writer.PopMetaFlags();
    writer.AddNode(writer.CurrentNode(), record.description.name, node);
}

// Arrays of nested classes: null empties the array, another non-array node logs an error and keeps
// it; an array node gives one element per node, an existing array of that length kept.
void ReadNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const CommandCursor range = TakeNestedRange(record, state);
    JsonReader& reader = ReaderOf(state);
    JsonReadScope saved;
    if (!reader.BeginRead(record.description.name, "Array", record.description.metaFlags, saved))
        return;
    ScriptArrayHolder& holder = *state.arrayHolder;
    ScriptingClassPtr elementClass = record.description.elementClass;
    const JsonNode& node = reader.CurrentNode();
    if (node.IsNull())
        ResizeNestedArray(holder, elementClass, 0);
    else if (!node.IsArray())
        ErrorString("Unexpected node type.");
    else
    {
        ResizeNestedArray(holder, elementClass, static_cast<int32_t>(node.Size()));
        NestedArrayIterator elements(holder, elementClass, range);
        for (rapidjson::SizeType i = 0; elements.HasNext(); ++i)
        {
            const ScriptDataRef element = elements.Next();
            const JsonReadScope elementScope = reader.EnterElement(node[i], NestedTypeName(elementClass));
            RunNestedCommands(elements.Range(), state.transfer, element);
            reader.Restore(elementScope);
        }
    }
    reader.EndRead(saved);
}

void WriteNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const CommandCursor range = TakeNestedRange(record, state);
    JsonWriter& writer = WriterOf(state);
    ScriptArrayHolder& holder = *state.arrayHolder;
    writer.PushMetaFlags(record.description.metaFlags);
    JsonObjectScope array(writer, rapidjson::kArrayType);
    if (holder.array != nullptr && holder.count > 0)
    {
        NestedArrayIterator elements(holder, record.description.elementClass, range);
        while (elements.HasNext())
        {
            const ScriptDataRef element = elements.Next();
            JsonObjectScope object(writer);
            RunNestedCommands(elements.Range(), state.transfer, element);
            JsonNode node = object.Take();
            writer.AddNode(writer.CurrentNode(), "data", node);
        }
    }
    JsonNode node = array.Take();
    writer.PopMetaFlags();
    writer.AddNode(writer.CurrentNode(), record.description.name, node);
}

template<bool kIsReader>
ScriptFieldCommandSet MakeJsonCommands()
{
    ScriptFieldCommandSet commands = {};
    auto add = [&]<class Form>(ScriptValueCommand id, Form*) {
        if constexpr (kIsReader)
        {
            commands.field[id] = &ReadFieldInPlace<Form>;
            commands.arrayElements[id] = &ReadElementsOf<Form>;
        }
        else
        {
            commands.field[id] = &WriteFieldValue<Form>;
            commands.arrayElements[id] = &WriteElementsOf<Form>;
        }
    };
    auto addWrapped = [&]<class Form>(ScriptValueCommand id, Form*) {
        commands.field[id] = kIsReader ? &ReadWrappedField<Form> : &WriteWrappedField<Form>;
        commands.arrayElements[id] = kIsReader ? &ReadWrappedElements<Form> : &WriteWrappedElements<Form>;
    };
    add(kValueCommandByte, static_cast<IntegerForm<uint8_t>*>(nullptr));
    add(kValueCommandSByte, static_cast<IntegerForm<int8_t>*>(nullptr));
    add(kValueCommandInt16, static_cast<IntegerForm<int16_t>*>(nullptr));
    add(kValueCommandUInt16, static_cast<IntegerForm<uint16_t>*>(nullptr));
    add(kValueCommandInt32, static_cast<IntegerForm<int32_t>*>(nullptr));
    add(kValueCommandUInt32, static_cast<IntegerForm<uint32_t>*>(nullptr));
    add(kValueCommandInt64, static_cast<IntegerForm<int64_t>*>(nullptr));
    add(kValueCommandUInt64, static_cast<IntegerForm<uint64_t>*>(nullptr));
    add(kValueCommandFloat, static_cast<FloatForm*>(nullptr));
    add(kValueCommandDouble, static_cast<DoubleForm*>(nullptr));
    add(kValueCommandVector2, static_cast<Vector2Form*>(nullptr));
    add(kValueCommandVector3, static_cast<Vector3Form*>(nullptr));
    add(kValueCommandVector4, static_cast<Vector4Form*>(nullptr));
    add(kValueCommandQuaternion, static_cast<QuaternionForm*>(nullptr));
    add(kValueCommandRect, static_cast<RectForm*>(nullptr));
    add(kValueCommandMatrix4x4, static_cast<Matrix4x4Form*>(nullptr));
    add(kValueCommandBounds, static_cast<BoundsForm*>(nullptr));
    add(kValueCommandColor, static_cast<ColorForm*>(nullptr));
    add(kValueCommandColor32, static_cast<Color32Form*>(nullptr));
    add(kValueCommandLayerMask, static_cast<LayerMaskForm*>(nullptr));
    addWrapped(kValueCommandAnimationCurve, static_cast<AnimationCurveForm*>(nullptr));
    addWrapped(kValueCommandGradient, static_cast<GradientForm*>(nullptr));
    addWrapped(kValueCommandRectOffset, static_cast<RectOffsetForm*>(nullptr));
    addWrapped(kValueCommandGUIStyle, static_cast<GUIStyleForm*>(nullptr));
    if constexpr (kIsReader)
    {
        commands.field[kValueCommandString] = &ReadStringField;
        commands.arrayElements[kValueCommandString] = &ReadElementsOf<StringForm>;
        commands.field[kValueCommandObjectReference] = &ReadReferenceField;
        commands.arrayElements[kValueCommandObjectReference] = &ReadReferenceElements;
        commands.field[kValueCommandBool] = &ReadBoolField;
        commands.array = &ReadArrayField;
        commands.nestedClass = &ReadNestedClass;
        commands.nestedArrayElements = &ReadNestedElements;
        commands.serializationCallback = &RunAfterDeserializeCallback;
    }
    else
    {
        commands.field[kValueCommandString] = &WriteStringField;
        commands.arrayElements[kValueCommandString] = &WriteElementsOf<StringForm>;
        commands.field[kValueCommandObjectReference] = &WriteReferenceField;
        commands.arrayElements[kValueCommandObjectReference] = &WriteElementsOf<ReferenceElementForm>;
        commands.field[kValueCommandBool] = &WriteBoolField;
        commands.array = &WriteArrayField;
        commands.nestedClass = &WriteNestedClass;
        commands.nestedArrayElements = &WriteNestedElements;
        commands.serializationCallback = &RunBeforeSerializeCallback;
    }
    commands.hasOwnBoolCommand = true;
    return commands;
}

const ScriptFieldCommandSet kJsonReaderCommands = MakeJsonCommands<true>();
const ScriptFieldCommandSet kJsonWriterCommands = MakeJsonCommands<false>();

// The class's list of one JSON kind for its command cache, passing the depth-limit flag on.
void AddJsonCommandList(ScriptingClassPtr klass, ScriptCommandLists& lists, uint8_t& flags, uint16_t kindCode)
{
    if (klass == nullptr)
        return;
    ScriptFieldCommandList* list = KS_NEW(ScriptFieldCommandList, MemoryLabel::Corvane)();
    list->depthLimitReported = flags;
    BuildScriptFieldCommands({klass, GetCoreScriptingClasses(), 0, kindCode}, *list, false);
    flags = list->depthLimitReported;
    lists.Add(kindCode, list);
}

void AddJsonReaderCommandList(ScriptingClassPtr klass, ScriptCommandLists& lists, uint8_t& flags)
{
    AddJsonCommandList(klass, lists, flags, kTransferJsonReader);
}

void AddJsonWriterCommandList(ScriptingClassPtr klass, ScriptCommandLists& lists, uint8_t& flags)
{
    AddJsonCommandList(klass, lists, flags, kTransferJsonWriter);
}
}

void RegisterJsonFieldCommands()
{
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferJsonReader), &kJsonReaderCommands);
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferJsonWriter), &kJsonWriterCommands);
    ScriptCommandListCache::AddExtension(&AddJsonReaderCommandList);
    ScriptCommandListCache::AddExtension(&AddJsonWriterCommandList);
}

void UnregisterJsonFieldCommands()
{
    ScriptCommandListCache::RemoveExtension(&AddJsonReaderCommandList);
    ScriptCommandListCache::RemoveExtension(&AddJsonWriterCommandList);
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferJsonReader), nullptr);
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferJsonWriter), nullptr);
}
