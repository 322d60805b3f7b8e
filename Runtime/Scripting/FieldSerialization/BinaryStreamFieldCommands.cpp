/*
 * Moves script fields to and from binary streams, with one command set each for the writer, the
 * reader and the reader of swapped byte order. MakeBinaryCommands instantiates the same templates
 * for all three and fills tables indexed by value command, with one function for a single field
 * and one for array elements. A command finds its stream and instance data in ScriptTransferState,
 * and array elements in the state's holder. Numbers, value records, strings and references in
 * arrays pass through a native vector. Nothing is looked up by name, so writing and reading must
 * agree on the order and width of every value.
 */
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"
#include "Runtime/Scripting/FieldSerialization/WrappedFieldCommands.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"

#include <cstring>
#include <string>
#include <type_traits>

// The binary stream layout of script fields: values in the writer's byte order without padding,
// except that 1- and 2-byte values and strings are followed by an alignment to 4 bytes; arrays
// are a 32-bit count and their elements, with one alignment after arrays of 1- and 2-byte
// elements and one after every string element.
namespace
{
using wrapped_field_commands::TransferWrappedElements;
using wrapped_field_commands::TransferWrappedField;

// Used with if constexpr, so the branch of the other direction is not instantiated and may call
// functions that this transfer type does not have.
template<class Transfer>
constexpr bool kIsWriter = std::is_same_v<Transfer, StreamedWriter>;

// The cast is unchecked: Transfer has to be the type that belongs to the transfer kind the command
// set is registered for.
template<class Transfer>
Transfer& TransferOf(const ScriptTransferState& state)
{
    return *static_cast<Transfer*>(state.transfer);
}

// Valid only with instance data; the commands test state.data.data before they come here.
template<class Value>
Value& FieldOf(const ScriptFieldCommand& record, const ScriptTransferState& state)
{
    return *static_cast<Value*>(ScriptFieldAddress(state.data, record.description.offset));
}

// Scalars: one primitive transfer, aligned after 1- and 2-byte values. Bools travel as the byte
// they hold, so a bool holding 2 reads back as 2.
template<class Transfer, class Value>
void TransferScalarField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    // Without instance data a default value keeps the stream in step.
    Value unused{};
    transfer.TransferBasicData(state.data.data != nullptr ? FieldOf<Value>(record, state) : unused);
    // A uint8_t takes 1 byte and 3 of padding, an int16_t 2 and 2. Values of 4 and 8 bytes leave a
    // stream that was aligned to 4 bytes aligned.
    if constexpr (sizeof(Value) < 4)
        transfer.Align();
}

// The engine's value records as their members lie: floats in memory order, a matrix row by row
// over its column-major memory, a 32-bit colour as its four bytes.
enum class ValueLayout
{
    kFloats,
    kMatrix,
    // Kept apart from kUInt32 although both cover 4 bytes: single bytes keep their order in a
    // stream of the other byte order, while a 32-bit value is reversed as a whole.
    kBytes,
    kUInt32,
};

// The address must lead to memory of the size the layout implies. kCount matters to the float and
// byte layouts only; a matrix is fixed at 4 by 4 and kUInt32 at one value.
template<class Transfer, ValueLayout kLayout, int kCount>
void TransferValueMembers(Transfer& transfer, void* address)
{
    if constexpr (kLayout == ValueLayout::kFloats)
    {
        auto* floats = static_cast<float*>(address);
        for (int i = 0; i < kCount; ++i)
            transfer.TransferBasicData(floats[i]);
    }
    else if constexpr (kLayout == ValueLayout::kMatrix)
    {
        auto* elements = static_cast<float*>(address);
        for (int row = 0; row < 4; ++row)
        {
            // Row 1, column 2 lies at elements[2 * 4 + 1], which is index 9, but is the seventh
            // value in the stream. The second value in the stream is elements[4].
            for (int column = 0; column < 4; ++column)
                transfer.TransferBasicData(elements[column * 4 + row]);
        }
    }
    else if constexpr (kLayout == ValueLayout::kBytes)
    {
        auto* bytes = static_cast<uint8_t*>(address);
        for (int i = 0; i < kCount; ++i)
            transfer.TransferBasicData(bytes[i]);
    }
    else
    {
        transfer.TransferBasicData(*static_cast<uint32_t*>(address));
    }
}

template<class Transfer, ValueLayout kLayout, int kCount>
void TransferValueField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // Sixteen floats, 64 bytes, hold the largest record, the matrix. Without instance data the
    // writer stores zeros from here and a reader drops its values here, so the stream moves on by
    // the same amount as with data.
    float unused[16] = {};
    TransferValueMembers<Transfer, kLayout, kCount>(
        TransferOf<Transfer>(state),
        state.data.data != nullptr ? ScriptFieldAddress(state.data, record.description.offset) : unused);
}

// Text as written: the UTF-8 bytes up to the first zero byte.
std::string StreamText(ScriptingStringPtr text)
{
    std::string utf8 = ScriptingStringToStdString(text);
    // A script string of "ab", a zero byte and "cd" is written as "ab". Reading builds script
    // strings from a C string, so anything after the zero byte would be lost there anyway.
    utf8.resize(strlen(utf8.c_str()));
    return utf8;
}

void WriteText(StreamedWriter& writer, const std::string& text)
{
    // The count holds the bytes without padding. "abc" takes 4 + 3 + 1 = 8 bytes and "abcde" 4 + 5
    // + 3 = 12; an empty text is its zero count alone.
    int32_t length = static_cast<int32_t>(text.size());
    writer.TransferBasicData(length);
    if (length != 0)
        writer.GetCachedWriter().WriteDirect(text.data(), text.size());
    writer.Align();
}

template<class Reader>
void ReadText(Reader& reader, std::string& text)
{
    // The reader passes the stored byte count and fills the buffer it gets back, so the bytes land
    // in the text without a string in between. Whatever the text held before is replaced.
    reader.TransferStringInPlace([&](size_t count) {
        text.resize(count);
        return text.data();
    });
}

template<class Transfer>
void TransferStringField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    if constexpr (kIsWriter<Transfer>)
    {
        WriteText(transfer, state.data.data != nullptr ? StreamText(FieldOf<ScriptingStringPtr>(record, state)) : "");
    }
    else
    {
        // The bytes only pass through on their way into a script string: one buffer a thread serves
        // every string field of a load (a long text's room is not kept).
        constexpr size_t kKeptTextBytes = 64 * 1024;
        thread_local std::string text;
        // Reads even without instance data, because the stream has to get past the text for the
        // next field. The script string is then made from c_str() and ends at the first zero byte.
        ReadText(transfer, text);
        if (state.data.data != nullptr)
            FieldOf<ScriptingStringPtr>(record, state) = ScriptingStringNew(text.c_str());
        // Swapping with a temporary gives the memory back, which clear() need not do. A capacity
        // of exactly 64 KiB is still kept.
        if (text.capacity() > kKeptTextBytes)
            std::string().swap(text);
    }
}

template<class Transfer>
void TransferReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    // Stays 0 when the writer has no instance data, so a reference is stored in any case and the
    // layout does not depend on the data.
    int32_t instanceID = 0;
    if constexpr (kIsWriter<Transfer>)
    {
        if (state.data.data != nullptr)
            instanceID = ScriptingObjectGetInstanceID(FieldOf<ScriptingObjectPtr>(record, state));
        transfer.TransferReference(instanceID);
    }
    else
    {
        // Read before the test for instance data, to keep the stream in step. Resolving needs the
        // class the field accepts as well as the flags of the transfer.
        transfer.TransferReference(instanceID);
        if (state.data.data != nullptr)
            FieldOf<ScriptingObjectPtr>(record, state) =
                ResolveScriptReference(instanceID, record.description.elementClass, transfer.GetFlags());
    }
}

// The writer's array command: a null array or list is written as an empty one and stays null.
void WriteArrayField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ScriptArrayFieldAccessor accessor(record.description.field, state.data);
    ScriptArrayHolder holder = accessor.GetArrayOrEmpty();
    RunArrayElementCommand(record, state, holder);
}

// The element count as stored, bounded by what the rest of the object can hold.
template<class Reader>
size_t ReadCount(Reader& reader, size_t minimumElementSize)
{
    int32_t stored = 0;
    reader.TransferBasicData(stored);
    // Callers pass the fewest bytes one element can take. With 120 bytes left and 12 for an
    // element, no more than 10 can really be there. The result sizes an array, so the check has to
    // come before that memory is allocated.
    return reader.CheckedCount(stored, minimumElementSize);
}

// kMemoryIsStream: the stored elements are the memory image, so this machine's reader takes them
// with one copy; the reader of the other byte order reverses them one by one.
template<class Transfer, class Element, bool kMemoryIsStream, class TransferOne>
void TransferFixedElements(const ScriptFieldCommand& record, ScriptTransferState& state, TransferOne transferOne)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    NativeElementVector<Element> native;
    if constexpr (kIsWriter<Transfer>)
    {
        // The whole array is converted first, so the count written is the size of the vector that
        // the loop then walks, and the two cannot differ.
        ConvertScriptArrayToNative(native, *state.arrayHolder);
        int32_t count = static_cast<int32_t>(native.elements.size());
        transfer.TransferBasicData(count);
        for (Element& element : native.elements)
            transferOne(transfer, element);
    }
    else
    {
        // For these types the size in memory is also the size in the stream, such as 1 for a
        // uint8_t or 12 for three floats.
        native.elements.resize(ReadCount(transfer, sizeof(Element)));
        if constexpr (kMemoryIsStream && std::is_same_v<Transfer, StreamedReader>)
        {
            // An empty vector may have no buffer to point to, so a count of 0 skips the copy. A
            // hundred elements of 12 bytes are one copy of 1200 bytes.
            if (!native.elements.empty())
                transfer.GetCachedReader().ReadDirect(native.elements.data(), native.elements.size() * sizeof(Element));
        }
        else
        {
            for (Element& element : native.elements)
                transferOne(transfer, element);
        }
        // Runs for a count of 0 too, so an array stored as empty replaces what the holder had.
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass);
    }
    // One alignment for the whole array, not one for each element as with single fields: five
    // uint8_t take 4 + 5 + 3 = 12 bytes, three int16_t 4 + 6 + 2 = 12.
    if constexpr (sizeof(Element) < 4)
        transfer.Align();
}

template<class Transfer, class Value>
void TransferScalarElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    TransferFixedElements<Transfer, Value, true>(
        record, state, [](Transfer& transfer, Value& value) { transfer.TransferBasicData(value); });
}

// Stands for a value record by its size alone. Being plain bytes it adds no padding, so sizeof is
// exactly kSize, which the count check and the single copy rely on.
template<int kSize>
struct ValueBytes
{
    uint8_t bytes[kSize];
};

template<class Transfer, ValueLayout kLayout, int kCount, int kSize>
void TransferValueElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // The matrix is left out of the single copy because its stream runs row by row and its memory
    // column by column; it goes through TransferValueMembers on every transfer.
    TransferFixedElements<Transfer, ValueBytes<kSize>, kLayout != ValueLayout::kMatrix>(
        record, state, [](Transfer& transfer, ValueBytes<kSize>& value) {
            TransferValueMembers<Transfer, kLayout, kCount>(transfer, value.bytes);
        });
}

template<class Transfer>
void TransferStringElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    NativeElementVector<std::string> native;
    if constexpr (kIsWriter<Transfer>)
    {
        ConvertScriptArrayToNative(native, *state.arrayHolder);
        int32_t count = static_cast<int32_t>(native.elements.size());
        transfer.TransferBasicData(count);
        // Cuts each element at its first zero byte, as StreamText does for a single field.
        // WriteText aligns after each text, so "a" and "bcd" take 4 + 8 + 8 = 20 bytes with the
        // array's count.
        for (const std::string& text : native.elements)
            WriteText(transfer, std::string(text.c_str()));
    }
    else
    {
        // Even an empty string takes 4 bytes, those of its own count.
        native.elements.resize(ReadCount(transfer, 4));
        for (std::string& text : native.elements)
        {
            ReadText(transfer, text);
            // Brings the element to the length a single string field would get from c_str().
            text.resize(strlen(text.c_str()));
        }
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass);
    }
}

template<class Transfer>
void TransferReferenceElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    NativeElementVector<ScriptReferenceRecord> native;
    if constexpr (kIsWriter<Transfer>)
    {
        ConvertScriptArrayToNative(native, *state.arrayHolder);
        int32_t count = static_cast<int32_t>(native.elements.size());
        transfer.TransferBasicData(count);
        // Of each record only the instance ID goes through the stream.
        for (ScriptReferenceRecord& element : native.elements)
            transfer.TransferReference(element.instanceID);
    }
    else
    {
        // At least 12 bytes are expected for each reference: 30 bytes left have room for 2
        // elements.
        native.elements.resize(ReadCount(transfer, 12));
        for (ScriptReferenceRecord& element : native.elements)
            transfer.TransferReference(element.instanceID);
        ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass, transfer.GetFlags());
    }
}

// Arrays of nested classes: the count, then every element's range.
template<class Transfer>
void TransferNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = TransferOf<Transfer>(state);
    // Taken in both directions and before the count is known, so the nested commands are claimed
    // from the list for an empty array as well.
    const CommandCursor range = TakeNestedRange(record, state);
    ScriptArrayHolder& holder = *state.arrayHolder;
    if constexpr (kIsWriter<Transfer>)
    {
        // A holder with a negative count is written as empty.
        int32_t count = holder.count > 0 ? holder.count : 0;
        transfer.TransferBasicData(count);
    }
    else
    {
        // The size of a nested element is not known here, so the count is bounded by only one byte
        // for each. The holder gets its length before the elements are run.
        ResizeNestedArray(holder, record.description.elementClass, static_cast<int32_t>(ReadCount(transfer, 1)));
    }
    // No alignment follows, since the fields inside each element do their own.
    RunNestedRangeOnEachElement(holder, record.description.elementClass, range, state.transfer);
}

template<class Transfer>
ScriptFieldCommandSet MakeBinaryCommands()
{
    ScriptFieldCommandSet commands = {};
    // Sets both functions of a value command at once, so that no command works as a field but not
    // in an array.
    auto both = [&](ScriptValueCommand id, ScriptFieldCommandFunction field, ScriptFieldCommandFunction elements) {
        commands.field[id] = field;
        commands.arrayElements[id] = elements;
    };
    both(kValueCommandByte, &TransferScalarField<Transfer, uint8_t>, &TransferScalarElements<Transfer, uint8_t>);
    both(kValueCommandSByte, &TransferScalarField<Transfer, int8_t>, &TransferScalarElements<Transfer, int8_t>);
    both(kValueCommandInt16, &TransferScalarField<Transfer, int16_t>, &TransferScalarElements<Transfer, int16_t>);
    both(kValueCommandUInt16, &TransferScalarField<Transfer, uint16_t>, &TransferScalarElements<Transfer, uint16_t>);
    both(kValueCommandInt32, &TransferScalarField<Transfer, int32_t>, &TransferScalarElements<Transfer, int32_t>);
    both(kValueCommandUInt32, &TransferScalarField<Transfer, uint32_t>, &TransferScalarElements<Transfer, uint32_t>);
    both(kValueCommandInt64, &TransferScalarField<Transfer, int64_t>, &TransferScalarElements<Transfer, int64_t>);
    both(kValueCommandUInt64, &TransferScalarField<Transfer, uint64_t>, &TransferScalarElements<Transfer, uint64_t>);
    both(kValueCommandFloat, &TransferScalarField<Transfer, float>, &TransferScalarElements<Transfer, float>);
    both(kValueCommandDouble, &TransferScalarField<Transfer, double>, &TransferScalarElements<Transfer, double>);
    both(kValueCommandString, &TransferStringField<Transfer>, &TransferStringElements<Transfer>);
    // The last two numbers have to agree: 2 floats are 8 bytes for an array element. A size too
    // small would let TransferValueMembers run past the element.
    both(kValueCommandVector2, &TransferValueField<Transfer, ValueLayout::kFloats, 2>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 2, 8>);
    both(kValueCommandVector3, &TransferValueField<Transfer, ValueLayout::kFloats, 3>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 3, 12>);
    both(kValueCommandVector4, &TransferValueField<Transfer, ValueLayout::kFloats, 4>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 4, 16>);
    // Quaternion, rect and colour use the same instantiation as the four-component vector, as all
    // are four floats in memory order.
    both(kValueCommandQuaternion, &TransferValueField<Transfer, ValueLayout::kFloats, 4>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 4, 16>);
    both(kValueCommandRect, &TransferValueField<Transfer, ValueLayout::kFloats, 4>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 4, 16>);
    both(kValueCommandColor, &TransferValueField<Transfer, ValueLayout::kFloats, 4>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 4, 16>);
    both(kValueCommandBounds, &TransferValueField<Transfer, ValueLayout::kFloats, 6>,
         &TransferValueElements<Transfer, ValueLayout::kFloats, 6, 24>);
    both(kValueCommandMatrix4x4, &TransferValueField<Transfer, ValueLayout::kMatrix, 16>,
         &TransferValueElements<Transfer, ValueLayout::kMatrix, 16, 64>);
    both(kValueCommandColor32, &TransferValueField<Transfer, ValueLayout::kBytes, 4>,
         &TransferValueElements<Transfer, ValueLayout::kBytes, 4, 4>);
    // Transferred as one 32-bit number, so the swapping reader reverses it, unlike the four bytes
    // of a 32-bit colour.
    both(kValueCommandLayerMask, &TransferValueField<Transfer, ValueLayout::kUInt32, 1>,
         &TransferValueElements<Transfer, ValueLayout::kUInt32, 1, 4>);
    both(kValueCommandObjectReference, &TransferReferenceField<Transfer>, &TransferReferenceElements<Transfer>);
    both(kValueCommandAnimationCurve, &TransferWrappedField<Transfer, AnimationCurve>,
         &TransferWrappedElements<Transfer, AnimationCurve>);
    both(kValueCommandGradient, &TransferWrappedField<Transfer, Gradient>,
         &TransferWrappedElements<Transfer, Gradient>);
    both(kValueCommandRectOffset, &TransferWrappedField<Transfer, RectOffset>,
         &TransferWrappedElements<Transfer, RectOffset>);
    // Writing needs its own array command because a null array has to appear as an empty one; both
    // readers share the common read command.
    commands.array = kIsWriter<Transfer> ? &WriteArrayField : &RunArrayFieldReadCommand;
    commands.nestedClass = &RunNestedClassCommand;
    commands.nestedArrayElements = &TransferNestedElements<Transfer>;
    // Script code gets its callback before its fields are written, or after they have been read.
    commands.serializationCallback = kIsWriter<Transfer> ? &RunBeforeSerializeCallback : &RunAfterDeserializeCallback;
    return commands;
}

// Registration passes the addresses of these sets, which stay valid because the sets live as long
// as the program.
const ScriptFieldCommandSet kStreamedWriterCommands = MakeBinaryCommands<StreamedWriter>();
const ScriptFieldCommandSet kStreamedReaderCommands = MakeBinaryCommands<StreamedReader>();
const ScriptFieldCommandSet kSwappedStreamedReaderCommands = MakeBinaryCommands<SwappedStreamedReader>();
}

void RegisterBinaryStreamFieldCommands()
{
    // Each kind has to be paired with the set made for its own transfer type, because TransferOf
    // casts without a check.
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferStreamedWriter), &kStreamedWriterCommands);
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferStreamedReader), &kStreamedReaderCommands);
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferSwappedStreamedReader), &kSwappedStreamedReaderCommands);
}
