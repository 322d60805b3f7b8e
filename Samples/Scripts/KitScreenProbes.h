#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class MessageDialogData;
class MessageDialogResult;

namespace Showcase
{
// The message dialog sample's fixture and witness: at start it asks the host for its dialog with
// one body argument; it logs "MessageDialogProbe: dialog open" once the dialog shows the data,
// "MessageDialogProbe: answered N" from its answer callback, "MessageDialogProbe: heard N" from the
// broadcast to the root objects, and "MessageDialogProbe: dialog closed" once it went.
class MessageDialogProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MessageDialogProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void Answered(MessageDialogResult* result);
    void OnMessageDialogResult(MessageDialogResult* result);

    MessageDialogData* data = nullptr;
    corvane::String* bodyArgument = nullptr;
    bool seenOpen = false;
    bool seenClosed = false;
};

// The pausing screen sample's fixture and witness: at start it opens the pause; it logs
// "PausingScreenProbe: paused, time scale 0" once the screen is open and "PausingScreenProbe:
// resumed, time scale 1" once it closed and the time runs again.
class PausingScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PausingScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    bool seenOpen = false;
    bool seenClosed = false;
};
}
