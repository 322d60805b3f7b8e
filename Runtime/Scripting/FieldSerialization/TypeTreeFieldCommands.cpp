/*
 * Builds the command set that describes script fields as type-tree nodes. MakeTypeTreeCommands
 * fills one table slot per value form with template instances, and RegisterTypeTreeFieldCommands
 * publishes the table for the builder kind. A command recovers the builder from the transfer
 * state, opens a node, lets the value's form or traits add the children and closes the node again,
 * so begin and end calls must pair up. Arrays show a single "data" element whatever they hold, and
 * nested classes run their own command range inside their node.
 */
#include "Runtime/Scripting/FieldSerialization/TypeTreeFieldCommands.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/WrappedFieldCommands.h"
#include "Runtime/Serialization/Transfer/BitField.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

#include <string>

// Describing reads no field values: nodes carry the field's address (for byte offsets) when the
// instance is at hand, and the values built in temporaries describe a default value.
namespace
{
// The state holds the transfer untyped. The cast is valid because this file's commands are
// registered for the type-tree builder kind alone.
TypeTreeBuilder& BuilderOf(const ScriptTransferState& state)
{
    return *static_cast<TypeTreeBuilder*>(state.transfer);
}

// A null result marks a node without a known address. The test must come first, since an offset
// added to missing instance data would look like a real address.
const void* FieldAddressOrNull(const ScriptFieldCommand& record, const ScriptTransferState& state)
{
    return state.data.data != nullptr ? ScriptFieldAddress(state.data, record.description.offset) : nullptr;
}

// Where an array of the element form is aligned (beyond what its element's own layout does).
enum ArrayAlignment : uint8_t
{
    // DescribeVector compares whole values, not bits: 1 aligns once, after the vector, while 3
    // aligns after the array and again after the vector.
    kArrayAlignNone = 0,
    kArrayAlignAfterVector = 1,
    kArrayAlignAfterArrayAndVector = 3,
};

// How a scalar is described: the node's type name, its width in the stream and the alignment of an
// array of it. The width also decides whether a single field is aligned.
struct ScalarForm
{
    const char* typeName;
    int32_t byteSize;
    ArrayAlignment arrayAlignment;
};

// The primary template is empty, with a null type name and width 0. A value command needs its own
// specialization below before AddScalar is used with it, because the compiler would accept the
// empty form.
template<ScriptValueCommand kValue>
constexpr ScalarForm kScalar = {};
// The one scalar form whose arrays align twice; the other forms narrower than 4 bytes align only
// after the vector.
template<>
constexpr ScalarForm kScalar<kValueCommandByte> = {"UInt8", 1, kArrayAlignAfterArrayAndVector};
template<>
constexpr ScalarForm kScalar<kValueCommandSByte> = {"SInt8", 1, kArrayAlignAfterVector};
template<>
constexpr ScalarForm kScalar<kValueCommandInt16> = {"SInt16", 2, kArrayAlignAfterVector};
template<>
constexpr ScalarForm kScalar<kValueCommandUInt16> = {"UInt16", 2, kArrayAlignAfterVector};
template<>
constexpr ScalarForm kScalar<kValueCommandInt32> = {"int", 4, kArrayAlignNone};
template<>
constexpr ScalarForm kScalar<kValueCommandUInt32> = {"unsigned int", 4, kArrayAlignNone};
template<>
constexpr ScalarForm kScalar<kValueCommandInt64> = {"SInt64", 8, kArrayAlignNone};
template<>
constexpr ScalarForm kScalar<kValueCommandUInt64> = {"UInt64", 8, kArrayAlignNone};
template<>
constexpr ScalarForm kScalar<kValueCommandFloat> = {"float", 4, kArrayAlignNone};
template<>
constexpr ScalarForm kScalar<kValueCommandDouble> = {"double", 8, kArrayAlignNone};

// One node per value form. A single field of 1 or 2 bytes is aligned after its node; an element
// is not (its array aligns as the form says).
template<ScriptValueCommand kValue>
void DescribeScalar(TypeTreeBuilder& builder, const char* name, const void* address, uint32_t metaFlags, bool isElement)
{
    constexpr ScalarForm form = kScalar<kValue>;
    builder.BeginTransfer(name, form.typeName, address, metaFlags);
    builder.SetCurrentByteSize(form.byteSize);
    builder.EndTransfer();
    // An SInt16 field, 2 bytes wide, is aligned here and a 4-byte int is not. Aligning each
    // element as well would describe padding between elements that are stored packed.
    if (form.byteSize < 4 && !isElement)
        builder.Align();
}

// "string": "Array" ("size", "data" of "char"), aligned after the "Array".
void DescribeString(TypeTreeBuilder& builder, const char* name, const void* address, uint32_t metaFlags, bool)
{
    // An empty text is enough, as only the layout its traits walk through matters. Fields and
    // elements get the same nodes, so the last parameter stays unnamed.
    CoreString text;
    builder.BeginTransfer(name, SerializeTraits<CoreString>::GetTypeString(), address, metaFlags);
    SerializeTraits<CoreString>::Transfer(text, builder);
    builder.EndTransfer();
}

// Runs the native type's own traits over a value-initialized temporary, so the child nodes follow
// the same code that transfers real values. Changing those traits changes the described layout
// too.
template<class Native>
void DescribeNative(TypeTreeBuilder& builder, const char* name, const void* address, uint32_t metaFlags, bool)
{
    Native value{};
    builder.BeginTransfer(name, SerializeTraits<Native>::GetTypeString(), address, metaFlags);
    SerializeTraits<Native>::Transfer(value, builder);
    builder.EndTransfer();
}

// The shared signature lets DescribeField and DescribeElements take any of these functions as a
// template argument. It carries no command record, which is why references, whose type name
// depends on the record, have separate commands.
typedef void (*DescribeValueFunction)(TypeTreeBuilder& builder, const char* name, const void* address,
                                      uint32_t metaFlags, bool isElement);

// Adapts a describe function to the command signature. Each instantiation is a distinct plain
// function whose address can go into the table.
template<DescribeValueFunction kDescribe>
void DescribeField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    kDescribe(BuilderOf(state), record.description.name, FieldAddressOrNull(record, state),
              record.description.metaFlags, false);
}

// "PPtr<$Class>": the referenced class's unqualified name, of any length.
std::string ReferenceTypeName(ScriptingClassPtr klass)
{
    const char* className = klass != nullptr ? ScriptingClassGetName(klass) : nullptr;
    // A null class, or one without a name, gives "PPtr<$>", so the node still has a well-formed
    // type name.
    return std::string("PPtr<$") + (className != nullptr ? className : "") + ">";
}

void DescribeReference(TypeTreeBuilder& builder, const ScriptFieldCommand& record, const char* name,
                       const void* address, uint32_t metaFlags)
{
    // Kept in a local so that the pointer handed to the builder stays valid until the node is
    // closed.
    const std::string typeName = ReferenceTypeName(record.description.elementClass);
    // The builder's call needs a variable to refer to; ID 0 means no object, so nothing has to be
    // looked up.
    int32_t instanceID = 0;
    builder.BeginTransfer(name, typeName.c_str(), address, metaFlags);
    builder.TransferReference(instanceID);
    builder.EndTransfer();
}

void DescribeReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    DescribeReference(BuilderOf(state), record, record.description.name, FieldAddressOrNull(record, state),
                      record.description.metaFlags);
}

// "vector" > "Array" > "size" and one "data" element, aligned as the element form says.
template<class DescribeElement>
void DescribeVector(const ScriptFieldCommand& record, TypeTreeBuilder& builder, ArrayAlignment alignment,
                    DescribeElement describeElement)
{
    // The field's meta flags go on this outer node only; the array and its element get none. No
    // address is passed, because the elements live in a managed array outside the instance.
    builder.BeginTransfer(record.description.name, "vector", nullptr, record.description.metaFlags);
    builder.BeginArrayTransfer("Array", "Array", nullptr, kNoTransferMetaFlags);
    describeElement("data");
    builder.EndArrayTransfer();
    // The place of each call matters: this one runs while the vector is still open and so follows
    // the array, the one below follows the closed vector. UInt8 gets both, SInt16 only the second,
    // int neither.
    if (alignment == kArrayAlignAfterArrayAndVector)
        builder.Align();
    builder.EndTransfer();
    if (alignment != kArrayAlignNone)
        builder.Align();
}

template<DescribeValueFunction kDescribe, ArrayAlignment kAlignment>
void DescribeElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = BuilderOf(state);
    // Passing true for isElement keeps narrow scalars from aligning themselves; kAlignment covers
    // the array as a whole.
    DescribeVector(record, builder, kAlignment,
                   [&](const char* name) { kDescribe(builder, name, nullptr, kNoTransferMetaFlags, true); });
}

void DescribeReferenceElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = BuilderOf(state);
    // The record is captured because the element's type name is made from its elementClass.
    DescribeVector(record, builder, kArrayAlignNone,
                   [&](const char* name) { DescribeReference(builder, record, name, nullptr, kNoTransferMetaFlags); });
}

// The array command describes one default element; the field's contents do not matter.
void DescribeArrayField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // A null array with count -1 stands in for the field's value. The element commands in this
    // file never read the holder, so the instance's array is not touched.
    ScriptArrayHolder holder = {nullptr, -1};
    RunArrayElementCommand(record, state, holder);
}

// The range is described even without instance data: the commands only describe.
void DescribeRange(CommandCursor& range, void* transfer, const ScriptDataRef& data)
{
    // With null data the commands still run, and FieldAddressOrNull gives their nodes no address.
    RunScriptFieldCommandRange(range, transfer, data);
}

// A nested class: a node of the class's name holding its range. A null class field gets a new,
// constructed instance (as every kind gives it).
void DescribeNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = BuilderOf(state);
    // The nested reference is the base for the children's addresses, while the node itself carries
    // the address of the field in the outer instance.
    const ScriptDataRef nested = GetNestedFieldRef(record.description, state);
    CommandCursor range = TakeNestedRange(record, state);
    builder.BeginTransfer(record.description.name, ScriptingClassGetName(record.description.typeClass),
                          FieldAddressOrNull(record, state), record.description.metaFlags);
    // Must run between the begin and end calls, or the nested fields would become siblings of the
    // class node instead of its children.
    DescribeRange(range, state.transfer, nested);
    builder.EndTransfer();
}

// An array of nested classes: a node of the element class's name, "Array" > "size" and one
// "data" element of "Generic Corvane" holding the element class's range.
void DescribeNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    TypeTreeBuilder& builder = BuilderOf(state);
    CommandCursor range = TakeNestedRange(record, state);
    // Built by hand instead of through DescribeVector, since the outer type name is the element
    // class's and not "vector". No alignment is added after the array either.
    builder.BeginTransfer(record.description.name, record.elementTypeName, nullptr, record.description.metaFlags);
    builder.BeginArrayTransfer("Array", "Array", nullptr, kNoTransferMetaFlags);
    builder.BeginTransfer("data", "Generic Corvane", nullptr, kNoTransferMetaFlags);
    const bool isStruct = ScriptingClassIsValueType(record.description.elementClass);
    // There is no element to point at, so the data pointer is null and the fields described from
    // it carry no address.
    const ScriptDataRef element = {static_cast<uint8_t>(isStruct ? 0 : 1), nullptr, record.description.elementClass};
    DescribeRange(range, state.transfer, element);
    builder.EndTransfer();
    builder.EndArrayTransfer();
    builder.EndTransfer();
}

// Fills both slots of a scalar from its kScalar entry. The alignment is a template argument, so
// UInt8 and SInt8 arrays get different DescribeElements instances.
template<ScriptValueCommand kValue>
void AddScalar(ScriptFieldCommandSet& commands)
{
    commands.field[kValue] = &DescribeField<&DescribeScalar<kValue>>;
    commands.arrayElements[kValue] = &DescribeElements<&DescribeScalar<kValue>, kScalar<kValue>.arrayAlignment>;
}

// The value command is an ordinary argument here because it only picks the slot; the layout
// depends on Native alone. Arrays add no alignment beyond what the type's traits describe.
template<class Native>
void AddNative(ScriptFieldCommandSet& commands, ScriptValueCommand value)
{
    commands.field[value] = &DescribeField<&DescribeNative<Native>>;
    commands.arrayElements[value] = &DescribeElements<&DescribeNative<Native>, kArrayAlignNone>;
}

ScriptFieldCommandSet MakeTypeTreeCommands()
{
    // Value-initialized, so a slot that is not assigned below does not hold an indeterminate
    // pointer.
    ScriptFieldCommandSet commands = {};
    AddScalar<kValueCommandByte>(commands);
    AddScalar<kValueCommandSByte>(commands);
    AddScalar<kValueCommandInt16>(commands);
    AddScalar<kValueCommandUInt16>(commands);
    AddScalar<kValueCommandInt32>(commands);
    AddScalar<kValueCommandUInt32>(commands);
    AddScalar<kValueCommandInt64>(commands);
    AddScalar<kValueCommandUInt64>(commands);
    AddScalar<kValueCommandFloat>(commands);
    AddScalar<kValueCommandDouble>(commands);
    commands.field[kValueCommandString] = &DescribeField<&DescribeString>;
    // No extra alignment for the array: each string already aligns after its own characters.
    commands.arrayElements[kValueCommandString] = &DescribeElements<&DescribeString, kArrayAlignNone>;
    AddNative<Vector3f>(commands, kValueCommandVector3);
    AddNative<Vector2f>(commands, kValueCommandVector2);
    AddNative<Vector4f>(commands, kValueCommandVector4);
    AddNative<Rectf>(commands, kValueCommandRect);
    AddNative<Quaternionf>(commands, kValueCommandQuaternion);
    AddNative<Matrix4x4f>(commands, kValueCommandMatrix4x4);
    AddNative<AABB>(commands, kValueCommandBounds);
    AddNative<ColorRGBAf>(commands, kValueCommandColor);
    AddNative<ColorRGBA32>(commands, kValueCommandColor32);
    AddNative<BitField>(commands, kValueCommandLayerMask);
    AddNative<AnimationCurve>(commands, kValueCommandAnimationCurve);
    AddNative<Gradient>(commands, kValueCommandGradient);
    AddNative<RectOffset>(commands, kValueCommandRectOffset);
    commands.field[kValueCommandObjectReference] = &DescribeReferenceField;
    commands.arrayElements[kValueCommandObjectReference] = &DescribeReferenceElements;
    // An array field starts here and passes through RunArrayElementCommand to an element command,
    // so the array and element slots have to be filled together.
    commands.array = &DescribeArrayField;
    commands.nestedClass = &DescribeNestedClass;
    commands.nestedArrayElements = &DescribeNestedElements;
    return commands;
}

// Registration passes this object's address, so it needs static storage. It may be filled during
// static initialization, so registering from another file's static initializer could expose a
// table that is not yet built.
const ScriptFieldCommandSet kTypeTreeCommands = MakeTypeTreeCommands();
}

void RegisterTypeTreeFieldCommands()
{
    // The kind must agree with the cast in BuilderOf; under another kind the commands would treat
    // a different transfer object as a builder.
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferTypeTreeBuilder), &kTypeTreeCommands);
}
