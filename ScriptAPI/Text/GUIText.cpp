/*
 * Forwards the text, alignment and anchor of a screen text to the engine, which holds them; no
 * copy is kept here.
 */
#include "ScriptAPI/Text/GUIText.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
corvane::String* GUIText::get_text()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIText::get_text()", corvane::String * (GUIText*))(this);
}

void GUIText::set_text(corvane::String* text)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIText::set_text(System.String)", void(GUIText*, corvane::String*))(this, text);
}

// Script code sees an enumeration, which crosses as a plain int32_t and is passed on without a
// range check.
void GUIText::set_alignment(int32_t alignment)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIText::set_alignment(KestrumEngine.TextAlignment)", void(GUIText*, int32_t))
    (this, alignment);
}

// With three anchors to a row, 5 is row 1, column 2: the middle of the right edge.
void GUIText::set_anchor(int32_t anchor)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIText::set_anchor(KestrumEngine.TextAnchor)", void(GUIText*, int32_t))
    (this, anchor);
}

CORVANE_DEFINE_CLASS(GUIText, KestrumEngineAssembly, "KestrumEngine", "GUIText",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_text), CORVANE_METHOD(set_text),
                     CORVANE_METHOD(set_alignment), CORVANE_METHOD(set_anchor))
}
