/*
 * Runs the start-up sequence each time the component wakes and keeps its results in static state,
 * since the first scene can load more than once in a process. Run fills BackendSessionState,
 * wipes, prepares the stores and the language, then connects the session error handler. Static
 * flags, the registry lookup and the handler pointer keep the one-time parts from repeating.
 * DeviceIdentifier supplies the id, and OnSessionError serves the backend's event later.
 */
#include "Game/Views/Stats/GameStartup.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/AdvertisingInfo.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/CurrentDataVersion.h"
#include "Game/Model/Creatures/Progress/ProgressWipe.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Screens/LanguageScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Guid.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

#include <iterator>

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* BoolText(bool value)
{
    return Text(value ? "True" : "False");
}

// The three values in one line of six pieces, each value after its label.
void LogAdvertisingValues()
{
    // Labels and values alternate, so the joined line reads like "Advertising id: abc, tracking
    // enabled: True, blank id: False"; the separators are part of the labels.
    corvane::String* pieces[] = {
        Text(GameStartup::kAdvertisingIdLabel), BackendSessionState::AdvertisingId,
        Text(GameStartup::kTrackingLabel),      BoolText(BackendSessionState::AdvertisingTrackingEnabled),
        Text(GameStartup::kBlankLabel),         BoolText(BackendSessionState::AdvertisingIdBlank)};
    auto* line = corvane::Array<corvane::String*>::New(std::size(pieces));
    for (size_t i = 0; i < std::size(pieces); ++i)
        (*line)[i] = pieces[i];
    GameLog::Verbose(corvane::String::Concat(line));
}
}

void GameStartup::Run()
{
    BackendSessionState::AdvertisingTrackingEnabled = AdvertisingInfo::IsTrackingEnabled();
    BackendSessionState::AdvertisingIdBlank = AdvertisingInfo::IsIdBlank();
    // The one-time wipe goes first: it erases the preferences that everything after reads and writes.
    if (!s_ProgressWipeChecked)
    {
        // Set before the wipe runs, so a later start in this process skips it however this one
        // ends.
        s_ProgressWipeChecked = true;
        ProgressWipe::New()->Run();
    }
    // On a device with a blank advertising id this can write a new identifier to the preferences;
    // made before the wipe, it would be lost and the next start would make another.
    BackendSessionState::AdvertisingId = DeviceIdentifier();
    LogAdvertisingValues();
    if (!s_AnalyticsStarted)
    {
        s_AnalyticsStarted = true;
        AnalyticsDispatcher::Init();
    }

    // A second start in one process (the first scene loaded again) finds its stores in place.
    if (StoreRegistry::Find(StoreRegistry::GameStoreName()) == nullptr)
        StoreRegistry::CreateDefaultStores();
    else
        GameLog::Verbose(Text(kStoresKeptMessage));
    StoreRegistry::UpgradeDataIfNeeded(corvane::Array<DataUpgradeStep*>::New(0), Text(GameSession::kSaveDataVersionKey),
                                       CurrentDataVersion::get_Version());
    // The first start's language, once the settings store is there and before any text is looked up.
    LanguageScreen::ChooseInitialLanguage();

    // OnSessionError is static, so the delegate has no target and does not depend on this
    // component. The null test keeps a second start from connecting again, which would handle each
    // error twice.
    if (s_SessionErrorHandler == nullptr)
    {
        s_SessionErrorHandler =
            System::MulticastDelegate::New(corvane::ClassOf<BackendSessionError>(), nullptr,
                                           *corvane::ClassOf<GameStartup>().FindMethod("OnSessionError", 3));
        EventSubscription::Connect(BackendClient::SessionError, s_SessionErrorHandler);
    }
}

corvane::String* GameStartup::DeviceIdentifier()
{
    if (!AdvertisingInfo::IsIdBlank())
        return AdvertisingInfo::GetId();
    corvane::String* key = Text(kKeptDeviceIdKey);
    // The empty default makes a key never written and one holding an empty text the same case: a
    // new identifier is made.
    corvane::String* kept = KestrumEngine::PlayerPrefs::GetString(key, corvane::String::Empty());
    if (!corvane::String::IsNullOrEmpty(kept))
        return kept;
    kept = System::Guid::NewGuid().ToString();
    KestrumEngine::PlayerPrefs::SetString(key, kept);
    return kept;
}

void GameStartup::OnSessionError(corvane::String* message, BackendResponse*, bool fatal)
{
    corvane::String* line = corvane::String::Concat(Text(kSessionErrorMessage), message);
    if (fatal)
        GameLog::Error(line);
    else
        GameLog::Warning(line);
    // An empty or null message is only logged; the popup does not depend on fatal, which chooses
    // just the log level.
    if (message != nullptr && message->get_Length() > 0)
        ErrorPopup::ShowError(message);
}

CORVANE_DEFINE_CLASS(GameStartup, GameAssembly, "", "GameStartup", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_SessionErrorHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_AnalyticsStarted, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Run), CORVANE_METHOD(OnSessionError))
