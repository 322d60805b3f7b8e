/*
 * Forwards script requests about the running program to the engine and passes the answers back
 * unchanged. Text for the hosting page takes a longer path: ExternalCall builds an expression,
 * EvaluateExternalScript completes a given script, and both end in Internal_ExternalCall. The log
 * event methods hand over to ApplicationLogCallbacks. The one piece of state kept here is the
 * advertising callback, which DeliverAdvertisingId reads.
 */
#include "ScriptAPI/Application/Application.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/ApplicationLogCallbacks.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// Null means that nobody waits for the identifier, and a delivery is then dropped. The class
// registration lists it as a private static field.
AdvertisingIdCallback* Application::s_AdvertisingIdCallback = nullptr;

bool Application::get_isPlaying()
{
    // The text names the engine function and the type beside it gives the C++ signature; the last
    // parentheses make the call. Text and type must describe the same function, as the compiler
    // cannot compare them. The other forwarders follow this pattern.
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_isPlaying()", bool())();
}

bool Application::get_isEditor()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_isEditor()", bool())();
}

int32_t Application::get_platform()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_platform()", int32_t())();
}

corvane::String* Application::get_dataPath()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_dataPath()", corvane::String * ())();
}

corvane::String* Application::get_streamingAssetsPath()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_streamingAssetsPath()", corvane::String * ())();
}

corvane::String* Application::get_persistentDataPath()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_persistentDataPath()", corvane::String * ())();
}

corvane::String* Application::get_temporaryCachePath()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_temporaryCachePath()", corvane::String * ())();
}

corvane::String* Application::get_kestrumVersion()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_kestrumVersion()", corvane::String * ())();
}

corvane::String* Application::get_bundleIdentifier()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_bundleIdentifier()", corvane::String * ())();
}

int32_t Application::get_systemLanguage()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_systemLanguage()", int32_t())();
}

int32_t Application::get_internetReachability()
{
    return KS_INTERNAL_CALL("KestrumEngine.Application::get_internetReachability()", int32_t())();
}

void Application::OpenURL(corvane::String* url)
{
    // Parameter types are part of the signature text, written with their script names:
    // System.String here stands beside corvane::String* in the C++ type.
    KS_INTERNAL_CALL("KestrumEngine.Application::OpenURL(System.String)", void(corvane::String*))(url);
}

void Application::Quit()
{
    KS_INTERNAL_CALL("KestrumEngine.Application::Quit()", void())();
}

void Application::set_targetFrameRate(int32_t frameRate)
{
    // The value goes to the engine as given; nothing here limits or remembers it.
    KS_INTERNAL_CALL("KestrumEngine.Application::set_targetFrameRate(System.Int32)", void(int32_t))(frameRate);
}

float Application::GetStreamProgressForLevelByName(corvane::String* levelName)
{
    // GetStreamProgressForLevel in the header forwards here too, so two script methods share this
    // one engine function.
    return KS_INTERNAL_CALL("KestrumEngine.Application::GetStreamProgressForLevelByName(System.String)",
                            float(corvane::String*))(levelName);
}

bool Application::CanStreamedLevelBeLoadedByName(corvane::String* levelName)
{
    // Also reached through CanStreamedLevelBeLoaded, which adds nothing of its own.
    return KS_INTERNAL_CALL("KestrumEngine.Application::CanStreamedLevelBeLoadedByName(System.String)",
                            bool(corvane::String*))(levelName);
}

void Application::ExternalCall(corvane::String* functionName, corvane::Array<corvane::Object*>* args)
{
    // The expression is complete before anything is sent, so a null argument array raises in
    // BuildCallExpression and the page receives nothing. An empty array is fine and gives a call
    // without arguments.
    Internal_ExternalCall(BuildCallExpression(functionName, args));
}

void Application::EvaluateExternalScript(corvane::String* script)
{
    // A null script raises here, before its length is read.
    if (script == nullptr)
        corvane::Raise(nullptr);
    const int32_t length = script->get_Length();
    // The length test comes first because an empty script has no last character to read; it goes
    // on unchanged. "run()" becomes "run();", while "run();" stays as it is. Only the very last
    // character is looked at, so a script ending in a semicolon and a space gets another
    // semicolon.
    if (length > 0 && script->get_Chars(length - 1) != u';')
        script = corvane::String::Concat(script, corvane::String::New(";"));
    Internal_ExternalCall(script);
}

void Application::Internal_ExternalCall(corvane::String* script)
{
    // Common end of both page requests. The text is sent as it stands, so the closing semicolon
    // must already be there.
    KS_INTERNAL_CALL("KestrumEngine.Application::Internal_ExternalCall(System.String)", void(corvane::String*))(script);
}

void Application::DeliverAdvertisingId(corvane::String* advertisingId, bool trackingEnabled)
{
    // Read once into a local, so the pointer that is tested is also the one that is invoked.
    AdvertisingIdCallback* callback = s_AdvertisingIdCallback;
    if (callback == nullptr)
        return;
    corvane::String* errorText = corvane::String::Empty();
    // Order and types follow the Invoke signature registered below. References go in as the
    // pointers themselves, while the bool goes in by address and must live until Invoke returns.
    void* arguments[] = {advertisingId, &trackingEnabled, errorText};
    callback->Invoke(arguments);
}
}

using KestrumEngine::AdvertisingIdCallback;
using KestrumEngine::Application;

// The event is a member of Application for scripts, but its chain lives in
// ApplicationLogCallbacks; this and the next two methods keep no state.
void KestrumEngine::Application::add_logMessageReceived(System::MulticastDelegate* handler)
{
    ApplicationLogCallbacks::add_logMessageReceived(handler);
}

void KestrumEngine::Application::remove_logMessageReceived(System::MulticastDelegate* handler)
{
    ApplicationLogCallbacks::remove_logMessageReceived(handler);
}

// Both the flag and the log type pass through untouched; ApplicationLogCallbacks decides which
// callbacks run.
void KestrumEngine::Application::CallLogCallback(corvane::String* condition, corvane::String* stackTrace, LogType type,
                                                 bool invokedOnMainThread)
{
    ApplicationLogCallbacks::CallLogCallback(condition, stackTrace, type, invokedOnMainThread);
}

// Invoke is declared by signature alone, and DeliverAdvertisingId must fill its argument array to
// match. The Application list also binds BuildCallExpression and ToScriptLiteral, whose bodies are
// in ScriptLiteral.cpp.
CORVANE_DEFINE_CLASS(KestrumEngine::AdvertisingIdCallback, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AdvertisingIdCallback", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*, bool, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::Application, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Application",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_AdvertisingIdCallback, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_isPlaying), CORVANE_METHOD(get_isEditor), CORVANE_METHOD(get_platform),
                     CORVANE_METHOD(get_dataPath), CORVANE_METHOD(get_streamingAssetsPath),
                     CORVANE_METHOD(get_persistentDataPath), CORVANE_METHOD(get_temporaryCachePath),
                     CORVANE_METHOD(get_kestrumVersion), CORVANE_METHOD(get_bundleIdentifier),
                     CORVANE_METHOD(get_systemLanguage), CORVANE_METHOD(get_internetReachability),
                     CORVANE_METHOD(OpenURL), CORVANE_METHOD(Quit), CORVANE_METHOD(set_targetFrameRate),
                     CORVANE_METHOD(GetStreamProgressForLevelByName), CORVANE_METHOD(GetStreamProgressForLevel),
                     CORVANE_METHOD(CanStreamedLevelBeLoadedByName), CORVANE_METHOD(CanStreamedLevelBeLoaded),
                     CORVANE_METHOD(ExternalCall), CORVANE_METHOD(EvaluateExternalScript),
                     CORVANE_METHOD(BuildCallExpression), CORVANE_METHOD(ToScriptLiteral),
                     CORVANE_METHOD(DeliverAdvertisingId), CORVANE_METHOD(add_logMessageReceived),
                     CORVANE_METHOD(remove_logMessageReceived), CORVANE_METHOD(CallLogCallback))
