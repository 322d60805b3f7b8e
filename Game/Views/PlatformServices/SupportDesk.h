#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <string>

// Names one FAQ of the support client.
class SupportFaqReference : public corvane::Object
{
    CORVANE_CLASS(SupportFaqReference, corvane::Object)
    static SupportFaqReference* New(corvane::String* faqId);
    corvane::String* get_FaqId() { return faqId; }
    corvane::String* title = nullptr;
    corvane::String* faqId = nullptr;
};

// The game's entry to the customer-support client: installs it at start-up, opens the FAQ list,
// one FAQ or a conversation, tells it who the player is, and tells every root object the number
// of unread support messages (kUnreadMessage, the count boxed as an integer).
class SupportDesk : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SupportDesk, KestrumEngine::CorvaneBehaviour)
    using Options = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    // What the game tells the help desk about the player's game, by key; values are texts, numbers,
    // text arrays and dictionaries of the same kinds.
    using Metadata = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    void Construct();
    // Becomes the instance (a second one destroys its game object), survives scene loads as a
    // root, installs the client and asks it for the unread count.
    void Awake();
    static SupportDesk* get_Instance() { return s_Instance; }
    // The FAQ list, or the referenced FAQ; on a system whose text holds kWebOnlyMarker, the web page.
    static void Open(Options* options, SupportFaqReference* faq);
    static void OpenConversation(Options* options);
    // A conversation that carries the metadata (and the text as the player's first words, when one
    // is given), or the web page on a system whose text holds kWebOnlyMarker. The metadata reaches
    // the support client only: it is never logged.
    static void ShowConversation(Metadata* metadata, corvane::String* text);
    // The FAQ list carrying the metadata, or the web page as for Open.
    static void ShowFaq(Metadata* metadata);
    // The client's count reports: the text as a number, broadcast; a malformed text is logged and
    // changes nothing.
    void OnUnreadCount(corvane::String* text);
    void OnUnreadCountFromServer(corvane::String* text);

    static constexpr char kDefaultDomain[] = "support.kestrum.example";
    static constexpr char kUnreadMessage[] = "OnSupportUnreadCount";
    static constexpr char kWebOnlyMarker[] = "OS 6.";
    static constexpr char kWebPage[] = "https://support.kestrum.example/faq";
    static constexpr char kInstalled[] = "SupportDesk: the support client is installed";
    static constexpr char kOpeningFaq[] = "SupportDesk: opening the FAQ";
    static constexpr char kOpeningConversation[] = "SupportDesk: opening a conversation";
    static constexpr char kConversationShown[] = "SupportDesk: the conversation screen is shown";
    static constexpr char kNoClient[] = "SupportDesk: there is no support client";
    static constexpr char kBadCount[] = "SupportDesk: the unread count is no number: ";
    static constexpr const char* kOptionKeys[3] = {"enableContactUs", "showSearchOnNewConversation", "requireEmail"};
    static constexpr char kFirstOptionValue[] = "AFTER_VIEWING_FAQS";
    static constexpr char kOtherOptionsValue[] = "NO";
    static constexpr char kMetadataOption[] = "customMetadata";
    static constexpr char kFirstWordsOption[] = "conversationPrefillText";

    static inline SupportDesk* s_Instance = nullptr;

    corvane::String* apiKey = nullptr;
    corvane::String* applicationId = nullptr;
    corvane::String* domain = nullptr;
    int32_t unreadCount = 0;

private:
    static bool OpensWebPageInstead();
    static void ShowFaqs(const std::string& optionsJson, const std::string& faqId);
    static void ShowConversationWith(const std::string& optionsJson);
    static std::string OptionsWithMetadata(Metadata* metadata, corvane::String* text);
    void TakeCount(corvane::String* text);
    void Broadcast();
};
