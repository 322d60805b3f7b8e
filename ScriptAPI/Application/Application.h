#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Logging/LogOutput.h"

namespace corvane
{
class ArrayBase;
template<class T>
class Array;
}

namespace KestrumEngine
{
// Receives the advertising identifier: (identifier, tracking enabled, error text).
class AdvertisingIdCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(AdvertisingIdCallback, System::MulticastDelegate)
};

// Facts about the running application and requests to its shell.
class Application : public corvane::Object
{
    CORVANE_CLASS(Application, corvane::Object)
    static bool get_isPlaying();
    static bool get_isEditor();
    // 8 on the phone.
    static int32_t get_platform();
    static corvane::String* get_dataPath();
    static corvane::String* get_streamingAssetsPath();
    static corvane::String* get_persistentDataPath();
    static corvane::String* get_temporaryCachePath();
    static corvane::String* get_kestrumVersion();
    static corvane::String* get_bundleIdentifier();
    static int32_t get_systemLanguage();
    // 0 not reachable, 1 through the mobile data network, 2 through a local network.
    static int32_t get_internetReachability();
    static void OpenURL(corvane::String* url);
    static void Quit();
    static void set_targetFrameRate(int32_t frameRate);
    // Always 1: everything is local.
    static float GetStreamProgressForLevelByName(corvane::String* levelName);
    static float GetStreamProgressForLevel(corvane::String* levelName)
    {
        return GetStreamProgressForLevelByName(levelName);
    }
    static bool CanStreamedLevelBeLoadedByName(corvane::String* levelName);
    static bool CanStreamedLevelBeLoaded(corvane::String* levelName)
    {
        return CanStreamedLevelBeLoadedByName(levelName);
    }

    // Asks the page hosting the player to call the function with the arguments.
    static void ExternalCall(corvane::String* functionName, corvane::Array<corvane::Object*>* args);
    // Hands the script to the page, ended by a semicolon.
    static void EvaluateExternalScript(corvane::String* script);
    static void Internal_ExternalCall(corvane::String* script);
    // "name(argument, ...);" with each argument as a literal of the page's script language.
    static corvane::String* BuildCallExpression(corvane::String* functionName, corvane::Array<corvane::Object*>* args);
    static corvane::String* ToScriptLiteral(corvane::Object* value);

    // The log callbacks (see ApplicationLogCallbacks): the logMessageReceived event and the
    // engine's entry point for each log entry.
    static void add_logMessageReceived(System::MulticastDelegate* handler);
    static void remove_logMessageReceived(System::MulticastDelegate* handler);
    static void CallLogCallback(corvane::String* condition, corvane::String* stackTrace, LogType type,
                                bool invokedOnMainThread);

    // Hands the identifier to the stored callback, with an empty error text.
    static void DeliverAdvertisingId(corvane::String* advertisingId, bool trackingEnabled);
    static AdvertisingIdCallback* s_AdvertisingIdCallback;
};
}
