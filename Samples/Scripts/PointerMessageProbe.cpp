/*
 * Writes a log line for the pointer messages sent to its object, all through one helper that adds
 * the object's name. The two messages that repeat are held to one line by a flag each, which the
 * message that begins the gesture clears.
 */
#include "Samples/Scripts/PointerMessageProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
void PointerMessageProbe::Note(const char* message)
{
    const std::string line = "PointerMessageProbe: " + get_gameObject()->get_name()->ToUtf8() + " " + message;
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

void PointerMessageProbe::MouseEntered()
{
    // Cleared on entry, so each visit logs its first hover: enter, hover, hover, exit, enter,
    // hover gives two "hovering" lines.
    hovering = false;
    Note("entered");
}

void PointerMessageProbe::MouseHovering()
{
    if (!hovering)
        Note("hovering");
    hovering = true;
}

void PointerMessageProbe::MouseExited()
{
    Note("exited");
}

void PointerMessageProbe::MousePressed()
{
    // A new press lets the next drag be logged once more.
    dragging = false;
    Note("pressed");
}

void PointerMessageProbe::MouseDragged()
{
    if (!dragging)
        Note("dragged");
    dragging = true;
}

void PointerMessageProbe::MouseReleased()
{
    Note("released");
}

void PointerMessageProbe::MouseClicked()
{
    Note("clicked");
}
}

CORVANE_DEFINE_CLASS(Showcase::PointerMessageProbe, SamplesAssembly, "Showcase", "PointerMessageProbe",
                     corvane::kClassPublic, CORVANE_METHOD(MouseEntered), CORVANE_METHOD(MouseHovering),
                     CORVANE_METHOD(MouseExited), CORVANE_METHOD(MousePressed), CORVANE_METHOD(MouseDragged),
                     CORVANE_METHOD(MouseReleased), CORVANE_METHOD(MouseClicked))
