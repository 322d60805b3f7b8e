/*
 * Opens the on-screen keyboard in Start and keeps its handle, then polls that handle each frame
 * until the input is done and logs the outcome. The handle is kept after that, so `reported` is
 * what stops Update from logging the same result again in each later frame.
 */
#include "Samples/Scripts/KeyboardEntryProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
void KeyboardEntryProbe::Start()
{
    keyboard = KestrumEngine::TouchScreenKeyboard::Open(
        corvane::String::Empty(), KestrumEngine::TouchScreenKeyboardType::Default, true, multiline, false, false,
        placeholder != nullptr ? placeholder : corvane::String::Empty());
    KestrumEngine::Debug::Log(corvane::String::New("KeyboardEntryProbe: opened"));
}

void KeyboardEntryProbe::Update()
{
    if (keyboard == nullptr || reported || !keyboard->get_done())
        return;
    reported = true;
    std::string text = keyboard->get_text()->ToUtf8();
    // Keeps the log entry on one line. The replacement is two characters long, so the search
    // resumes two further on: in "a", line feed, "b" the match is at 1, the text becomes a\nb, and
    // the next search starts at 3, on the "b".
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    const std::string line = std::string("KeyboardEntryProbe: done, canceled ") +
                             (keyboard->get_wasCanceled() ? "True" : "False") + ", text \"" + text + "\"";
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::KeyboardEntryProbe, SamplesAssembly, "Showcase", "KeyboardEntryProbe",
                     corvane::kClassPublic, CORVANE_FIELD(multiline, corvane::kFieldPublic),
                     CORVANE_FIELD(placeholder, corvane::kFieldPublic), CORVANE_FIELD(keyboard, corvane::kFieldPrivate),
                     CORVANE_FIELD(reported, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
