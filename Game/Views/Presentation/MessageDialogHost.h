#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class MessageDialogAnswer;
class MessageDialogData;

// Shows and closes the message dialog; one lives at a time, and a second one removes itself as it
// wakes.
class MessageDialogHost : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MessageDialogHost, KestrumEngine::CorvaneBehaviour)

public:
    // The live host, or null.
    static MessageDialogHost* get_Instance();

    // Queues the request and shows the dialog screen of dialogScreenName; a dialog already open
    // answers its own request first. A request without data is logged as an error and dropped.
    void Show(MessageDialogData* data, MessageDialogAnswer* callback, corvane::Array<corvane::Object*>* arguments);
    // Hides the dialog when it is open.
    void Close();

    // Engine messages.
    void Awake();
    void OnDestroy();

    static constexpr char kDefaultScreenName[] = "MessageDialog";
    static constexpr char kSecondHostMessage[] = "A second message dialog host was removed";
    static constexpr char kNoDataMessage[] = "A message dialog was asked for without its data; nothing is shown";

    corvane::String* dialogScreenName = nullptr;

    static inline MessageDialogHost* s_Instance = nullptr;

private:
    corvane::String* ScreenName();
};
