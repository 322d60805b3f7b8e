/*
 * Passes game notifications, user properties and events on to the log and the product-analytics
 * client. Sync, reset and session notices become fixed lines kept in a list and left as
 * breadcrumbs, while properties go out through SetUserProperties and events through LogEvent, both
 * as JSON. Initialize and Init connect the static handlers that feed these paths. Events stop when
 * tracking is blocked; properties do not. The list and the property table are static and made on
 * first use.
 */
#include "Game/Model/Analytics/AnalyticsDispatcher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/BuildConstants.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace
{
using DictListJsonObject = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

// Makes a delegate with no target object over a static method of this class, looked up by name and
// argument count. The name must match a method registered in the class definition at the end of
// the file, because the lookup result is dereferenced at once.
System::MulticastDelegate* StaticHandler(const corvane::Class& delegateClass, const char* method, int arguments)
{
    return System::MulticastDelegate::New(delegateClass, nullptr,
                                          *corvane::ClassOf<AnalyticsDispatcher>().FindMethod(method, arguments));
}

void Report(const char* text)
{
    corvane::String* line = corvane::String::New(text);
    AnalyticsDispatcher::get_Reported()->Add(line);
    GameLog::Breadcrumb(line);
}
}

AnalyticsDispatcher::EventList* AnalyticsDispatcher::get_Reported()
{
    if (reported == nullptr)
        reported = EventList::New();
    return reported;
}

void AnalyticsDispatcher::Initialize()
{
    // A second call would otherwise connect the handlers again and report each notification twice.
    if (initialized)
        return;
    // Set before the connections are made, so a call arriving while they are being made returns at
    // once.
    initialized = true;
    EventSubscription::Connect(Game::SyncStarted,
                               StaticHandler(corvane::ClassOf<GameSyncStarted>(), "OnSyncStarted", 1));
    EventSubscription::Connect(Game::SyncFinished,
                               StaticHandler(corvane::ClassOf<GameSyncFinished>(), "OnSyncFinished", 2));
    EventSubscription::Connect(Game::GameplayReset,
                               StaticHandler(corvane::ClassOf<GameGameplayReset>(), "OnGameplayReset", 0));
}

void AnalyticsDispatcher::ReportSessionStart()
{
    Report(kSessionStart);
}

void AnalyticsDispatcher::OnSyncStarted(bool)
{
    Report(kSyncStarted);
}

// Only the success flag chooses the line; the sync state is part of the delegate's signature and
// is not used.
void AnalyticsDispatcher::OnSyncFinished(bool success, CloudSyncState)
{
    Report(success ? kSyncSucceeded : kSyncFailed);
}

void AnalyticsDispatcher::OnGameplayReset()
{
    Report(kGameplayReset);
}

AnalyticsDispatcher::UserProperties* AnalyticsDispatcher::get_UserProperties()
{
    if (userProperties == nullptr)
        userProperties = UserProperties::New();
    return userProperties;
}

// A null name is ignored, but a null value is passed on, because it is the way to clear a
// property.
void AnalyticsDispatcher::SetUserProperty(corvane::String* name, corvane::Object* value)
{
    if (name == nullptr)
        return;
    auto* bag = PropertyBag::New();
    bag->set_Item(name, value);
    SetUserProperties(bag);
}

// Each entry goes three ways: into the kept table, into the JSON object, and into a list of text
// pairs. The table is updated whether or not the client accepts the properties.
void AnalyticsDispatcher::SetUserProperties(PropertyBag* properties)
{
    // The client gets the bag as one JSON object at once, whether tracking is on or off.
    auto* json = DictListJsonObject::New();
    // The same entries as plain texts, handed over beside the JSON; a null value becomes an empty
    // text here.
    std::vector<std::pair<std::string, std::string>> members;
    std::string keys;
    for (auto entry : corvane::Required(properties))
    {
        // Null removes the property from the kept table, yet the entry still goes into the JSON
        // below, so the client also hears that it was cleared.
        if (entry.value == nullptr)
            get_UserProperties()->Remove(entry.key);
        else
            get_UserProperties()->set_Item(entry.key, entry.value);
        json->Add(entry.key, entry.value);
        const std::string key = entry.key != nullptr ? entry.key->ToUtf8() : std::string();
        members.emplace_back(key,
                             entry.value != nullptr ? System::Convert::ToString(entry.value)->ToUtf8() : std::string());
        // Keys are joined for the log line, so a bag of gender and birthday gives "gender,
        // birthday"; the values stay out of it.
        keys += (keys.empty() ? "" : ", ") + key;
    }
    if (!services::ProductAnalyticsStandIn::Get().SetUserProperties(DictListJson::Serialize(json)->ToUtf8(), members))
        GameLog::Verbose(corvane::String::New((kPropertiesNotKept + keys).c_str()));
}

// Connects to the client and the social login. Unlike Initialize it keeps no flag, so it relies on
// being called once.
void AnalyticsDispatcher::Init()
{
    GameLog::Verbose(corvane::String::New(kInitLine));
    // Identifies the device before any handler is connected, with no user id and -1 for each part
    // of the date.
    IdentifyUser(0, -1, -1, -1, nullptr);
    EventSubscription::Connect(ClientInitialised,
                               StaticHandler(corvane::ClassOf<System::Action>(), "OnClientInitialised", 0));
    EventSubscription::Connect(SocialLogin::Initialised,
                               StaticHandler(corvane::ClassOf<SocialLoginResult>(), "OnSocialInitialised", 1));
    EventSubscription::Connect(SocialLogin::ProfileLoaded,
                               StaticHandler(corvane::ClassOf<SocialLoginResult>(), "OnProfileLoaded", 1));
    EventSubscription::Connect(SocialLogin::FriendsReceived,
                               StaticHandler(corvane::ClassOf<SocialLoginResult>(), "OnFriendsReceived", 1));
}

bool AnalyticsDispatcher::IsTrackingBlocked()
{
    return !BackendSessionState::AdvertisingTrackingEnabled;
}

void AnalyticsDispatcher::LogEvent(corvane::String* name, EventParameters* parameters)
{
    // Checked ahead of the tracking test, so a null dictionary raises even while tracking is
    // blocked.
    corvane::Required(parameters);
    if (IsTrackingBlocked())
        return;
    // The listener runs before the copy is made, so parameters it adds reach the client too.
    if (listener != nullptr)
        listener->Invoke(parameters);
    // The client gets a copy, in the dictionary's order, as a JSON object.
    auto* copy = DictListJsonObject::New();
    for (auto entry : *parameters)
        copy->Add(entry.key, entry.value);
    // The name is first needed here, so a null one raises only when tracking is allowed, and after
    // the listener has run.
    services::ProductAnalyticsStandIn::Get().LogEvent(corvane::Required(name).ToUtf8(),
                                                      DictListJson::Serialize(copy)->ToUtf8());
}

void AnalyticsDispatcher::SetIdentityProperties()
{
    auto* properties = UserProperties::New();
    AccountRecord* account = AccountRecord::get_Instance();
    if (account->HasInstallId())
        properties->Add(corvane::String::New(AccountIdentity::kInstallIdProperty), account->get_InstallId());
    // Sent even when there is no install id; the bag is then empty and changes no property.
    SetUserProperties(properties);
}

// The friend count is a number property: a boxed 32-bit integer, never its text.
void AnalyticsDispatcher::SetFriendCount(int32_t count)
{
    SetUserProperty(corvane::String::New(kFriendCountKey), corvane::Box(corvane::ClassOf<int32_t>(), &count));
}

// The install identifier does not depend on a loaded game, so it goes first. The game's own
// properties follow only if progress exists already; otherwise the second call does nothing.
void AnalyticsDispatcher::OnClientInitialised()
{
    SetIdentityProperties();
    AnalyticsEvents::RefreshAllPropertiesWhenReady();
}

// A failed login is recorded as -1, which keeps it apart from a player with 0 friends. After a
// successful one nothing is sent here, and the count comes from OnFriendsReceived.
void AnalyticsDispatcher::OnSocialInitialised(bool loggedIn)
{
    if (!loggedIn)
        SetFriendCount(-1);
}

void AnalyticsDispatcher::OnProfileLoaded(bool ok)
{
    // A failed load leaves the gender and birthday sent earlier as they were.
    if (!ok)
        return;
    auto* properties = UserProperties::New();
    properties->Add(corvane::String::New(kGenderKey), BackendSessionState::GetProfileCategoryText());
    // A missing date goes out as an empty text, because a null value would clear the property
    // instead of setting it.
    properties->Add(corvane::String::New(kBirthdayKey), BackendSessionState::ProfileDateText != nullptr
                                                            ? BackendSessionState::ProfileDateText
                                                            : corvane::String::Empty());
    SetUserProperties(properties);
}

void AnalyticsDispatcher::OnFriendsReceived(bool ok)
{
    // On failure the last count stands, which may be the -1 of a failed login.
    if (!ok)
        return;
    const int32_t count = BackendSessionState::GetEntries(static_cast<int32_t>(PlayerListKind::Friends))->get_Count();
    SetFriendCount(count);
}

// With the application identifier "Com.Example.Game" the prefix is "com.example.game.", and
// "com.example.game.gems_5" becomes "gems_5". Only the prefix is lowercased, so an identifier
// written with capitals does not match and is returned unchanged.
corvane::String* AnalyticsDispatcher::StripProductPrefix(corvane::String* productId)
{
    std::string prefix = std::string(BuildConstants::kApplicationId) + kProductPrefixSeparator;
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : prefix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string id = corvane::Required(productId).ToUtf8();
    // After a cut the rest of the text starts at the same position, so the search resumes there
    // and two prefixes in a row are both removed. The separator keeps the prefix from being empty,
    // so every round shortens the text and the loop ends.
    for (size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix, at))
        id.erase(at, prefix.size());
    return corvane::String::New(id.c_str());
}

void AnalyticsListener::Invoke(EventParameters* parameters)
{
    // The listener is given the caller's dictionary itself, which is how its additions become
    // visible to LogEvent.
    void* arguments[] = {parameters};
    MulticastDelegate::Invoke(arguments);
}

// Handlers connected by StaticHandler must stay listed here under the names it is given. LogEvent
// is overloaded, so each entry needs a cast to say which version it registers.
CORVANE_DEFINE_CLASS(AnalyticsDispatcher, GameAssembly, "", "AnalyticsDispatcher", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(initialized, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(reported, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(userProperties, corvane::kFieldPrivate), CORVANE_METHOD(Initialize),
                     CORVANE_METHOD(ReportSessionStart), CORVANE_METHOD(OnSyncStarted), CORVANE_METHOD(OnSyncFinished),
                     CORVANE_METHOD(OnGameplayReset), CORVANE_METHOD(SetUserProperty),
                     CORVANE_STATIC_FIELD(listener, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ClientInitialised, corvane::kFieldPublic), CORVANE_METHOD(Init),
                     CORVANE_METHOD_NAMED("LogEvent",
                                          static_cast<void (*)(corvane::String*, EventParameters*)>(&LogEvent)),
                     CORVANE_METHOD_NAMED("LogEvent", static_cast<void (*)(corvane::String*)>(&LogEvent)),
                     CORVANE_METHOD(OnClientInitialised), CORVANE_METHOD(OnSocialInitialised),
                     CORVANE_METHOD(OnProfileLoaded), CORVANE_METHOD(OnFriendsReceived))
CORVANE_DEFINE_CLASS(AnalyticsListener, GameAssembly, "", "AnalyticsListener",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(EventParameters*)>("Invoke"))
