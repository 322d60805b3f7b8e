#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJNIHelper.h"
#include "ScriptAPI/Android/AndroidJavaNames.h"
#include "ScriptAPI/Android/ThenAlways.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <iterator>

namespace KestrumEngine
{
using corvane::String;
using System::IntPtr;

IntPtr AndroidMemberLookup::helperClass = nullptr;
IntPtr AndroidMemberLookup::findConstructorID = nullptr;
IntPtr AndroidMemberLookup::findMethodID = nullptr;
IntPtr AndroidMemberLookup::findFieldID = nullptr;
IntPtr AndroidMemberLookup::createProxyID = nullptr;

void AndroidMemberLookup::Initialize()
{
    helperClass =
        AndroidJNI::NewGlobalRef(AndroidJNIGuarded::FindClass(String::New(JavaNames::kReflectionHelperClass)));
    IntPtr* ids[] = {&findConstructorID, &findMethodID, &findFieldID, &createProxyID};
    for (size_t i = 0; i < std::size(ids); ++i)
        *ids[i] = GetStaticMethodID(String::New(JavaNames::kReflectionHelperClass),
                                    String::New(JavaNames::kHelperMethods[i].name),
                                    String::New(JavaNames::kHelperMethods[i].descriptor));
}

bool AndroidMemberLookup::IsPrimitive(System::Type* type)
{
    return type->get_IsPrimitive();
}

bool AndroidMemberLookup::IsAssignableFrom(System::Type* type, System::Type* other)
{
    return type->IsAssignableFrom(other);
}

IntPtr AndroidMemberLookup::ReflectMethod(IntPtr klass, String* name, String* signature, bool isStatic)
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    JavaArguments* jargs = JavaArguments::New(4);
    return ThenAlways(
        [&] {
            (*jargs)[0].Set(klass);
            (*jargs)[1].Set(AndroidJNIGuarded::NewStringUTF(name));
            (*jargs)[2].Set(AndroidJNIGuarded::NewStringUTF(signature));
            (*jargs)[3].Set(isStatic);
            return AndroidJNIGuarded::CallStaticObjectMethod(helperClass, findMethodID, jargs);
        },
        [&] {
            AndroidJNIGuarded::DeleteLocalRef((*jargs)[1].Get<IntPtr>());
            AndroidJNIGuarded::DeleteLocalRef((*jargs)[2].Get<IntPtr>());
        });
}

IntPtr AndroidMemberLookup::GetStaticMethodID(String* className, String* name, String* signature)
{
    IntPtr klass = AndroidJNIGuarded::FindClass(className);
    return ThenAlways([&] { return AndroidJNIGuarded::GetStaticMethodID(klass, name, signature); },
                      [&] { AndroidJNIGuarded::DeleteLocalRef(klass); });
}

using corvane::kFieldPrivate;

CORVANE_DEFINE_CLASS(AndroidMemberLookup, KestrumEngineAssembly, "KestrumEngine", "AndroidMemberLookup",
                     corvane::kClassAbstract | corvane::kClassSealed, CORVANE_STATIC_FIELD(helperClass, kFieldPrivate),
                     CORVANE_STATIC_FIELD(findConstructorID, kFieldPrivate),
                     CORVANE_STATIC_FIELD(findMethodID, kFieldPrivate),
                     CORVANE_STATIC_FIELD(findFieldID, kFieldPrivate),
                     CORVANE_STATIC_FIELD(createProxyID, kFieldPrivate),
                     corvane::WithInitializer(&AndroidMemberLookup::Initialize), CORVANE_METHOD(IsPrimitive),
                     CORVANE_METHOD(IsAssignableFrom), CORVANE_METHOD(ReflectMethod), CORVANE_METHOD(GetStaticMethodID))
}
