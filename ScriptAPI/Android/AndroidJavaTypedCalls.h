#pragma once

#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJNIHelper.h"
#include "ScriptAPI/Android/AndroidJavaHandle.h"
#include "ScriptAPI/Android/ThenAlways.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <type_traits>

// Calls of a Java method with a result, one instance per result type: the method is found by its
// name, the arguments and the result type, the arguments are converted for the one call and
// released after it, whatever happens. Results: strings, object wrappers and class wrappers.

namespace KestrumEngine
{
namespace detail
{
template<class Result>
Result CallJavaTyped(bool isStatic, System::IntPtr target, System::IntPtr methodID, JavaArguments* jargs)
{
    if constexpr (std::is_same_v<Result, corvane::String*>)
    {
        return isStatic ? AndroidJNIGuarded::CallStaticStringMethod(target, methodID, jargs)
                        : AndroidJNIGuarded::CallStringMethod(target, methodID, jargs);
    }
    else
    {
        System::IntPtr reference = isStatic ? AndroidJNIGuarded::CallStaticObjectMethod(target, methodID, jargs)
                                            : AndroidJNIGuarded::CallObjectMethod(target, methodID, jargs);
        if constexpr (std::is_same_v<Result, AndroidJavaClassHandle*>)
            return AndroidJavaHandle::WrapClassReference(reference);
        else
        {
            static_assert(std::is_same_v<Result, AndroidJavaHandle*>, "no typed Java call for this result type");
            return AndroidJavaHandle::WrapObjectReference(reference);
        }
    }
}

template<class Result>
Result CallJava(bool isStatic, System::IntPtr target, System::IntPtr klass, corvane::String* methodName,
                ObjectArguments* args)
{
    if (args == nullptr)
        args = ObjectArguments::New(1);
    System::Type* resultType = TypeOf<std::remove_pointer_t<Result>>();
    System::IntPtr methodID = AndroidJNIHelperInternal::FindMethodID(
        klass, methodName, AndroidJNIHelperInternal::MethodSignature(args, resultType), isStatic);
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
