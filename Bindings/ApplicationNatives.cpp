/*
 * Binds the script class Application to free functions through a table of name and address pairs,
 * which GetApplicationNatives hands out. Script strings are converted to UTF-8 on the way in, and
 * paths, version and identifier go back as new script strings. The functions hold no state between
 * calls: they ask an engine service, pass a value on to one, or return a constant. Those that
 * reach a service through a pointer test it first, so a call made while that service is absent
 * gets a plain default.
 */
#include "Bindings/ApplicationLogForwarder.h"
#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/SystemLanguage.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/ApplicationIdentifiers.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/FileSystems/ApplicationFolders.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Settings/Input/InputManager.h"

#include <string>

// The script API's Application: the quit request, scene availability, folders, identity and the
// forwarding of log entries to scripts.
namespace
{
void Quit()
{
    // The request is only a flag on the input manager, so the script code after the call still
    // runs. With no input manager the request is dropped.
    if (InputManager* input = GetInputManagerIfAny())
        input->quitRequested = true;
}

// Everything is local: a scene is always fully streamed.
float GetStreamProgressForLevelByName(ScriptingStringPtr)
{
    return 1.0f;
}

// A scene of a loaded bundle counts when its serialized file can be read.
bool CanOpenSceneFile(const std::string& path)
{
    PersistentManager* persistentManager = GetPersistentManager();
    // Without a persistent manager the answer is no, even if the file exists on disk.
    if (persistentManager == nullptr)
        return false;
    // A stream that is already loaded counts without asking the file system; the file check runs
    // only for the others.
    return persistentManager->IsStreamLoaded(path.c_str()) || FileExists(path.c_str());
}

bool CanStreamedLevelBeLoadedByName(ScriptingStringPtr name)
{
    const std::string text = ScriptStringArg(name).ToUTF8();
    // The build list is asked first. Index 0 is a valid scene, hence the test for 0 or more; a
    // name the list does not know falls through to the loaded bundles.
    if (SceneBuildList* list = GetSceneBuildList(); list != nullptr && list->GetSceneIndex(text.c_str()) >= 0)
        return true;
    const std::string path = GetAssetBundleManager().GetScenePath(text.c_str());
    // An empty path answers no before any file is tried.
    return !path.empty() && CanOpenSceneFile(path);
}

bool GetIsPlaying()
{
    return IsPlayModeActive();
}

bool GetIsEditor()
{
    // A constant, so script branches meant for the editor are not taken here.
    return false;
}

int32_t GetPlatform()
{
    return GetRuntimePlatform();
}

// The Native suffix matters: a function in this namespace with the engine function's own name
// would hide it, and the call inside would find itself.
ScriptingStringPtr GetDataPathNative()
{
    return ScriptingStringNew(GetDataPath());
}

ScriptingStringPtr GetStreamingAssetsPathNative()
{
    return ScriptingStringNew(GetStreamingAssetsPath());
}

// The folder resolved against the file system; a folder the platform does not have stays empty.
ScriptingStringPtr NewCanonicalFolderString(const std::string& folder)
{
    return ScriptingStringNew(folder.empty() ? folder : PathToAbsolutePath(folder.c_str()));
}

// Unlike the data path, which goes out as the engine holds it, this folder is made absolute first.
ScriptingStringPtr GetPersistentDataPathNative()
{
    return NewCanonicalFolderString(GetPersistentDataPath());
}

ScriptingStringPtr GetTemporaryCachePathNative()
{
    return NewCanonicalFolderString(GetTemporaryCachePath());
}

void ExternalCall(ScriptingStringPtr script)
{
    const std::string text = ScriptStringArg(script).ToUTF8();
    // Nothing is run; the text only goes to the log. It is an argument and not the format, so a
    // percent sign in it prints as it stands.
    LogStringF("External Call: %s", text.c_str());
}

ScriptingStringPtr GetKestrumVersion()
{
    return ScriptingStringNew(kEngineVersionText);
}

ScriptingStringPtr GetBundleIdentifier()
{
    ApplicationIdentity* identity = GetApplicationIdentity();
    // With no identity an empty string is converted instead.
    return ScriptingStringNew(identity != nullptr ? identity->GetBundleIdentifier() : std::string());
}

void OpenURLNative(ScriptingStringPtr url)
{
    OpenURL(ScriptStringArg(url).ToUTF8());
}

void SetTargetFrameRateNative(int32_t rate)
{
    // The rate goes on unchanged: zero and negative values are not filtered at this level.
    SetTargetFrameRate(rate);
}

int32_t GetSystemLanguageNative()
{
    return GetSystemLanguage();
}

void SetLogCallbackDefined(bool defined)
{
    SetLogForwarderRegistered(defined);
}

int32_t GetInternetReachabilityNative()
{
    return GetInternetReachability();
}

// The method must be a string literal, since it is joined to the class prefix at compile time:
// "Quit" becomes "KestrumEngine.Application::Quit". Name and function are separate arguments
// because many differ, such as get_dataPath and GetDataPathNative.
#define KS_APPLICATION_NATIVE(method, function)                                                                        \
    {                                                                                                                  \
        "KestrumEngine.Application::" method, reinterpret_cast<const void*>(&function)                                 \
    }

// The cast to const void* drops the signature, so the compiler cannot check it: a function's
// parameters and return type must be kept in step with the script declaration by hand.
const InternalCallEntry kApplicationNatives[] = {
    KS_APPLICATION_NATIVE("Quit", Quit),
    KS_APPLICATION_NATIVE("GetStreamProgressForLevelByName", GetStreamProgressForLevelByName),
    KS_APPLICATION_NATIVE("CanStreamedLevelBeLoadedByName", CanStreamedLevelBeLoadedByName),
    KS_APPLICATION_NATIVE("get_isPlaying", GetIsPlaying),
    KS_APPLICATION_NATIVE("get_isEditor", GetIsEditor),
    KS_APPLICATION_NATIVE("get_platform", GetPlatform),
    KS_APPLICATION_NATIVE("get_dataPath", GetDataPathNative),
    KS_APPLICATION_NATIVE("get_streamingAssetsPath", GetStreamingAssetsPathNative),
    KS_APPLICATION_NATIVE("get_persistentDataPath", GetPersistentDataPathNative),
    KS_APPLICATION_NATIVE("get_temporaryCachePath", GetTemporaryCachePathNative),
    KS_APPLICATION_NATIVE("Internal_ExternalCall", ExternalCall),
    KS_APPLICATION_NATIVE("get_kestrumVersion", GetKestrumVersion),
    KS_APPLICATION_NATIVE("get_bundleIdentifier", GetBundleIdentifier),
    KS_APPLICATION_NATIVE("OpenURL", OpenURLNative),
    KS_APPLICATION_NATIVE("set_targetFrameRate", SetTargetFrameRateNative),
    KS_APPLICATION_NATIVE("get_systemLanguage", GetSystemLanguageNative),
    KS_APPLICATION_NATIVE("SetLogCallbackDefined", SetLogCallbackDefined),
    KS_APPLICATION_NATIVE("get_internetReachability", GetInternetReachabilityNative),
};
}

InternalCallFamily GetApplicationNatives()
{
    return MakeInternalCallFamily(kApplicationNatives);
}
