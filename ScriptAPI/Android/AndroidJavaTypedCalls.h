#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJNIHelper.h"
#include "ScriptAPI/Android/AndroidJavaHandle.h"
#include "ScriptAPI/Android/ThenAlways.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>
#include <type_traits>

// Calls of a Java method with a result, one instance per result type: the method is found by its
// name, the arguments and the result type, the arguments are converted for the one call and
// released after it, whatever happens. Results: the eight primitive kinds, strings, object and
// class wrappers, and arrays of those.

namespace KestrumEngine
{
namespace detail
{
template<class T>
struct JavaArrayElement
{
    using Type = void;
};
template<class E>
struct JavaArrayElement<corvane::Array<E>*>
{
    using Type = E;
};
template<class T>
constexpr bool kIsJavaArrayResult = !std::is_void_v<typename JavaArrayElement<T>::Type>;

// The eight primitive kinds, in the order every switch of the bridge tests them.
template<class T>
constexpr bool kIsJavaPrimitive =
    std::is_same_v<T, int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, char16_t>;

// The general exception "JNI: <prefix><type name><suffix>".
[[noreturn]] void RaiseUnsupportedJavaType(const char* prefix, const corvane::Class& type, const char* suffix);
constexpr char kUnsupportedResultPrefix[] = "JNI: the result type '";
constexpr char kUnsupportedResultSuffix[] = "' cannot come from a Java call.";
constexpr char kUnsupportedElementPrefix[] = "JNI: the array element type '";
constexpr char kUnsupportedElementSuffix[] = "' cannot come from a Java array.";

template<class T>
const corvane::Class& ClassOfResult()
{
    return corvane::ClassOf<std::remove_pointer_t<T>>();
}
}

// The conversion of a Java array into a script array of type T (an array type).
template<class T>
T AndroidJNIHelperInternal::ArrayFromJava(System::IntPtr array)
{
    using Element = typename detail::JavaArrayElement<T>::Type;
    static_assert(detail::kIsJavaArrayResult<T>, "ArrayFromJava converts to array types");
    if constexpr (std::is_same_v<Element, int32_t>)
        return AndroidJNIGuarded::FromIntArray(array);
    else if constexpr (std::is_same_v<Element, bool>)
        return AndroidJNIGuarded::FromBooleanArray(array);
    else if constexpr (std::is_same_v<Element, uint8_t>)
        return AndroidJNIGuarded::FromByteArray(array);
    else if constexpr (std::is_same_v<Element, int16_t>)
        return AndroidJNIGuarded::FromShortArray(array);
    else if constexpr (std::is_same_v<Element, int64_t>)
        return AndroidJNIGuarded::FromLongArray(array);
    else if constexpr (std::is_same_v<Element, float>)
        return AndroidJNIGuarded::FromFloatArray(array);
    else if constexpr (std::is_same_v<Element, double>)
        return AndroidJNIGuarded::FromDoubleArray(array);
    else if constexpr (std::is_same_v<Element, char16_t>)
        return AndroidJNIGuarded::FromCharArray(array);
    else if constexpr (std::is_arithmetic_v<Element>)
        return nullptr; // a primitive outside the eight kinds
    else if constexpr (std::is_same_v<Element, corvane::String*>)
    {
        const int32_t length = AndroidJNIGuarded::GetArrayLength(array);
        auto* texts = corvane::Array<corvane::String*>::New(length);
        for (int32_t i = 0; i < length; ++i)
        {
            System::IntPtr element = AndroidJNIGuarded::GetObjectArrayElement(array, i);
            (*texts)[static_cast<size_t>(i)] = ThenAlways([&] { return AndroidJNIGuarded::GetStringUTFChars(element); },
                                                          [&] { AndroidJNIGuarded::DeleteLocalRef(element); });
        }
        return texts;
    }
    else if constexpr (std::is_same_v<Element, AndroidJavaHandle*>)
    {
        const int32_t length = AndroidJNIGuarded::GetArrayLength(array);
        auto* handles = corvane::Array<AndroidJavaHandle*>::New(length);
        for (int32_t i = 0; i < length; ++i)
            (*handles)[static_cast<size_t>(i)] =
                AndroidJavaHandle::WrapObjectReference(AndroidJNIGuarded::GetObjectArrayElement(array, i));
        return handles;
    }
    else
    {
        detail::RaiseUnsupportedJavaType(detail::kUnsupportedElementPrefix, detail::ClassOfResult<Element>(),
                                         detail::kUnsupportedElementSuffix);
    }
}

template<class T>
corvane::String* AndroidJNIHelperInternal::MethodSignature(ObjectArguments* args)
{
    return MethodSignature(args, TypeOfClass(detail::ClassOfResult<T>()));
}

template<class T>
System::IntPtr AndroidJNIHelperInternal::FindMethodID(System::IntPtr klass, corvane::String* name,
                                                      ObjectArguments* args, bool isStatic)
{
    return FindMethodID(klass, name, MethodSignature<T>(args), isStatic);
}

namespace detail
{
template<class Result>
Result CallJavaTyped(bool isStatic, System::IntPtr target, System::IntPtr methodID, JavaArguments* jargs)
{
#define KS_TYPED_PRIMITIVE_CALL(Type, Name)                                                                            \
    if constexpr (std::is_same_v<Result, Type>)                                                                        \
        return isStatic ? AndroidJNIGuarded::CallStatic##Name##Method(target, methodID, jargs)                         \
                        : AndroidJNIGuarded::Call##Name##Method(target, methodID, jargs);                              \
    else
    KS_TYPED_PRIMITIVE_CALL(int32_t, Int)
    KS_TYPED_PRIMITIVE_CALL(bool, Boolean)
    KS_TYPED_PRIMITIVE_CALL(uint8_t, Byte)
    KS_TYPED_PRIMITIVE_CALL(int16_t, Short)
    KS_TYPED_PRIMITIVE_CALL(int64_t, Long)
    KS_TYPED_PRIMITIVE_CALL(float, Float)
    KS_TYPED_PRIMITIVE_CALL(double, Double)
    KS_TYPED_PRIMITIVE_CALL(char16_t, Char)
#undef KS_TYPED_PRIMITIVE_CALL
    if constexpr (std::is_arithmetic_v<Result>)
        return Result{}; // a primitive outside the eight kinds: no call
    else if constexpr (std::is_same_v<Result, corvane::String*>)
    {
        return isStatic ? AndroidJNIGuarded::CallStaticStringMethod(target, methodID, jargs)
                        : AndroidJNIGuarded::CallStringMethod(target, methodID, jargs);
    }
    else
    {
        if constexpr (!std::is_same_v<Result, AndroidJavaClassHandle*> && !std::is_same_v<Result, AndroidJavaHandle*> &&
                      !kIsJavaArrayResult<Result>)
            RaiseUnsupportedJavaType(kUnsupportedResultPrefix, ClassOfResult<Result>(), kUnsupportedResultSuffix);
        System::IntPtr reference = isStatic ? AndroidJNIGuarded::CallStaticObjectMethod(target, methodID, jargs)
                                            : AndroidJNIGuarded::CallObjectMethod(target, methodID, jargs);
        if constexpr (std::is_same_v<Result, AndroidJavaClassHandle*>)
            return AndroidJavaHandle::WrapClassReference(reference);
        else if constexpr (std::is_same_v<Result, AndroidJavaHandle*>)
            return AndroidJavaHandle::WrapObjectReference(reference);
        else if constexpr (kIsJavaArrayResult<Result>)
            return AndroidJNIHelperInternal::ArrayFromJava<Result>(reference);
        else
            return Result{};
    }
}

template<class Result>
Result CallJava(bool isStatic, System::IntPtr target, System::IntPtr klass, corvane::String* methodName,
                ObjectArguments* args)
{
    if (args == nullptr)
        args = ObjectArguments::New(1);
    System::IntPtr methodID = AndroidJNIHelperInternal::FindMethodID<Result>(klass, methodName, args, isStatic);
    JavaArguments* jargs = AndroidJNIHelperInternal::BuildArgumentArray(args);
    return ThenAlways([&] { return CallJavaTyped<Result>(isStatic, target, methodID, jargs); },
                      [&] { AndroidJNIHelperInternal::ReleaseArgumentArray(args, jargs); });
}
}

template<class Result>
Result AndroidJavaHandle::Call(corvane::String* methodName, ObjectArguments* args)
{
    return detail::CallJava<Result>(false, objectRef, classRef, methodName, args);
}

template<class Result>
Result AndroidJavaHandle::CallStatic(corvane::String* methodName, ObjectArguments* args)
{
    return detail::CallJava<Result>(true, classRef, classRef, methodName, args);
}
}
