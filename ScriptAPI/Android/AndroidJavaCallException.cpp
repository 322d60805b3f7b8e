#include "ScriptAPI/Android/AndroidJavaCallException.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AndroidJavaCallException* AndroidJavaCallException::New(corvane::String* message, corvane::String* javaStackTrace)
{
    auto* exception =
        static_cast<AndroidJavaCallException*>(corvane::NewObject(corvane::ClassOf<AndroidJavaCallException>()));
    exception->SetMessage(message);
    exception->javaStackTrace = javaStackTrace;
    return exception;
}

corvane::String* AndroidJavaCallException::get_StackTrace()
{
    corvane::String* empty = corvane::String::New("");
    corvane::String* java = javaStackTrace != nullptr ? javaStackTrace : empty;
    corvane::String* script = System::Exception::get_StackTrace();
    return corvane::String::Concat(java, script != nullptr ? script : empty);
}

CORVANE_DEFINE_CLASS(AndroidJavaCallException, KestrumEngineAssembly, "KestrumEngine", "AndroidJavaCallException",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(javaStackTrace, corvane::kFieldPrivate), CORVANE_METHOD(get_StackTrace))
}
