#include "ScriptAPI/Android/AndroidJNIHelper.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJavaNames.h"
#include "ScriptAPI/Android/AndroidJavaTypedCalls.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace KestrumEngine
{
using corvane::String;
using System::IntPtr;
using System::Type;

namespace
{
[[noreturn]] void RaiseGeneral(const std::string& message)
{
    auto* exception = static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::Exception>()));
    exception->SetMessage(String::New(message.c_str()));
    corvane::Raise(exception);
}
}

namespace detail
{
void RaiseUnsupportedJavaType(const char* prefix, const corvane::Class& type, const char* suffix)
{
    RaiseGeneral(std::string(prefix) + type.GetName() + suffix);
}
}

namespace
{

std::string TypeName(Type* type)
{
    return type->get_FullName()->ToUtf8();
}

// The value's own text for messages: a string itself, a type its name, anything else its class.
std::string ValueText(corvane::Object* value)
{
    if (auto* text = SoftCast<String>(value))
        return text->ToUtf8();
    if (auto* type = SoftCast<Type>(value))
        return TypeName(type);
    return value->GetClass().GetFullName();
}

bool IsClass(Type* type, const corvane::Class& klass)
{
    return type->GetDescribedClass() == &klass;
}

template<class T>
bool Is(Type* type)
{
    return IsClass(type, corvane::ClassOf<T>());
}

// The primitive types in the order they are tested, with their one-letter descriptors and sizes.
struct Primitive
{
    const corvane::Class& (*klass)();
    const char* descriptor;
    size_t size;
};
const Primitive kPrimitives[] = {
    {&corvane::ClassOf<int32_t>, "I", 4}, {&corvane::ClassOf<bool>, "Z", 1},     {&corvane::ClassOf<uint8_t>, "B", 1},
    {&corvane::ClassOf<int16_t>, "S", 2}, {&corvane::ClassOf<int64_t>, "J", 8},  {&corvane::ClassOf<float>, "F", 4},
    {&corvane::ClassOf<double>, "D", 8},  {&corvane::ClassOf<char16_t>, "C", 2},
};

const Primitive* FindPrimitive(const corvane::Class& klass)
{
    for (const Primitive& primitive : kPrimitives)
    {
        if (&primitive.klass() == &klass)
            return &primitive;
    }
    return nullptr;
}

String* ObjectDescriptor(String* javaClassName)
{
    return String::Concat(String::New("L"), javaClassName, String::New(";"));
}

ObjectArguments* NoArguments()
{
    return ObjectArguments::New(0);
}

// The primitive element's bits in the member of its size; other primitive types leave it zero.
void SetPrimitive(jvalue& slot, corvane::Object* boxed)
{
    if (const Primitive* primitive = FindPrimitive(boxed->GetClass()))
        slot.SetBytes(corvane::Unbox(boxed), primitive->size);
}

// Whether the argument's slot holds a local reference made for the call alone.
bool NeedsRelease(corvane::Object* argument)
{
    return argument != nullptr &&
           (SoftCast<String>(argument) != nullptr ||
            &argument->GetClass() == &corvane::ClassOf<AndroidRunnableCallback>() ||
            SoftCast<AndroidJavaProxy>(argument) != nullptr || SoftCast<corvane::ArrayBase>(argument) != nullptr);
}

IntPtr StringsToJavaArray(corvane::Array<String*>* strings)
{
    const int32_t count = strings->get_Length();
    IntPtr stringClass = AndroidJNIGuarded::FindClass(String::New(JavaNames::kStringClass));
    return ThenAlways(
        [&] {
            IntPtr result = AndroidJNI::NewObjectArray(count, stringClass, nullptr);
            for (int32_t i = 0; i < count; ++i)
            {
                IntPtr element = AndroidJNIGuarded::NewStringUTF((*strings)[i]);
                AndroidJNI::SetObjectArrayElement(result, i, element);
                AndroidJNIGuarded::DeleteLocalRef(element);
            }
            return result;
        },
        [&] { AndroidJNIGuarded::DeleteLocalRef(stringClass); });
}

// Elements of more than one class give an array of the root object class; only nulls, a zero
// element class.
IntPtr HandlesToJavaArray(corvane::Array<AndroidJavaHandle*>* handles)
{
    const size_t count = handles->GetLength();
    auto* references = corvane::Array<IntPtr>::New(static_cast<int64_t>(count));
    IntPtr fallbackClass = AndroidJNIGuarded::FindClass(String::New(JavaNames::kObjectClass));
    return ThenAlways(
        [&] {
            IntPtr elementClass = nullptr;
            for (size_t i = 0; i < count; ++i)
            {
                AndroidJavaHandle* handle = (*handles)[i];
                if (handle == nullptr)
                    continue;
                (*references)[i] = handle->objectRef;
                if (elementClass != handle->classRef)
                    elementClass = elementClass == nullptr ? handle->classRef : fallbackClass;
            }
            return AndroidJNIGuarded::ToObjectArray(references, elementClass);
        },
        [&] { AndroidJNIGuarded::DeleteLocalRef(fallbackClass); });
}
}

IntPtr AndroidJNIHelper::CreateJavaProxy(AndroidJavaProxy* proxy)
{
    return KS_INTERNAL_CALL("KestrumEngine.AndroidJNIHelper::CreateJavaProxy(KestrumEngine.AndroidJavaProxy)",
                            IntPtr(AndroidJavaProxy*))(proxy);
}

IntPtr AndroidJNIHelperInternal::MakeRunnableProxy(AndroidRunnableCallback* runnable)
{
    return AndroidJNIHelper::CreateJavaProxy(AndroidRunnableProxy::New(runnable));
}

JavaArguments* AndroidJNIHelperInternal::BuildArgumentArray(ObjectArguments* args)
{
    if (args == nullptr)
        corvane::Raise(nullptr);
    JavaArguments* jargs = JavaArguments::New(static_cast<int64_t>(args->GetLength()));
    for (size_t i = 0; i < args->GetLength(); ++i)
    {
        corvane::Object* argument = (*args)[i];
        jvalue& slot = (*jargs)[i];
        if (argument == nullptr)
            continue;
        if (argument->GetClass().IsPrimitive())
            SetPrimitive(slot, argument);
        else if (auto* text = SoftCast<String>(argument))
            slot.Set(AndroidJNIGuarded::NewStringUTF(text));
        else if (auto* klass = SoftCast<AndroidJavaClassHandle>(argument))
            slot.Set(klass->classRef);
        else if (auto* handle = SoftCast<AndroidJavaHandle>(argument))
            slot.Set(handle->objectRef);
        else if (SoftCast<corvane::ArrayBase>(argument) != nullptr)
            slot.Set(ToJavaArray(argument));
        else if (auto* proxy = SoftCast<AndroidJavaProxy>(argument))
            slot.Set(AndroidJNIHelper::CreateJavaProxy(proxy));
        else if (&argument->GetClass() == &corvane::ClassOf<AndroidRunnableCallback>())
            slot.Set(MakeRunnableProxy(static_cast<AndroidRunnableCallback*>(argument)));
        else
            RaiseGeneral("JNI: no conversion for an argument of type '" +
                         std::string(argument->GetClass().GetFullName()) + "'.");
    }
    return jargs;
}

void AndroidJNIHelperInternal::ReleaseArgumentArray(ObjectArguments* args, JavaArguments* jargs)
{
    if (args == nullptr)
        corvane::Raise(nullptr);
    for (size_t i = 0; i < args->GetLength(); ++i)
    {
        if (!NeedsRelease((*args)[i]))
            continue;
        if (jargs == nullptr)
            corvane::Raise(nullptr);
        // Checked: more arguments than slots raises the index exception.
        AndroidJNIGuarded::DeleteLocalRef((*jargs)[i].Get<IntPtr>());
    }
}

IntPtr AndroidJNIHelperInternal::ToJavaArray(corvane::Object* array)
{
    const corvane::Class& element = static_cast<corvane::ArrayBase*>(array)->GetElementClass();
#define KS_PRIMITIVE_TO_JAVA(Name, Element)                                                                            \
    if (&element == &corvane::ClassOf<Element>())                                                                      \
        return AndroidJNIGuarded::To##Name##Array(static_cast<corvane::Array<Element>*>(array));
    KS_PRIMITIVE_TO_JAVA(Int, int32_t)
    KS_PRIMITIVE_TO_JAVA(Boolean, bool)
    KS_PRIMITIVE_TO_JAVA(Byte, uint8_t)
    KS_PRIMITIVE_TO_JAVA(Short, int16_t)
    KS_PRIMITIVE_TO_JAVA(Long, int64_t)
    KS_PRIMITIVE_TO_JAVA(Float, float)
    KS_PRIMITIVE_TO_JAVA(Double, double)
    KS_PRIMITIVE_TO_JAVA(Char, char16_t)
#undef KS_PRIMITIVE_TO_JAVA
    if (element.IsPrimitive())
        return nullptr;
    if (&element == &corvane::ClassOf<String>())
        return StringsToJavaArray(static_cast<corvane::Array<String*>*>(array));
    if (&element == &corvane::ClassOf<AndroidJavaHandle>())
        return HandlesToJavaArray(static_cast<corvane::Array<AndroidJavaHandle*>*>(array));
    RaiseGeneral("JNI: no conversion for an array of element type '" + std::string(element.GetFullName()) + "'.");
}

IntPtr AndroidJNIHelperInternal::FindMethodID(IntPtr klass, String* name, String* signature, bool isStatic)
{
    IntPtr member = nullptr;
    IntPtr methodID = nullptr;
    try
    {
        member = AndroidMemberLookup::ReflectMethod(klass, name, signature, isStatic);
        methodID = AndroidJNIGuarded::FromReflectedMethod(member);
    }
    catch (const corvane::ScriptThrow&)
    {
        methodID = FindMethodIDDirect(klass, name, signature, isStatic);
        if (methodID == nullptr)
        {
            AndroidJNIGuarded::DeleteLocalRef(member);
            throw;
        }
    }
    AndroidJNIGuarded::DeleteLocalRef(member);
    return methodID;
}

IntPtr AndroidJNIHelperInternal::FindMethodID(IntPtr klass, String* name, ObjectArguments* args, bool isStatic)
{
    return FindMethodID(klass, name, MethodSignature(args), isStatic);
}

IntPtr AndroidJNIHelperInternal::FindMethodIDDirect(IntPtr klass, String* name, String* signature, bool isStatic)
{
    try
    {
        return isStatic ? AndroidJNIGuarded::GetStaticMethodID(klass, name, signature)
                        : AndroidJNIGuarded::GetMethodID(klass, name, signature);
    }
    catch (const corvane::ScriptThrow&)
    {
        return nullptr;
    }
}

String* AndroidJNIHelperInternal::TypeSignature(corvane::Object* value)
{
    if (value == nullptr)
        return String::New(JavaNames::kObjectDescriptor);
    Type* asType = SoftCast<Type>(value);
    Type* type = asType != nullptr ? asType : TypeOfClass(value->GetClass());
    if (AndroidMemberLookup::IsPrimitive(type))
    {
        const Primitive* primitive = FindPrimitive(*type->GetDescribedClass());
        return String::New(primitive != nullptr ? primitive->descriptor : "");
    }
    if (Is<String>(type))
        return String::New(JavaNames::kStringDescriptor);
    if (auto* proxy = SoftCast<AndroidJavaProxy>(value))
    {
        AndroidJavaHandle* javaInterface = AndroidJavaHandle::New(proxy->javaInterface->classRef);
        return ObjectDescriptor(javaInterface->Call<String*>(String::New(JavaNames::kClassNameMethod), NoArguments()));
    }
    if (Is<AndroidRunnableCallback>(type))
        return String::New(JavaNames::kRunnableDescriptor);
    if (Is<AndroidJavaClassHandle>(type))
        return String::New(JavaNames::kClassDescriptor);
    if (Is<AndroidJavaHandle>(type))
    {
        if (asType != nullptr)
            return String::New(JavaNames::kObjectDescriptor);
        AndroidJavaHandle* javaClass = nullptr;
        return ThenAlways(
            [&] {
                javaClass = static_cast<AndroidJavaHandle*>(value)->Call<AndroidJavaHandle*>(
                    String::New(JavaNames::kClassQueryMethod), NoArguments());
                return ObjectDescriptor(
                    javaClass->Call<String*>(String::New(JavaNames::kClassNameMethod), NoArguments()));
            },
            [&] {
                if (javaClass != nullptr)
                    javaClass->Dispose();
            });
    }
    if (TypeOf<corvane::ArrayBase>()->IsAssignableFrom(type))
    {
        if (type->GetDescribedClass()->GetRank() != 1)
            RaiseGeneral("JNI: multi-dimensional arrays are not allowed as Java arguments.");
        return String::Concat(String::New("["), TypeSignature(type->GetElementType()));
    }
    RaiseGeneral("JNI: no signature for type '" + TypeName(type) + "' of value '" + ValueText(value) +
                 "' (the value was " + (asType != nullptr ? "the type itself" : "an instance") + ").");
}

String* AndroidJNIHelperInternal::MethodSignature(ObjectArguments* args)
{
    return MethodSignature(args, nullptr);
}

String* AndroidJNIHelperInternal::MethodSignature(ObjectArguments* args, Type* resultType)
{
    if (args == nullptr)
        corvane::Raise(nullptr);
    std::u16string text = u"(";
    auto append = [&](String* part) { text.append(part->GetChars(), static_cast<size_t>(part->GetLength())); };
    for (corvane::Object* argument : *args)
        append(TypeSignature(argument));
    text += u")";
    if (resultType == nullptr)
        text += u"V";
    else
        append(TypeSignature(resultType));
    return String::NewUtf16(text.data(), text.size());
}

using MethodIDBySignature = IntPtr (*)(IntPtr, String*, String*, bool);
using MethodIDByArguments = IntPtr (*)(IntPtr, String*, ObjectArguments*, bool);
using VoidSignature = String* (*)(ObjectArguments*);

CORVANE_DEFINE_CLASS(AndroidJNIHelperInternal, KestrumEngineAssembly, "KestrumEngine", "_AndroidJNIHelper",
                     corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(MakeRunnableProxy),
                     CORVANE_METHOD(BuildArgumentArray), CORVANE_METHOD(ReleaseArgumentArray),
                     CORVANE_METHOD(ToJavaArray),
                     CORVANE_METHOD_NAMED("FindMethodID", static_cast<MethodIDBySignature>(&Self::FindMethodID)),
                     CORVANE_METHOD_NAMED("FindMethodID", static_cast<MethodIDByArguments>(&Self::FindMethodID)),
                     CORVANE_METHOD(FindMethodIDDirect), CORVANE_METHOD(TypeSignature),
                     CORVANE_METHOD_NAMED("MethodSignature", static_cast<VoidSignature>(&Self::MethodSignature)))
CORVANE_DEFINE_CLASS(AndroidJNIHelper, KestrumEngineAssembly, "KestrumEngine", "AndroidJNIHelper",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(CreateJavaProxy), CORVANE_METHOD(MakeRunnableProxy),
                     CORVANE_METHOD(BuildArgumentArray), CORVANE_METHOD(ReleaseArgumentArray),
                     CORVANE_METHOD_NAMED("FindMethodID", static_cast<MethodIDBySignature>(&Self::FindMethodID)),
                     CORVANE_METHOD_NAMED("FindMethodID", static_cast<MethodIDByArguments>(&Self::FindMethodID)))
}
