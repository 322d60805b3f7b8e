/*
 * Starts the microblog client from the keys set on a scene object and writes a log line for each
 * event the client raises. The initializer runs once in Start and hands the keys on. The listener
 * builds one delegate per event from a table of method names, adds them all when enabled and
 * removes the same ones when disabled; each handler then passes its text to Note, which builds the
 * line. A static flag shared by all listeners lets the first one to wake stay and makes later ones
 * destroy their objects.
 */
#include "Game/Views/PlatformServices/MicroblogComponents.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace
{
// Null and empty text count alike as not given.
bool MicroblogTextGiven(corvane::String* text)
{
    return text != nullptr && text->GetLength() > 0;
}

// One handler method, identified by its name and its number of parameters. Both must agree with
// the method's declaration, because MicroblogHandler looks the method up by the pair.
struct MicroblogHandlerRow
{
    const char* method;
    int parameters;
};

// In the order Subscribe adds them.
constexpr MicroblogHandlerRow kMicroblogHandlers[] = {
    {"OnSignedIn", 0},       {"OnSignInFailed", 1},        {"OnSignedOut", 0},          {"OnUserInfoArrived", 1},
    {"OnUserInfoFailed", 1}, {"OnHomeTimelineArrived", 1}, {"OnHomeTimelineFailed", 1}, {"OnMessagePosted", 0},
    {"OnMessageFailed", 1},  {"OnScreenshotPosted", 0},    {"OnScreenshotFailed", 1},   {"OnImagePosted", 0},
    {"OnImageFailed", 1},    {"OnAccountFollowed", 1},     {"OnFollowFailed", 2},
};
constexpr size_t kMicroblogHandlerCount = sizeof(kMicroblogHandlers) / sizeof(kMicroblogHandlers[0]);
// Guards the number of rows, which must equal the slots filled and the events walked in Subscribe.
// It does not check their order: a row moved without its slot and its event still compiles.
static_assert(kMicroblogHandlerCount == 15);

// Takes the handler at index and moves index on, so the sequence of calls decides which handler
// meets which event. D is deduced from the event, and the static_cast trusts that the slot was
// built with that same delegate type. The event is taken by reference, so the helper acts on the
// event field itself and not on a copy.
template<class D>
void MicroblogSubscribe(D*& event, corvane::Array<System::MulticastDelegate*>* handlers, size_t& index, bool add)
{
    auto* handler = static_cast<D*>(handlers->Data()[index++]);
    if (add)
        EventSubscription::Connect(event, handler);
    else
        EventSubscription::Leave(event, handler);
}

// Makes a delegate of type D bound to the target. The lookup result is dereferenced at once, so a
// row must name an existing method with that parameter count.
template<class D>
System::MulticastDelegate* MicroblogHandler(corvane::Object* target, const MicroblogHandlerRow& row)
{
    return System::MulticastDelegate::New(
        corvane::ClassOf<D>(), target,
        *corvane::ClassOf<MicroblogLogListener>().FindMethod(row.method, row.parameters));
}
}

void MicroblogInitializer::Start()
{
    // One missing value is enough to stop: the client is then left uninitialised and a warning is
    // logged instead.
    if (!MicroblogTextGiven(consumerKey) || !MicroblogTextGiven(consumerSecret))
    {
        GameLog::Warning(corvane::String::New(kMissingLine));
        return;
    }
    GameLog::Info(corvane::String::New(kInitializingLine));
    MicroblogClient::get_Instance()->Initialize(consumerKey, consumerSecret);
}

void MicroblogLogListener::Awake()
{
    // Another listener is already live. Returning here keeps this one from taking the flag, moving
    // its root across scenes or preparing the client again.
    if (s_Alive)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Alive = true;
    m_IsTheLiveOne = true;
    // The root carries the object and every ancestor across scene loads.
    KestrumEngine::Transform* root = get_transform();
    // For a listener at World/Services/Log the loop climbs from Log through Services to World, so
    // whatever else sits under World is kept as well.
    while (!KestrumEngine::Object::op_Equality(root->get_parent(), nullptr))
        root = root->get_parent();
    KestrumEngine::Object::DontDestroyOnLoad(root->get_gameObject());
    MicroblogClient::get_Instance()->Prepare();
}

// A duplicate that destroyed itself in Awake also ends up here. Its m_IsTheLiveOne is still false,
// so it leaves s_Alive set for the listener that remains; when the live one goes, a later listener
// can take its place.
void MicroblogLogListener::OnDestroy()
{
    if (m_IsTheLiveOne)
        s_Alive = false;
}

void MicroblogLogListener::OnEnable()
{
    Subscribe(true);
}

void MicroblogLogListener::OnDisable()
{
    Subscribe(false);
}

// Adds or removes all fifteen handlers. The delegates are built on the first add and then kept in
// m_Handlers, so a later disable and enable work with the same objects. A removal before any add
// has nothing to undo and returns without building them.
void MicroblogLogListener::Subscribe(bool add)
{
    if (m_Handlers == nullptr)
    {
        if (!add)
            return;
        using E = MicroblogEvents;
        m_Handlers = corvane::Array<System::MulticastDelegate*>::New(kMicroblogHandlerCount);
        System::MulticastDelegate** slots = m_Handlers->Data();
        const MicroblogHandlerRow* rows = kMicroblogHandlers;
        // Slot, row and event share one index: slot 1 holds the delegate for OnSignInFailed and is
        // the second one taken below, for SignInFailed. The type argument has to be the delegate
        // type of that event.
        slots[0] = MicroblogHandler<E::Notice>(this, rows[0]);
        slots[1] = MicroblogHandler<E::ErrorEvent>(this, rows[1]);
        slots[2] = MicroblogHandler<E::Notice>(this, rows[2]);
        slots[3] = MicroblogHandler<E::UserEvent>(this, rows[3]);
        slots[4] = MicroblogHandler<E::ErrorEvent>(this, rows[4]);
        slots[5] = MicroblogHandler<E::TimelineEvent>(this, rows[5]);
        slots[6] = MicroblogHandler<E::ErrorEvent>(this, rows[6]);
        slots[7] = MicroblogHandler<E::Notice>(this, rows[7]);
        slots[8] = MicroblogHandler<E::ErrorEvent>(this, rows[8]);
        slots[9] = MicroblogHandler<E::Notice>(this, rows[9]);
        slots[10] = MicroblogHandler<E::ErrorEvent>(this, rows[10]);
        slots[11] = MicroblogHandler<E::Notice>(this, rows[11]);
        slots[12] = MicroblogHandler<E::ErrorEvent>(this, rows[12]);
        slots[13] = MicroblogHandler<E::AccountEvent>(this, rows[13]);
        slots[14] = MicroblogHandler<E::FollowFailedEvent>(this, rows[14]);
    }
    size_t index = 0;
    MicroblogSubscribe(MicroblogEvents::SignedIn, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::SignInFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::SignedOut, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::UserInfoArrived, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::UserInfoFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::HomeTimelineArrived, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::HomeTimelineFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::MessagePosted, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::MessageFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::ScreenshotPosted, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::ScreenshotFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::ImagePosted, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::ImageFailed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::AccountFollowed, m_Handlers, index, add);
    MicroblogSubscribe(MicroblogEvents::FollowFailed, m_Handlers, index, add);
}

// Builds one line from the class name, the text and up to two details, leaving out a detail that
// is null. With the text "follow failed:", the account "abc" and the error "not found" it logs
// "MicroblogLogListener: follow failed: abc not found".
void MicroblogLogListener::Note(const char* what, corvane::String* detail, corvane::String* more)
{
    if (!loggingEnabled)
        return;
    std::string line = std::string(corvane::ClassOf<MicroblogLogListener>().GetName()) + ": " + what;
    if (detail != nullptr)
        line += " " + detail->ToUtf8();
    if (more != nullptr)
        line += " " + more->ToUtf8();
    GameLog::Info(corvane::String::New(line.c_str()));
}

void MicroblogLogListener::OnSignedIn()
{
    Note("signed in");
}

void MicroblogLogListener::OnSignInFailed(corvane::String* error)
{
    Note("sign-in failed:", error);
}

void MicroblogLogListener::OnSignedOut()
{
    Note("signed out");
}

void MicroblogLogListener::OnUserInfoArrived(MicroblogUser* user)
{
    // A null user gives two null details, so the line carries just the fixed text.
    Note("user information arrived:", user != nullptr ? user->name : nullptr,
         user != nullptr ? user->screenName : nullptr);
}

void MicroblogLogListener::OnUserInfoFailed(corvane::String* error)
{
    Note("user information failed:", error);
}

void MicroblogLogListener::OnHomeTimelineArrived(System::Collections::Generic::List<MicroblogTimelineEntry*>* entries)
{
    Note("home timeline arrived");
    // Note returns early by itself when logging is off, but the entry lines below bypass Note, so
    // the switch is tested again here.
    if (!loggingEnabled || entries == nullptr)
        return;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MicroblogTimelineEntry* entry = entries->get_Item(i);
        // A null entry is skipped without renumbering: the numbers logged remain positions in the
        // list.
        if (entry == nullptr)
            continue;
        std::string line =
            std::string(corvane::ClassOf<MicroblogLogListener>().GetName()) + ": entry " + std::to_string(i);
        // A null field still adds its separating space, unlike a null detail in Note. An entry
        // with id 7, no author and the text "hi" ends in "entry 0 7  hi", with two spaces where
        // the author would be.
        for (corvane::String* field : {entry->id, entry->author, entry->text})
            line += " " + (field != nullptr ? field->ToUtf8() : std::string());
        GameLog::Info(corvane::String::New(line.c_str()));
    }
}

void MicroblogLogListener::OnHomeTimelineFailed(corvane::String* error)
{
    Note("home timeline failed:", error);
}

void MicroblogLogListener::OnMessagePosted()
{
    Note("message posted");
}

void MicroblogLogListener::OnMessageFailed(corvane::String* error)
{
    Note("message failed:", error);
}

void MicroblogLogListener::OnScreenshotPosted()
{
    Note("screenshot posted");
}

void MicroblogLogListener::OnScreenshotFailed(corvane::String* error)
{
    Note("screenshot failed:", error);
}

void MicroblogLogListener::OnImagePosted()
{
    Note("image posted");
}

void MicroblogLogListener::OnImageFailed(corvane::String* error)
{
    Note("image failed:", error);
}

void MicroblogLogListener::OnAccountFollowed(corvane::String* account)
{
    Note("account followed:", account);
}

void MicroblogLogListener::OnFollowFailed(corvane::String* account, corvane::String* error)
{
    Note("follow failed:", account, error);
}

// MicroblogHandler finds the handlers by name, so renaming one means changing its declaration, its
// entry here and its row in kMicroblogHandlers together.
CORVANE_DEFINE_CLASS(MicroblogInitializer, GameAssembly, "", "MicroblogInitializer", corvane::kClassPublic,
                     CORVANE_FIELD(consumerKey, corvane::kFieldPublic),
                     CORVANE_FIELD(consumerSecret, corvane::kFieldPublic), CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(
    MicroblogLogListener, GameAssembly, "", "MicroblogLogListener", corvane::kClassPublic,
    CORVANE_FIELD(loggingEnabled, corvane::kFieldPublic), CORVANE_FIELD(m_IsTheLiveOne, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Handlers, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Alive, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(Prepare), CORVANE_METHOD(OnSignedIn), CORVANE_METHOD(OnSignInFailed), CORVANE_METHOD(OnSignedOut),
    CORVANE_METHOD(OnUserInfoArrived), CORVANE_METHOD(OnUserInfoFailed), CORVANE_METHOD(OnHomeTimelineArrived),
    CORVANE_METHOD(OnHomeTimelineFailed), CORVANE_METHOD(OnMessagePosted), CORVANE_METHOD(OnMessageFailed),
    CORVANE_METHOD(OnScreenshotPosted), CORVANE_METHOD(OnScreenshotFailed), CORVANE_METHOD(OnImagePosted),
    CORVANE_METHOD(OnImageFailed), CORVANE_METHOD(OnAccountFollowed), CORVANE_METHOD(OnFollowFailed))
