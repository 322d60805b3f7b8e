#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class TouchScreenKeyboard;
}

namespace Showcase
{
// Opens the on-screen keyboard when it starts, a one-line field or, with multiline, a text view,
// and logs "KeyboardEntryProbe: opened". Once the input ends it reads the keyboard and logs
// "KeyboardEntryProbe: done, canceled <True|False>, text \"<text>\"", a line feed in the text
// written as \n.
class KeyboardEntryProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KeyboardEntryProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    bool multiline = false;
    corvane::String* placeholder = nullptr;
    KestrumEngine::TouchScreenKeyboard* keyboard = nullptr;
    bool reported = false;
};
}
