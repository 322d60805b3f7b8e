/*
 * Reads JSON replies and page addresses into managed collections, sizes the window and sends a
 * script to the hosting page. The JSON operations start from DictListJson::Deserialize;
 * RequestList and SenderMap go through PageObject and PageCast, which raise on a wrongly typed
 * value, while ParseObject answers null for one. The operations are static and share nothing but
 * the constants in the header. TouchGroup is a separate record, built by its own New.
 */
#include "Game/Model/PlatformServices/WebPageSupport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"

#include <string>
#include <vector>

namespace
{
// Casts as the managed language does: null passes through as null, and a value of another class
// raises. A null result is therefore still possible, which is why RequestList and SenderMap put
// corvane::Required around it before they use a reference.
template<class T>
T* PageCast(corvane::Object* value)
{
    if (value == nullptr || BackendJson::IsInstance(value, corvane::ClassOf<T>()))
        return static_cast<T*>(value);
    // Control must not come back from this call, since no return follows it.
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                            "Specified cast is not valid.");
}

// A null reader result stays null, but a root of another kind, such as a list, raises the cast
// error.
WebPageSupport::JsonObject* PageObject(corvane::String* json)
{
    return PageCast<WebPageSupport::JsonObject>(DictListJson::Deserialize(json));
}

corvane::String* PageKey(const char* text)
{
    return corvane::String::New(text);
}
}

WebPageSupport::JsonObject* WebPageSupport::ParseObject(corvane::String* json)
{
    // A root of another kind gives null here instead of the exception PageObject raises, so a
    // caller can try a text without handling an error.
    corvane::Object* value = DictListJson::Deserialize(json);
    return value != nullptr && BackendJson::IsInstance(value, corvane::ClassOf<JsonObject>())
               ? static_cast<JsonObject*>(value)
               : nullptr;
}

WebPageSupport::JsonList* WebPageSupport::RequestList(corvane::String* json)
{
    JsonObject* root = PageObject(json);
    corvane::Object* requests = nullptr;
    // Only a null root or an absent member gives the empty list. A member that is present but null
    // passes this test and reaches Required below.
    if (root == nullptr || !root->TryGetValue(PageKey(kRequestsMember), &requests))
        return JsonList::New();
    JsonObject& members = corvane::Required(PageCast<JsonObject>(requests));
    // get_Item expects the key to be there, unlike TryGetValue above, so a request object without
    // its data is an error and not an empty list. A null data value comes back as null.
    return PageCast<JsonList>(members.get_Item(PageKey(kDataMember)));
}

WebPageSupport::TextMap* WebPageSupport::SenderMap(corvane::String* json)
{
    TextMap* senders = TextMap::New();
    JsonObject* root = PageObject(json);
    corvane::Object* data = nullptr;
    if (root == nullptr || !root->TryGetValue(PageKey(kDataMember), &data))
        return senders;
    JsonList& list = corvane::Required(PageCast<JsonList>(data));
    GameLog::Info(
        corvane::String::New((std::string(kSendersBefore) + std::to_string(list.get_Count()) + kSendersAfter).c_str()));
    for (int32_t i = 0; i < list.get_Count(); ++i)
    {
        JsonObject& element = corvane::Required(PageCast<JsonObject>(list.get_Item(i)));
        // Both values must be strings, or the cast raises. Elements with id "7", name "Ann" and id
        // "9", name "Bo" give the map 7 -> Ann, 9 -> Bo. Add, unlike set_Item, refuses a key that
        // is already there.
        senders->Add(PageCast<corvane::String>(element.get_Item(PageKey(kSenderIdKey))),
                     PageCast<corvane::String>(element.get_Item(PageKey(kSenderNameKey))));
    }
    return senders;
}

void WebPageSupport::PortraitWindow()
{
    const int32_t height = KestrumEngine::Screen::get_height();
    // A height of 1080 gives 810. Halves show the rounding: 1022 gives 766.5 and so 766, while
    // 1026 gives 769.5 and so 770.
    const auto width = static_cast<int32_t>(System::Math::Round(0.75 * height));
    KestrumEngine::Screen::SetResolution(width, height, KestrumEngine::Screen::get_fullScreen());
}

bool WebPageSupport::WindowTooSmall()
{
    // One short side is enough: 9 by 600 is too small, 10 by 10 is not.
    return KestrumEngine::Screen::get_width() < 10 || KestrumEngine::Screen::get_height() < 10;
}

corvane::String* WebPageSupport::PageCall()
{
    GameLog::Info(corvane::String::New(kPageCallLine));
    // Nothing from the script is handed back; the caller gets the empty text whatever the page
    // does.
    KestrumEngine::Application::EvaluateExternalScript(corvane::String::New(kPageScript));
    return corvane::String::New("");
}

WebPageSupport::TextMap* WebPageSupport::QueryMap(corvane::String* url)
{
    TextMap* query = TextMap::New();
    // A null address is read as empty text, so it ends in the empty map.
    const std::vector<std::string> pieces = TextUtil::Split(url != nullptr ? url->ToUtf8() : std::string(), '?');
    if (pieces.size() < 2)
        return query;
    // Only the text between the first and second '?' is read. From "page?a=1&b&c=2=3&a=4", b has
    // one piece and c three, so both are skipped, and the second a replaces the first, leaving a
    // -> 4. Keys and values are stored as written, without percent-decoding.
    for (const std::string& part : TextUtil::Split(pieces[1], '&'))
    {
        const std::vector<std::string> pair = TextUtil::Split(part, '=');
        if (pair.size() == 2)
            query->set_Item(corvane::String::New(pair[0].c_str()), corvane::String::New(pair[1].c_str()));
    }
    return query;
}

TouchGroup* TouchGroup::New(int32_t fingerId, KestrumEngine::Vector2 position)
{
    auto* group = static_cast<TouchGroup*>(corvane::NewObject(corvane::ClassOf<TouchGroup>()));
    group->fingerIds = System::Collections::Generic::List<int32_t>::New();
    group->positions = System::Collections::Generic::List<KestrumEngine::Vector2>::New();
    // The id and the position go in together, so index 0 of both lists describes the same finger.
    group->fingerIds->Add(fingerId);
    group->positions->Add(position);
    group->active = true;
    group->startTime = KestrumEngine::Time::get_realtimeSinceStartup();
    return group;
}

// Abstract and sealed together are how the managed runtime marks a static class, one that can be
// neither created nor derived from.
CORVANE_DEFINE_CLASS(WebPageSupport, GameAssembly, "", "WebPageSupport",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD(ParseObject), CORVANE_METHOD(RequestList), CORVANE_METHOD(SenderMap),
                     CORVANE_METHOD(PortraitWindow), CORVANE_METHOD(WindowTooSmall), CORVANE_METHOD(PageCall),
                     CORVANE_METHOD(QueryMap))
CORVANE_DEFINE_CLASS(TouchGroup, GameAssembly, "", "TouchGroup", corvane::kClassPublic,
                     CORVANE_FIELD(fingerIds, corvane::kFieldPublic), CORVANE_FIELD(positions, corvane::kFieldPublic),
                     CORVANE_FIELD(tag, corvane::kFieldPublic), CORVANE_FIELD(active, corvane::kFieldPublic),
                     CORVANE_FIELD(startTime, corvane::kFieldPublic))
