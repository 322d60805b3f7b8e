#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Operations for the game running in a web page or a desktop window: reply members of the social
// network's web requests, the page address's query, the window's size and a call to the page.
class WebPageSupport : public corvane::Object
{
    CORVANE_CLASS(WebPageSupport, corvane::Object)
    using JsonObject = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using JsonList = System::Collections::Generic::List<corvane::Object*>;
    using TextMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // The reader's result when it is an object, else null.
    static JsonObject* ParseObject(corvane::String* json);
    // The request list's data list; an empty list without the list member. Members of other
    // kinds raise the invalid-cast error.
    static JsonList* RequestList(corvane::String* json);
    // Sender id -> sender name of every element of the data list (a repeated id raises the
    // argument error); empty without the data member.
    static TextMap* SenderMap(corvane::String* json);
    // The window 3/4 as wide as the screen is high (halves to even), as high, full screen as now.
    static void PortraitWindow();
    static bool WindowTooSmall();
    // Hands kPageScript to the hosting page; the empty text.
    static corvane::String* PageCall();
    // Key -> value of the address's query; a later equal key replaces the earlier, a part without
    // exactly one '=' is skipped; empty without a '?'.
    static TextMap* QueryMap(corvane::String* url);

    static constexpr char kRequestsMember[] = "apprequests";
    static constexpr char kDataMember[] = "data";
    static constexpr char kSenderIdKey[] = "id";
    static constexpr char kSenderNameKey[] = "name";
    static constexpr char kSendersBefore[] = "WebPageSupport: ";
    static constexpr char kSendersAfter[] = " senders";
    static constexpr char kPageCallLine[] = "WebPageSupport: calling the hosting page";
    static constexpr char kPageScript[] = "window.focus()";
};

// One group of touches the touch tracking follows: its fingers and their positions, whether it
// is still active and when it began (real time since start-up).
class TouchGroup : public corvane::Object
{
    CORVANE_CLASS(TouchGroup, corvane::Object)
    static TouchGroup* New(int32_t fingerId, KestrumEngine::Vector2 position);
    System::Collections::Generic::List<int32_t>* fingerIds = nullptr;
    System::Collections::Generic::List<KestrumEngine::Vector2>* positions = nullptr;
    corvane::Object* tag = nullptr;
    bool active = true;
    float startTime = 0;
};
