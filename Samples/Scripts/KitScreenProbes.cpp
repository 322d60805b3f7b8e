/*
 * Opens a message dialog or the pausing screen in Start and logs what becomes of it. Both probes
 * poll in Update and use the same pair of latches: seenOpen is set the first time the screen is
 * found open, and seenClosed the first time it is found shut after that. Each line is therefore
 * logged at most once, and a second opening goes unreported. The dialog's answer arrives
 * separately, through methods that log the chosen index.
 */
#include "Samples/Scripts/KitScreenProbes.h"

#include "Game/Model/Presentation/MessageDialogData.h"
#include "Game/Views/Backend/PausingScreen.h"
#include "Game/Views/SaveData/MessageDialog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
namespace
{
void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

void MessageDialogProbe::Start()
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = bodyArgument;
    // The method is looked up once and shared by all instances, while the delegate is made anew
    // and bound to this one. The lookup uses the name and one parameter, so it has to agree with
    // Answered and its registration below.
    static const corvane::Method* answered = corvane::ClassOf<MessageDialogProbe>().FindMethod("Answered", 1);
    auto* callback = static_cast<MessageDialogAnswer*>(
        System::MulticastDelegate::New(corvane::ClassOf<MessageDialogAnswer>(), this, *answered));
    MessageDialog::Show(data, callback, arguments);
}

void MessageDialogProbe::Update()
{
    MessageDialog* open = MessageDialog::FindOpen(data);
    const bool shown = open != nullptr && open->get_IsOpen();
    if (!seenOpen && shown)
    {
        seenOpen = true;
        LogLine("MessageDialogProbe: dialog open");
    }
    // Needs seenOpen because the dialog may not be open yet in the first frames, which would
    // otherwise be logged as closed.
    if (seenOpen && !seenClosed && !shown)
    {
        seenClosed = true;
        LogLine("MessageDialogProbe: dialog closed");
    }
}

void MessageDialogProbe::Answered(MessageDialogResult* result)
{
    LogLine("MessageDialogProbe: answered " + std::to_string(result->index));
}

// Logs "heard" where Answered logs "answered", so the two ways a result reaches this object can be
// told apart in the log.
void MessageDialogProbe::OnMessageDialogResult(MessageDialogResult* result)
{
    LogLine("MessageDialogProbe: heard " + std::to_string(result->index));
}

void PausingScreenProbe::Start()
{
    PausingScreen::Open();
}

void PausingScreenProbe::Update()
{
    auto* screen = KestrumEngine::Object::FindObjectOfType<PausingScreen>();
    // The object is tested before get_IsOpen is called on it, and a screen that cannot be found
    // counts as closed, so its removal is logged as a resume too.
    const bool open = KestrumEngine::Object::op_Implicit(screen) && screen->get_IsOpen();
    // The cast drops the fraction, so a time scale of 0.5 is logged as 0, the same as a full stop.
    const std::string scale = std::to_string(static_cast<int>(KestrumEngine::Time::get_timeScale()));
    if (!seenOpen && open)
    {
        seenOpen = true;
        LogLine("PausingScreenProbe: paused, time scale " + scale);
    }
    if (seenOpen && !seenClosed && !open)
    {
        seenClosed = true;
        LogLine("PausingScreenProbe: resumed, time scale " + scale);
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::MessageDialogProbe, SamplesAssembly, "Showcase", "MessageDialogProbe",
                     corvane::kClassPublic, CORVANE_FIELD(data, corvane::kFieldPublic),
                     CORVANE_FIELD(bodyArgument, corvane::kFieldPublic),
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate), CORVANE_FIELD(seenClosed, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(Answered),
                     CORVANE_METHOD(OnMessageDialogResult))
CORVANE_DEFINE_CLASS(Showcase::PausingScreenProbe, SamplesAssembly, "Showcase", "PausingScreenProbe",
                     corvane::kClassPublic, CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenClosed, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
