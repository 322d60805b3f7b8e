/*
 * Forwards the engine's script calls to the Corvane runtime, so that engine code can hold script
 * pointers without calling the runtime itself. Lookups lead from an image to a class and on to its
 * methods, fields and types, whose pointers are then passed back into the other functions. The
 * functions that do more than forward convert between the two sides: UTF-16 to UTF-8, runtime
 * exceptions to null or a log entry, and indexes to element addresses.
 */
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Liveness.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"

#include <cstdlib>
#include <cstring>

ScriptingDomainPtr ScriptingGetDomain()
{
    return corvane::GetDomain();
}

ScriptingImagePtr ScriptingGetCoreLibraryImage()
{
    return &corvane::CoreLibrary().GetImage();
}

ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass)
{
    return klass->GetImage();
}

ScriptingImagePtr ScriptingOpenAssemblyImage(const char* fileName)
{
    corvane::Assembly* assembly = corvane::OpenAssembly(fileName);
    return assembly != nullptr ? &assembly->GetImage() : nullptr;
}

ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* namespaceName, const char* name)
{
    // Accepting a null image lets the result of ScriptingOpenAssemblyImage be passed straight in:
    // an unknown assembly then simply gives no class.
    return image != nullptr ? image->FindClass(namespaceName, name) : nullptr;
}

ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass)
{
    return &klass->GetType();
}

ScriptingObjectPtr ScriptingClassGetTypeObject(ScriptingClassPtr klass)
{
    return corvane::GetTypeObject(*klass);
}

ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject)
{
    return corvane::ClassFromTypeObject(typeObject);
}

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return klass->GetNamespace();
}

const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    // A class without an image gives empty text, never null, so callers can compare the result
    // directly.
    return klass->GetImage() != nullptr ? klass->GetImage()->GetName() : "";
}

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return klass->GetParent();
}

ScriptingClassPtr ScriptingClassGetDeclaringClass(ScriptingClassPtr klass)
{
    return klass->GetDeclaringClass();
}

uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass)
{
    return klass->GetFlags();
}

int32_t ScriptingClassInstanceSize(ScriptingClassPtr klass)
{
    return static_cast<int32_t>(klass->GetInstanceSize());
}

bool ScriptingClassIsValueType(ScriptingClassPtr klass)
{
    return klass->IsValueType();
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return klass->IsEnum();
}

ScriptingTypePtr ScriptingClassGetEnumBaseType(ScriptingClassPtr klass)
{
    // The runtime keeps an enum's underlying type as its element class: an enum over byte gives
    // the type of byte.
    return klass->IsEnum() ? &klass->GetElementClass()->GetType() : nullptr;
}

bool ScriptingClassIsInterfaceOrGenericParameter(ScriptingClassPtr klass)
{
    return klass->IsInterface();
}

bool ScriptingClassIsAbstract(ScriptingClassPtr klass)
{
    return klass->IsAbstract();
}

bool ScriptingClassIsGeneric(ScriptingClassPtr klass)
{
    return klass->IsGenericDefinition();
}

bool ScriptingClassIsInflated(ScriptingClassPtr klass)
{
    return klass->IsGenericInstance();
}

bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr parent)
{
    return klass->IsSubclassOf(*parent, false);
}

// The attribute class is dereferenced, so it must not be null; ScriptingMethodHasAttribute is the
// one that accepts null.
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute)
{
    return klass->HasAttribute(*attribute);
}

int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass)
{
    return static_cast<int32_t>(klass->GetArrayElementSize());
}

int32_t ScriptingArrayClassElementSize(ScriptingClassPtr arrayClass)
{
    // Takes the array class and steps down to its element class first: int[] gives 4.
    // ScriptingClassArrayElementSize expects the element class itself.
    return static_cast<int32_t>(arrayClass->GetElementClass()->GetArrayElementSize());
}

ScriptingClassPtr ScriptingGetArrayClass(ScriptingClassPtr elementClass, int rank)
{
    return &corvane::ArrayClassOf(*elementClass, rank);
}

ScriptingFieldPtr ScriptingClassGetFieldFromName(ScriptingClassPtr klass, const char* name)
{
    return klass->FindField(name);
}

void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods)
{
    // Inherited methods are not included; a caller that wants them repeats this along
    // ScriptingClassGetParent. The vector is not cleared, so the results of several classes can be
    // gathered in one.
    for (const corvane::Method& method : klass->GetMethods())
        methods.push_back(ScriptingMethodHandleFromMethod(&method));
}

void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    // The stored pointers refer to the class's own field records, not to copies.
    for (const corvane::Field& field : klass->GetFields())
        fields.push_back(&field);
}

bool ScriptingClassIsGenericList(ScriptingClassPtr klass)
{
    // The name alone would also match a "List`1" declared in another assembly, hence the image
    // test. The namespace is not compared.
    return strcmp(klass->GetName(), "List`1") == 0 && klass->GetImage() == ScriptingGetCoreLibraryImage();
}

ScriptingFieldPtr ScriptingListGetItemsField(ScriptingClassPtr klass)
{
    // The field is found by position, not by name, so this depends on the declaration order in the
    // core library's list class. The size test keeps the index in range.
    if (!ScriptingClassIsGenericList(klass) || klass->GetFields().size() < 2)
        return nullptr;
    return &klass->GetFields()[1];
}

ScriptingFieldPtr ScriptingListGetSizeField(ScriptingClassPtr klass)
{
    if (!ScriptingClassIsGenericList(klass) || klass->GetFields().size() < 3)
        return nullptr;
    return &klass->GetFields()[2];
}

ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type)
{
    return &type->GetClass();
}

int ScriptingTypeGetTypeEnum(ScriptingTypePtr type)
{
    return static_cast<int>(type->GetKind());
}

ScriptingClassPtr ScriptingTypeGetDataClass(ScriptingTypePtr type)
{
    const corvane::Class& klass = type->GetClass();
    // Only one array level is removed: int[] gives int, while int[][] gives int[].
    return klass.IsArray() ? klass.GetElementClass() : &klass;
}

ScriptingObjectPtr ScriptingTypeObjectIdentity(ScriptingObjectPtr typeObject)
{
    return typeObject;
}

char* ScriptingTypeGetName(ScriptingTypePtr type)
{
    // The runtime's text is a temporary that ends with this statement, so it is duplicated. The
    // copy comes from strdup and must go back through free(), not KS_FREE.
    return strdup(corvane::GetTypeName(*type).c_str());
}

ScriptingMethodPtr ScriptingMethodHandleFromMethod(const corvane::Method* method)
{
    return ScriptingMethodPtr(method, 0);
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method)
{
    return method.method->name;
}

ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method)
{
    return method.method->declaringClass;
}

ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method)
{
    return &method.method->returnType.Resolve();
}

int ScriptingMethodGetParameterCount(ScriptingMethodPtr method)
{
    return method.method->GetParameterCount();
}

ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index)
{
    // Callers must keep the index below ScriptingMethodGetParameterCount; a method without
    // parameters has no valid index.
    KS_ASSERT(index >= 0 && index < method.method->GetParameterCount());
    return &method.method->parameters[static_cast<size_t>(index)].Resolve();
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method)
{
    return !method.method->IsStatic();
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    // An attribute class the runtime does not have (not registered in this run) marks nothing.
    return attribute != nullptr && method.method->HasAttribute(*attribute);
}

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    // Only the method is replaced; the flag of the handle passed in is carried over. The object's
    // class decides the result, so the object must not be null.
    return ScriptingMethodPtr(&corvane::GetVirtualMethod(object, *method.method), method.flag);
}

const char* ScriptingFieldGetName(ScriptingFieldPtr field)
{
    return field->name;
}

uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field)
{
    return field->flags;
}

ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field)
{
    return field->declaringClass;
}

int32_t ScriptingFieldGetOffset(ScriptingFieldPtr field)
{
    return static_cast<int32_t>(field->offset);
}

ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field)
{
    return &field->GetType();
}

// Unlike ScriptingMethodHasAttribute, this needs an attribute class that is not null.
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    return field->HasAttribute(*attribute);
}

bool ScriptingFieldIsPublic(uint32_t flags)
{
    // The low bits hold one access value, not separate flags, so they are compared as a whole. A
    // public static field has 0x16, and 0x16 & 0xF is 6, which is public; a private one has 1.
    return (flags & 0xF) == corvane::kFieldPublic;
}

std::string UnsupportedEnumTypeMessage(ScriptingFieldPtr field)
{
    char* typeName = ScriptingTypeGetName(ScriptingFieldGetType(field));
    std::string message = std::string("Unsupported enum type '") + typeName + "' used for field '" + field->name +
                          "' in class '" + field->declaringClass->GetName() + "'";
    // The message already holds its own copy of the name.
    free(typeName);
    return message;
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object)
{
    return &object->GetClass();
}

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    // Callers are native code that checks for null, so a script exception raised by the allocation
    // must not pass through them. Other C++ exceptions are not caught.
    try
    {
        return corvane::NewObject(*klass);
    }
    catch (const corvane::ScriptThrow&)
    {
        return nullptr;
    }
}

void ScriptingObjectRunConstructor(ScriptingObjectPtr object)
{
    // Passing no place for the exception makes the runtime drop it, so the caller cannot tell that
    // the constructor failed.
    corvane::RunConstructor(object, nullptr);
}

void ScriptingObjectRunConstructorWithException(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    corvane::RunConstructor(object, exception);
}

void ScriptingObjectInvokeDefaultConstructor(ScriptingObjectPtr object)
{
    ScriptingExceptionPtr exception = nullptr;
    corvane::RunConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

ScriptingObjectPtr ScriptingBox(ScriptingClassPtr valueClass, const void* value)
{
    // The pointer carries no size: it must lead to a complete value of valueClass.
    return corvane::Box(*valueClass, value);
}

void* ScriptingUnbox(ScriptingObjectPtr boxed)
{
    return corvane::Unbox(boxed);
}

ScriptingStringPtr ScriptingStringNew(const char* utf8)
{
    // The text ends at its first zero character; text that may contain zeros needs
    // ScriptingStringNewLength.
    return corvane::String::New(utf8);
}

ScriptingStringPtr ScriptingStringNewLength(const char* utf8, size_t length)
{
    return corvane::String::New(utf8, length);
}

std::string ScriptingStringToStdString(ScriptingStringPtr text)
{
    // Empty text returns here too, so the buffer below never has a size of zero.
    if (text == nullptr || text->GetLength() == 0)
        return std::string();
    // Lengths are in UTF-16 units. The two units of "é€" reserve 8 bytes and fill 5: two for the
    // first character and three for the second.
    const size_t units = static_cast<size_t>(text->GetLength());
    // Four bytes per unit hold any conversion.
    auto* buffer = static_cast<char*>(KS_MALLOC(units * 4, MemoryLabel::TempAlloc));
    size_t byteCount = 0;
    const bool converted = ConvertUTF16toUTF8Text(reinterpret_cast<const uint16_t*>(text->GetChars()), units, buffer,
                                                  units * 4, byteCount);
    KS_ASSERT(converted);
    // Built from the byte count, so embedded zero characters survive. A failed conversion gives
    // empty text where the assert is compiled out.
    std::string result(buffer, converted ? byteCount : 0);
    KS_FREE(buffer, MemoryLabel::TempAlloc);
    return result;
}

int ScriptStringArg::Length() const
{
    // Counts UTF-16 units, not bytes: "a€" gives 2, while ToUTF8 returns 4 bytes. Don't use this
    // to size a UTF-8 buffer.
    return m_String != nullptr ? m_String->GetLength() : 0;
}

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int64_t length)
{
    return corvane::NewArray(*elementClass, length);
}

size_t ScriptingArrayLength(ScriptingArrayPtr array)
{
    return array != nullptr ? array->GetLength() : 0;
}

size_t ScriptingArrayLengthRaw(ScriptingArrayPtr array)
{
    // Reads the array directly, so null is not allowed here; ScriptingArrayLength returns 0 for
    // it.
    return array->GetLength();
}

void* ScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, size_t elementSize)
{
    KS_ASSERT(array != nullptr && index < array->GetLength());
    // The caller's elementSize sets the stride and is not compared with the array's: index 3 with
    // size 4 lies 12 bytes past the first element.
    return static_cast<char*>(array->GetElements()) + index * elementSize;
}

void* ScriptingArrayElementAddress8(ScriptingArrayPtr array, size_t index)
{
    return ScriptingArrayElementAddress(array, index, 8);
}

void* ScriptingArrayElementAddressChecked(ScriptingArrayPtr array, size_t index, size_t elementSize,
                                          const char* message)
{
    // The null test must come first, as the others read the array. A negative script index
    // converted to size_t becomes huge and fails the range test. The element size must match as
    // well: asking for 8-byte elements of an int array raises even at index 0.
    if (array == nullptr || index >= array->GetLength() || elementSize != array->GetElementSize())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message);
    return static_cast<char*>(array->GetElements()) + index * elementSize;
}

ScriptingObjectPtr ScriptingArrayGetObject(ScriptingArrayPtr array, size_t index)
{
    // Reads the element as an object pointer, so this is only for arrays of references, not of
    // values.
    return *static_cast<ScriptingObjectPtr*>(ScriptingArrayElementAddress8(array, index));
}

// Stores the pointer without comparing the object's class with the array's element class; the
// caller must pass a fitting object or null.
void ScriptingArraySetReference(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr object)
{
    *static_cast<ScriptingObjectPtr*>(ScriptingArrayElementAddress8(array, index)) = object;
}

void ScriptingGCCollect()
{
    corvane::Collect();
}

int ScriptingGCMaxGeneration()
{
    // Generations count from 0, so this tells callers that there is just one.
    return 0;
}

// The state returned here is passed to the walks from roots or statics and finally to
// ScriptingLivenessEnd. The callback receives objects in batches, as an array and a count, along
// with userData.
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, ScriptingLivenessCallback callback,
                                               void* userData)
{
    return corvane::LivenessBegin(filter, callback, userData);
}

void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state)
{
    corvane::LivenessFromRoot(root, state);
}

void ScriptingLivenessFromStatics(ScriptingLivenessState* state)
{
    corvane::LivenessFromStatics(state);
}

void ScriptingLivenessEnd(ScriptingLivenessState* state)
{
    corvane::LivenessEnd(state);
}

void RegisterInternalCall(const char* name, const void* function)
{
    // The function arrives as a bare address, so nothing here can compare its signature with the
    // script declaration; the two must be kept in step by hand.
    corvane::ScriptRuntimeAddInternalCall(name, function);
}
