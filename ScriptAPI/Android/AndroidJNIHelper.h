#pragma once

#include "ScriptAPI/Android/AndroidJavaProxy.h"
#include "ScriptAPI/Android/JavaValue.h"

namespace System
{
class Type;
}

namespace KestrumEngine
{
using JavaArguments = corvane::Array<jvalue>;

// Finds Java methods through the player's reflection helper class.
class AndroidMemberLookup : public corvane::Object
{
    CORVANE_CLASS(AndroidMemberLookup, corvane::Object)
    static void Initialize();

    static bool IsPrimitive(System::Type* type);
    static bool IsAssignableFrom(System::Type* type, System::Type* other);
    // A local reference to the Java method object, or zero.
    static System::IntPtr ReflectMethod(System::IntPtr klass, corvane::String* name, corvane::String* signature,
                                        bool isStatic);
    static System::IntPtr GetStaticMethodID(corvane::String* className, corvane::String* name,
                                            corvane::String* signature);

    static System::IntPtr helperClass;
    static System::IntPtr findConstructorID;
    static System::IntPtr findMethodID;
    static System::IntPtr findFieldID;
    static System::IntPtr createProxyID;
};

// The JNI helper's implementation ("_AndroidJNIHelper"): argument arrays, JNI descriptors, Java
// arrays and method look-up.
class AndroidJNIHelperInternal : public corvane::Object
{
    CORVANE_CLASS(AndroidJNIHelperInternal, corvane::Object)

    static System::IntPtr MakeRunnableProxy(AndroidRunnableCallback* runnable);
    // One JNI value per argument; strings, arrays and proxies become new local references that
    // ReleaseArgumentArray deletes.
    static JavaArguments* BuildArgumentArray(ObjectArguments* args);
    static void ReleaseArgumentArray(ObjectArguments* args, JavaArguments* jargs);
    static System::IntPtr ToJavaArray(corvane::Object* array);
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature,
                                       bool isStatic);
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, ObjectArguments* args,
                                       bool isStatic);
    static System::IntPtr FindMethodIDDirect(System::IntPtr klass, corvane::String* name, corvane::String* signature,
                                             bool isStatic);
    // The JNI field descriptor of a value, or of a type given as its type object.
    static corvane::String* TypeSignature(corvane::Object* value);
    // "(" the arguments' descriptors ")V".
    static corvane::String* MethodSignature(ObjectArguments* args);
    // The same with the result type's descriptor in place of "V".
    static corvane::String* MethodSignature(ObjectArguments* args, System::Type* resultType);

    // The typed forms (AndroidJavaTypedCalls.h): the signature of a method returning T, the
    // method found by it, and a Java array converted to the array type T.
    template<class T>
    static corvane::String* MethodSignature(ObjectArguments* args);
    template<class T>
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, ObjectArguments* args,
                                       bool isStatic);
    template<class T>
    static T ArrayFromJava(System::IntPtr array);
};

// The public face of the JNI helper; the engine looks it up by name.
class AndroidJNIHelper : public corvane::Object
{
    CORVANE_CLASS(AndroidJNIHelper, corvane::Object)

    // A local reference to a Java proxy object standing for the script proxy.
    static System::IntPtr CreateJavaProxy(AndroidJavaProxy* proxy);
    static System::IntPtr MakeRunnableProxy(AndroidRunnableCallback* runnable)
    {
        return AndroidJNIHelperInternal::MakeRunnableProxy(runnable);
    }
    static JavaArguments* BuildArgumentArray(ObjectArguments* args)
    {
        return AndroidJNIHelperInternal::BuildArgumentArray(args);
    }
    static void ReleaseArgumentArray(ObjectArguments* args, JavaArguments* jargs)
    {
        AndroidJNIHelperInternal::ReleaseArgumentArray(args, jargs);
    }
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, corvane::String* signature,
                                       bool isStatic)
    {
        return AndroidJNIHelperInternal::FindMethodID(klass, name, signature, isStatic);
    }
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, ObjectArguments* args,
                                       bool isStatic)
    {
        return AndroidJNIHelperInternal::FindMethodID(klass, name, args, isStatic);
    }
    template<class T>
    static System::IntPtr FindMethodID(System::IntPtr klass, corvane::String* name, ObjectArguments* args,
                                       bool isStatic)
    {
        return AndroidJNIHelperInternal::FindMethodID<T>(klass, name, args, isStatic);
    }
    template<class T>
    static corvane::String* MethodSignature(ObjectArguments* args)
    {
        return AndroidJNIHelperInternal::MethodSignature<T>(args);
    }
    template<class T>
    static T ArrayFromJava(System::IntPtr array)
    {
        return AndroidJNIHelperInternal::ArrayFromJava<T>(array);
    }
};
}
