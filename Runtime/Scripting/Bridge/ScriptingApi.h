#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <string>
#include <vector>

// The scripting layer: every engine call on script classes, methods, fields, objects, strings,
// arrays, the collector and threads goes through these functions, never to the runtime itself.
// Null arguments pass to the runtime unchanged unless a function says otherwise. The wrapper
// fields and handles of engine objects are in ScriptingUtility.h.

// Domain and images.
ScriptingDomainPtr ScriptingGetDomain();
ScriptingImagePtr ScriptingGetCoreLibraryImage();
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass);
// The image of a compiled-in assembly by file name (".dll" or ".exe" tried when left out); null
// for a name no assembly has.
ScriptingImagePtr ScriptingOpenAssemblyImage(const char* fileName);

// Classes.
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* namespaceName, const char* name);
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass);
// The reflection type object of the class (one per class, kept for the process).
ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass);
// Null for null.
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetDeclaringClass(ScriptingClassPtr klass);
uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass);
int32_t ScriptingClassInstanceSize(ScriptingClassPtr klass);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetEnumBaseType(ScriptingClassPtr klass);
bool ScriptingClassIsInterfaceOrGenericParameter(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
bool ScriptingClassIsInflated(ScriptingClassPtr klass);
// True when the class is the parent or derives from it; implemented interfaces do not count
// (ScriptingClassIsSubclassOf counts them).
bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr parent);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute);
// Bytes of one element of an array of this class.
int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass);
// Bytes of one element of arrays of this array class.
int32_t ScriptingArrayClassElementSize(ScriptingClassPtr arrayClass);
ScriptingClassPtr ScriptingGetArrayClass(ScriptingClassPtr elementClass, int rank);
ScriptingFieldPtr ScriptingClassGetFieldFromName(ScriptingClassPtr klass, const char* name);
// Append the class's own methods or fields, in declaration order.
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods);
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields);
// "List`1" of the core library.
bool ScriptingClassIsGenericList(ScriptingClassPtr klass);
// The element array field of a generic list class (its second declared field); null otherwise.
ScriptingFieldPtr ScriptingListGetItemsField(ScriptingClassPtr klass);
// The 32-bit size field of a generic list class (the field after the element array); null otherwise.
ScriptingFieldPtr ScriptingListGetSizeField(ScriptingClassPtr klass);

// Types.
ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type);
// The element type code of the common type system.
int ScriptingTypeGetTypeEnum(ScriptingTypePtr type);
// Arrays: the element class; other types: their class.
ScriptingClassPtr ScriptingTypeGetDataClass(ScriptingTypePtr type);
ScriptingObjectPtr ScriptingTypeObjectIdentity(ScriptingObjectPtr typeObject);
// The type's full name ("System.Int32", "KestrumEngine.Vector3[]", by-reference types end in '&'),
// in a new heap text that the caller frees with free().
char* ScriptingTypeGetName(ScriptingTypePtr type);

// Methods.
ScriptingMethodPtr ScriptingMethodHandleFromMethod(const corvane::Method* method);
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method);
int ScriptingMethodGetParameterCount(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute);
// The object's implementation of a virtual or interface method; other methods as they are.
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);

// Fields.
const char* ScriptingFieldGetName(ScriptingFieldPtr field);
uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field);
ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field);
// Byte offset in the object, the 16-byte header counted.
int32_t ScriptingFieldGetOffset(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute);
// True when the low 4 bits of the field attribute flags equal 6 (public).
bool ScriptingFieldIsPublic(uint32_t flags);
// "Unsupported enum type '%s' used for field '%s' in class '%s'"; the caller logs it.
std::string UnsupportedEnumTypeMessage(ScriptingFieldPtr field);

// Objects.
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
// A new object without its script constructor; null when the runtime raises or the class
// cannot be instantiated.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
// The parameterless script constructor; the exception is dropped, handed out, or logged.
void ScriptingObjectRunConstructor(ScriptingObjectPtr object);
void ScriptingObjectRunConstructorWithException(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ScriptingObjectInvokeDefaultConstructor(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingBox(ScriptingClassPtr valueClass, const void* value);
void* ScriptingUnbox(ScriptingObjectPtr boxed);

// Strings.
ScriptingStringPtr ScriptingStringNew(const char* utf8);
ScriptingStringPtr ScriptingStringNewLength(const char* utf8, size_t length);
// The whole text, embedded zero characters included.
inline ScriptingStringPtr ScriptingStringNew(const std::string& utf8)
{
    return ScriptingStringNewLength(utf8.data(), utf8.size());
}
// Null gives empty text; unpaired surrogates become their own three-byte sequences.
std::string ScriptingStringToStdString(ScriptingStringPtr text);

// A native's view of a script string argument (null allowed).
class ScriptStringArg
{
public:
    explicit ScriptStringArg(ScriptingStringPtr text) : m_String(text) {}
    bool IsNull() const { return m_String == nullptr; }
    // 0 for null.
    int Length() const;
    std::string ToUTF8() const { return ScriptingStringToStdString(m_String); }
    ScriptingStringPtr GetString() const { return m_String; }

private:
    ScriptingStringPtr m_String;
};

// Arrays.
ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int64_t length);
// 0 for null.
size_t ScriptingArrayLength(ScriptingArrayPtr array);
size_t ScriptingArrayLengthRaw(ScriptingArrayPtr array);
// Element address for hot paths whose index is known to be below the length: checked only in
// debug builds. Natives that take an index or a count from script code use the checked form.
void* ScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, size_t elementSize);
void* ScriptingArrayElementAddress8(ScriptingArrayPtr array, size_t index);
// The element address after checking the array: a null array or an index at or past its length
// raises System.ArgumentException with the message into the calling script code.
void* ScriptingArrayElementAddressChecked(ScriptingArrayPtr array, size_t index, size_t elementSize,
                                          const char* message);
ScriptingObjectPtr ScriptingArrayGetObject(ScriptingArrayPtr array, size_t index);
void ScriptingArraySetReference(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr object);

// Collector.
void ScriptingGCCollect();
int ScriptingGCMaxGeneration();
typedef void (*ScriptingLivenessCallback)(ScriptingObjectPtr* objects, int count, void* userData);
namespace corvane
{
struct LivenessState;
}
typedef corvane::LivenessState ScriptingLivenessState;
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, ScriptingLivenessCallback callback,
                                               void* userData);
void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state);
void ScriptingLivenessFromStatics(ScriptingLivenessState* state);
void ScriptingLivenessEnd(ScriptingLivenessState* state);

// Internal calls: registering a name again replaces its function.
void RegisterInternalCall(const char* name, const void* function);
