#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Color.h"

namespace KestrumEngine
{
// A skin's text-editing settings: word and line selection by clicks, cursor and selection
// colours, and the cursor's blink period.
class GUISettings : public corvane::Object
{
    CORVANE_CLASS(GUISettings, corvane::Object)
    static GUISettings* New();
    void Construct();

    bool get_doubleClickSelectsWord() { return doubleClickSelectsWord; }
    bool get_tripleClickSelectsLine() { return tripleClickSelectsLine; }
    Color get_cursorColor() { return cursorColor; }
    Color get_selectionColor() { return selectionColor; }
    // The period in seconds; a negative setting means the engine's default.
    float get_cursorFlashSpeed();
    static float Internal_GetCursorFlashSpeed();

    bool doubleClickSelectsWord = true;
    bool tripleClickSelectsLine = true;
    Color cursorColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float cursorFlashSpeed = -1.0f;
    Color selectionColor = Color(0.5f, 0.5f, 1.0f, 1.0f);
};
}
