/*
 * Wraps the native support client for the game: Awake installs it, the static methods open its
 * screens, and its count reports come back as text to the instance. Opening a screen turns the
 * options into JSON, sets the current player and then calls the client. The unread count lives on
 * the instance and is broadcast after each accepted report and whenever a conversation is opened.
 * SupportClientExists is asked before the client is installed or a screen is opened.
 */
#include "Game/Views/PlatformServices/SupportDesk.h"

#include "Assets/Plugins/iOS/SupportNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Screen/SystemInfo.h"

#include <string>

namespace
{
// Null becomes an empty string, so the native calls get a valid pointer.
std::string DeskUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// Without options the client still gets a valid, empty JSON object.
std::string DeskOptions(SupportDesk::Options* options)
{
    return options != nullptr ? DeskUtf8(DictListJson::Serialize(options)) : std::string("{}");
}

void DeskSetUser()
{
    // There may be no account yet; the client then gets an empty identifier.
    PlayerListEntry* account = BackendSessionState::Account;
    ::SupportSetUserIdentifier(account != nullptr ? DeskUtf8(account->PlayerId).c_str() : "");
}
}

// Only the id is set; the title stays null.
SupportFaqReference* SupportFaqReference::New(corvane::String* id)
{
    auto* reference = static_cast<SupportFaqReference*>(corvane::NewObject(corvane::ClassOf<SupportFaqReference>()));
    reference->faqId = id;
    return reference;
}

// Registered as the constructor, so the domain has its default before Awake hands it to the
// client.
void SupportDesk::Construct()
{
    domain = corvane::String::New(kDefaultDomain);
}

void SupportDesk::Awake()
{
    // Nothing clears s_Instance when a desk is destroyed, so the pointer can be stale. The last
    // test lets a new desk take over from a destroyed one, and callers of get_Instance need the
    // same test.
    if (s_Instance != nullptr && s_Instance != this && KestrumEngine::Object::op_Implicit(s_Instance))
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    if (KestrumEngine::Object::op_Equality(get_transform()->get_parent(), nullptr))
        KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
    auto* options = Options::New();
    // The first key gets its own value; the other two share kOtherOptionsValue.
    options->Add(corvane::String::New(kOptionKeys[0]), corvane::String::New(kFirstOptionValue));
    options->Add(corvane::String::New(kOptionKeys[1]), corvane::String::New(kOtherOptionsValue));
    options->Add(corvane::String::New(kOptionKeys[2]), corvane::String::New(kOtherOptionsValue));
    // Without a client the desk is still the instance, with an unread count of 0. The install call
    // also passes this game object's name along with the settings.
    if (!::SupportClientExists())
        return;
    ::SupportInstall(DeskUtf8(apiKey).c_str(), DeskUtf8(domain).c_str(), DeskUtf8(applicationId).c_str(),
                     DeskOptions(options).c_str(), DeskUtf8(get_gameObject()->get_name()).c_str());
    ::SupportRequestUnreadCount(true);
    GameLog::Verbose(corvane::String::New(kInstalled));
}

// True means the web page was opened and the caller has nothing left to do.
bool SupportDesk::OpensWebPageInstead()
{
    // The marker may stand anywhere in the text. "OS 6.1" holds it, but "OS 16.1" does not, since
    // a 1 follows the space there.
    if (DeskUtf8(KestrumEngine::SystemInfo::get_operatingSystem()).find(kWebOnlyMarker) == std::string::npos)
        return false;
    KestrumEngine::Application::OpenURL(corvane::String::New(kWebPage));
    return true;
}

void SupportDesk::Open(Options* options, SupportFaqReference* faq)
{
    if (OpensWebPageInstead())
        return;
    // A missing reference and one with an empty id both lead to the FAQ list.
    ShowFaqs(DeskOptions(options), faq != nullptr ? DeskUtf8(faq->get_FaqId()) : std::string());
}

void SupportDesk::ShowFaq(Metadata* metadata)
{
    if (OpensWebPageInstead())
        return;
    ShowFaqs(OptionsWithMetadata(metadata, nullptr), std::string());
}

void SupportDesk::ShowFaqs(const std::string& optionsJson, const std::string& faqId)
{
    if (!::SupportClientExists())
    {
        GameLog::Error(corvane::String::New(kNoClient));
        return;
    }
    GameLog::Info(corvane::String::New(kOpeningFaq));
    // Set again before each screen, so the client knows the account of this moment and not that of
    // start-up.
    DeskSetUser();
    if (faqId.empty())
        ::SupportShowFAQs(optionsJson.c_str());
    else
        ::SupportShowSingleFAQ(faqId.c_str(), optionsJson.c_str());
}

void SupportDesk::OpenConversation(Options* options)
{
    ShowConversationWith(DeskOptions(options));
}

void SupportDesk::ShowConversation(Metadata* metadata, corvane::String* text)
{
    if (OpensWebPageInstead())
        return;
    ShowConversationWith(OptionsWithMetadata(metadata, text));
}

void SupportDesk::ShowConversationWith(const std::string& optionsJson)
{
    // The instance is needed as well as the client, because its count is reset once the
    // conversation opens.
    if (!::SupportClientExists() || s_Instance == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoClient));
        return;
    }
    GameLog::Info(corvane::String::New(kOpeningConversation));
    DeskSetUser();
    KestrumEngine::Debug::Log(corvane::String::New(kConversationShown));
    ::SupportShowConversation(optionsJson.c_str());
    // Opening the conversation counts as reading it. The zero is broadcast at once, so listeners
    // need not wait for the client's next report.
    s_Instance->unreadCount = 0;
    s_Instance->Broadcast();
}

std::string SupportDesk::OptionsWithMetadata(Metadata* metadata, corvane::String* text)
{
    // The outer dictionary is a Metadata too, because one of its values is itself a dictionary.
    // With null metadata and the text "Hi" it holds an empty dictionary under kMetadataOption and
    // "Hi" under kFirstWordsOption; with an empty text the second key is left out.
    auto* options = Metadata::New();
    options->Add(corvane::String::New(kMetadataOption), metadata != nullptr ? metadata : Metadata::New());
    if (!corvane::String::IsNullOrEmpty(text))
        options->Add(corvane::String::New(kFirstWordsOption), text);
    return DeskUtf8(DictListJson::Serialize(options));
}

void SupportDesk::OnUnreadCount(corvane::String* text)
{
    TakeCount(text);
}

void SupportDesk::OnUnreadCountFromServer(corvane::String* text)
{
    TakeCount(text);
}

void SupportDesk::TakeCount(corvane::String* text)
{
    try
    {
        // The field is written only once the conversion has succeeded. "3" stores 3 and null
        // stores 0, both broadcast; "x" throws, so the old count stays and nothing is sent.
        unreadCount = text != nullptr ? System::Convert::ToInt32(text) : 0;
    }
    catch (const corvane::ScriptThrow&)
    {
        GameLog::Warning(corvane::String::New((std::string(kBadCount) + DeskUtf8(text)).c_str()));
        return;
    }
    Broadcast();
}

void SupportDesk::Broadcast()
{
    GameLog::BroadcastToRoots(corvane::String::New(kUnreadMessage),
                              corvane::Box(corvane::ClassOf<int32_t>(), &unreadCount));
}

CORVANE_DEFINE_CLASS(SupportFaqReference, GameAssembly, "", "SupportFaqReference", corvane::kClassPublic,
                     CORVANE_FIELD(title, corvane::kFieldPublic), CORVANE_FIELD(faqId, corvane::kFieldPublic),
                     CORVANE_METHOD(get_FaqId))
CORVANE_DEFINE_CLASS(SupportDesk, GameAssembly, "", "SupportDesk", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_FIELD(apiKey, corvane::kFieldPublic), CORVANE_FIELD(applicationId, corvane::kFieldPublic),
                     CORVANE_FIELD(domain, corvane::kFieldPublic), CORVANE_FIELD(unreadCount, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &SupportDesk::Construct), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Open), CORVANE_METHOD(OpenConversation), CORVANE_METHOD(ShowConversation),
                     CORVANE_METHOD(ShowFaq), CORVANE_METHOD(OnUnreadCount), CORVANE_METHOD(OnUnreadCountFromServer))
