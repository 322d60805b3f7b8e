#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Component;
}
namespace System
{
class Action;
}
class ErrorPopup;

// One message the player must acknowledge; fatal ones freeze the game and only quit.
class PopupRequest : public corvane::Object
{
    CORVANE_CLASS(PopupRequest, corvane::Object)
    static PopupRequest* New(corvane::String* text, bool fatal);

    corvane::String* text = nullptr;
    bool fatal = false;
};

// Takes the popup that started.
class PopupStartedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(PopupStartedHandler, System::MulticastDelegate)
    void Invoke(ErrorPopup* popup);
};

// The messages the player must acknowledge, shown one at a time in a modal popup that lives in a
// scene of its own (the app settings name it), loaded additively when a message is to be shown. The
// next queued message shows at the end of the frame its predecessor's popup went. A fatal message
// freezes the game and offers only quitting; while it is up nothing else is queued.
class ErrorPopup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ErrorPopup, KestrumEngine::CorvaneBehaviour)
    using Requests = System::Collections::Generic::List<PopupRequest*>;

    // Fatal when the app settings are strict. Without settings nothing shows and the failure is
    // logged.
    static void ShowError(corvane::String* text);
    // Dropped while a fatal message is up, while there is no start-up component or the application
    // is paused.
    static void Show(corvane::String* text, bool fatal);
    static void ShowNext();
    static bool HasPending() { return get_QueuedCount() > 0; }
    static bool IsQueued(corvane::String* text);
    static int32_t get_QueuedCount() { return queue != nullptr ? queue->get_Count() : 0; }
    static bool get_FatalShowing() { return fatalShowing; }
    // Forgets the queue and the fatal state (a new run).
    static void Clear();

    void Awake();
    void Start();
    void OnDestroy();
    void Close();
    void OnClosePressed() { Close(); }
    void OnQuitPressed();
    void DestroySelf();

    static constexpr char kFatalMessage[] = "OnFatalError";
    // The message itself is not logged: server texts may carry what no log should.
    static constexpr char kDroppedMessage[] = "An error notice was dropped while the application is paused";
    static constexpr char kShowFailed[] = "The error popup could not be shown: ";
    static constexpr char kNoSettings[] = "no app settings";
    static constexpr char kNoSceneName[] = "the app settings name no popup scene";
    static constexpr char kNoRequest[] = "The error popup started without a message";

    KestrumEngine::Component* closeElement = nullptr;
    KestrumEngine::Component* quitElement = nullptr;
    KestrumEngine::Component* extraElement = nullptr;
    // The UI text whose text is the localization key of the message (placeholder 1).
    KestrumEngine::Component* text = nullptr;
    PopupRequest* request = nullptr;
    bool closed = false;
    bool inputBlocked = false;

    static inline bool fatalShowing = false;
    static inline PopupStartedHandler* PopupStarted = nullptr;
    static inline System::Action* FatalShown = nullptr;
    static inline Requests* queue = nullptr;
    static inline System::Action* showNextAction = nullptr;

private:
    // Whether the popup scene's load was asked for.
    static bool Display(PopupRequest* request);
};

// Waits for the next popup to start, hands it its request once and lets go of the event.
class PopupRequestBinding : public corvane::Object
{
    CORVANE_CLASS(PopupRequestBinding, corvane::Object)
    static PopupRequestBinding* New(PopupRequest* request);
    void OnPopupStarted(ErrorPopup* popup);

    PopupRequest* request = nullptr;
    PopupStartedHandler* handler = nullptr;
};
