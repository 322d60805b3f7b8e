/*
 * Puts error messages on screen one after another, each in a popup scene loaded on request. Show
 * appends a request to a static queue, and Display connects a binding to the PopupStarted event
 * and asks for the scene. When the popup's Start raises that event, the binding hands over the
 * request and fills in the label. The request stays in the queue while its popup is up, so a
 * non-empty queue means that newcomers wait. OnDestroy takes it out and schedules ShowNext for the
 * one behind it.
 */
#include "Game/Views/PlatformServices/ErrorPopup.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
corvane::String* PopupText(const char* text)
{
    return corvane::String::New(text);
}

// The reason completes a fixed prefix, so kNoSettings logs as "The error popup could not be shown:
// no app settings".
void LogShowFailed(const char* reason)
{
    GameLog::Error(corvane::String::Concat(PopupText(ErrorPopup::kShowFailed), PopupText(reason)));
}

// Clear sets the queue back to null, so code that adds or removes goes through here to get a list.
// get_QueuedCount treats null as 0 and creates nothing.
ErrorPopup::Requests* Queue()
{
    if (ErrorPopup::queue == nullptr)
        ErrorPopup::queue = ErrorPopup::Requests::New();
    return ErrorPopup::queue;
}

// Null when there is no settings instance or when it holds no data; callers must test the result
// before reading it.
AppSettingsData* SettingsData()
{
    AppSettings* settings = AppSettings::FindInstance();
    return settings != nullptr ? settings->get_Data() : nullptr;
}
}

PopupRequest* PopupRequest::New(corvane::String* text, bool fatal)
{
    auto* made = static_cast<PopupRequest*>(corvane::NewObject(corvane::ClassOf<PopupRequest>()));
    made->text = text;
    made->fatal = fatal;
    return made;
}

void PopupStartedHandler::Invoke(ErrorPopup* popup)
{
    void* arguments[] = {popup};
    MulticastDelegate::Invoke(arguments);
}

// The handler is looked up by method name and kept in the binding, because disconnecting later
// needs the same delegate that was connected.
PopupRequestBinding* PopupRequestBinding::New(PopupRequest* request)
{
    auto* made = static_cast<PopupRequestBinding*>(corvane::NewObject(corvane::ClassOf<PopupRequestBinding>()));
    made->request = request;
    made->handler = static_cast<PopupStartedHandler*>(
        EventSubscription::HandlerOf(corvane::ClassOf<PopupStartedHandler>(), made, "OnPopupStarted", 1));
    return made;
}

void PopupRequestBinding::OnPopupStarted(ErrorPopup* popup)
{
    System::MulticastDelegate* mine = handler;
    // Disconnecting comes first, so that the next popup to start does not receive this request as
    // well.
    EventSubscription::Disconnect(ErrorPopup::PopupStarted, mine);
    // Set before the label is examined: Start needs the request even when the popup has no usable
    // text component.
    popup->request = request;
    if (!KestrumEngine::Object::op_Implicit(popup->text) ||
        !KestrumEngine::detail::IsInstanceOf(popup->text, corvane::ClassOf<Text>()))
        return;
    auto* label = static_cast<Text*>(popup->text);
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = request->text;
    // The label's own text is read as the key and then overwritten by the result, so this works
    // once per label.
    label->set_text(Localization::GetWithArgs(label->get_text(), arguments));
}

void ErrorPopup::ShowError(corvane::String* text)
{
    AppSettingsData* data = SettingsData();
    if (data == nullptr)
    {
        LogShowFailed(kNoSettings);
        return;
    }
    Show(text, data->strict);
}

// With an empty queue the message is displayed and then added; otherwise it is just added. For
// example, A arrives at count 0 and is displayed, and B arrives at count 1 and waits until A's
// popup is destroyed.
void ErrorPopup::Show(corvane::String* text, bool fatal)
{
    if (fatalShowing)
        return;
    AppBootstrap* bootstrap = AppBootstrap::get_Instance();
    if (bootstrap == nullptr)
        return;
    if (bootstrap->get_IsPaused())
    {
        GameLog::Info(PopupText(kDroppedMessage));
        return;
    }
    // Listeners hear of a fatal error before the display is tried, so they are told even when the
    // popup cannot be shown.
    if (fatal)
    {
        GameLog::BroadcastToRoots(PopupText(kFatalMessage));
        if (FatalShown != nullptr)
            FatalShown->Invoke();
    }
    PopupRequest* request = PopupRequest::New(text, fatal);
    // Fatal showing is set only once the message is queued: a show that failed must not shut
    // every later message out while nothing is on screen.
    if (Queue()->get_Count() == 0 && !Display(request))
        return;
    // The flag is also set for a fatal message that still waits behind an ordinary one, and from
    // then on Show turns further messages away.
    if (fatal)
        fatalShowing = true;
    Queue()->Add(request);
}

bool ErrorPopup::Display(PopupRequest* request)
{
    AppSettingsData* data = SettingsData();
    if (data == nullptr)
    {
        LogShowFailed(kNoSettings);
        return false;
    }
    // Both settings checks come before the binding is connected. A handler left behind by a failed
    // display would hand its request to some later popup.
    if (corvane::String::IsNullOrEmpty(data->popupSceneName))
    {
        LogShowFailed(kNoSceneName);
        return false;
    }
    PopupRequestBinding* binding = PopupRequestBinding::New(request);
    // Connected before the scene is requested, so the handler is in place when the popup's Start
    // raises the event.
    EventSubscription::Connect(PopupStarted, binding->handler);
    SceneSwitcher::get_Instance()->EnqueueAdditive(data->popupSceneName);
    return true;
}

void ErrorPopup::ShowNext()
{
    // The front request is displayed but not removed, as its popup's OnDestroy does that. One that
    // cannot be displayed gets no popup, so it is removed here.
    if (get_QueuedCount() > 0 && !Display(queue->get_Item(0)))
        queue->RemoveAt(0);
}

// Also true for the message now on screen, since it keeps its place in the queue until its popup
// is destroyed.
bool ErrorPopup::IsQueued(corvane::String* text)
{
    for (int32_t i = 0; i < get_QueuedCount(); ++i)
        if (corvane::String::op_Equality(queue->get_Item(i)->text, text))
            return true;
    return false;
}

void ErrorPopup::Clear()
{
    queue = nullptr;
    fatalShowing = false;
    // Drops bindings still waiting for a popup to start. showNextAction can stay, as it targets a
    // static method and holds nothing of the run.
    PopupStarted = nullptr;
    FatalShown = nullptr;
}

void ErrorPopup::Awake()
{
    Object::DontDestroyOnLoad(get_gameObject());
}

void ErrorPopup::Start()
{
    // The event must be raised before anything reads request, because the binding fills that field
    // during this call.
    if (PopupStarted != nullptr)
        PopupStarted->Invoke(this);
    if (request == nullptr)
    {
        GameLog::Error(PopupText(kNoRequest));
        corvane::Raise(nullptr);
    }
    if (request->fatal && Object::op_Implicit(closeElement))
    {
        closeElement->get_gameObject()->SetActive(false);
        Object::Destroy(closeElement->get_gameObject());
        closeElement = nullptr;
    }
    closed = false;
    // inputBlocked pairs this push with one pop in Close, so the overlay's block is not released
    // twice.
    if (!inputBlocked)
    {
        BusyOverlay::Push(BusyOverlay::kBlockInput);
        inputBlocked = true;
    }
    if (request->fatal)
        KestrumEngine::Time::set_timeScale(0.0f);
    if (Object::op_Implicit(quitElement))
        quitElement->get_gameObject()->SetActive(request->fatal);
}

// Runs its body once. Destroying the object leads to OnDestroy, which calls Close again and stops
// at the closed flag.
void ErrorPopup::Close()
{
    if (closed)
        return;
    if (inputBlocked)
    {
        BusyOverlay::Pop(BusyOverlay::kBlockInput);
        inputBlocked = false;
    }
    closed = true;
    Object::Destroy(get_gameObject());
}

void ErrorPopup::OnDestroy()
{
    StopAllCoroutines();
    // Releases the input block when the object is destroyed without Close, as DestroySelf does.
    Close();
    if (request == nullptr)
        return;
    if (request->fatal)
        fatalShowing = false;
    // If Clear ran while this popup was up, the request is no longer listed and Remove finds
    // nothing to take out.
    Queue()->Remove(request);
    if (Queue()->get_Count() == 0)
        return;
    if (showNextAction == nullptr)
        showNextAction = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ErrorPopup>().FindMethod("ShowNext", 0)));
    // The next display goes through the Coroutines service instead of a coroutine of this
    // component, which is being destroyed.
    Coroutines::InvokeAfter(showNextAction, 0.0f);
}

void ErrorPopup::OnQuitPressed()
{
    if (request != nullptr && request->fatal)
    {
        Close();
        KestrumEngine::Application::Quit();
        return;
    }
    // For an ordinary message the button hides itself and the popup stays open.
    if (Object::op_Implicit(quitElement))
        quitElement->get_gameObject()->SetActive(false);
}

void ErrorPopup::DestroySelf()
{
    Object::Destroy(get_gameObject());
}

namespace
{
// The login and backend errors the game's rules report are shown here. Installed before main: the game is linked
// whole, so every program with the request has this answer too.
struct ErrorRequestsRegistrar
{
    ErrorRequestsRegistrar() { ViewRequests::answers.showError = &ErrorPopup::ShowError; }
} s_ErrorRequestsRegistrar;
}

// These definitions make members findable by name. ShowNext and OnPopupStarted are looked up
// through strings above, so renaming either means changing its string too.
CORVANE_DEFINE_CLASS(PopupRequest, GameAssembly, "", "PopupRequest", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(fatal, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PopupStartedHandler, GameAssembly, "", "PopupStartedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ErrorPopup*)>("Invoke"))
CORVANE_DEFINE_CLASS(PopupRequestBinding, GameAssembly, "", "PopupRequestBinding", corvane::kClassNotPublic,
                     CORVANE_FIELD(request, corvane::kFieldPrivate), CORVANE_FIELD(handler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnPopupStarted))
CORVANE_DEFINE_CLASS(
    ErrorPopup, GameAssembly, "", "ErrorPopup", corvane::kClassPublic,
    CORVANE_FIELD(closeElement, corvane::kFieldPublic), CORVANE_FIELD(quitElement, corvane::kFieldPublic),
    CORVANE_FIELD(extraElement, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic),
    CORVANE_FIELD(request, corvane::kFieldPrivate), CORVANE_FIELD(closed, corvane::kFieldPrivate),
    CORVANE_FIELD(inputBlocked, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(fatalShowing, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(PopupStarted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(FatalShown, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(queue, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(showNextAction, corvane::kFieldPrivate),
    CORVANE_METHOD(ShowError), CORVANE_METHOD(Show), CORVANE_METHOD(ShowNext), CORVANE_METHOD(HasPending),
    CORVANE_METHOD(IsQueued), CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(Close), CORVANE_METHOD(OnClosePressed), CORVANE_METHOD(OnQuitPressed), CORVANE_METHOD(DestroySelf))
