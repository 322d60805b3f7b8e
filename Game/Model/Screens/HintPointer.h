#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class RectTransform;
}

// A further element a hint highlights.
class HintExtraTarget : public corvane::Object
{
    CORVANE_CLASS(HintExtraTarget, corvane::Object)

public:
    KestrumEngine::RectTransform* target = nullptr;
    float margin = 0.0f;
    bool square = false;
};

// What a hint shows: the element to highlight (its frame square, or widened by the margin when
// above 0), further elements, the overlay's effect and a text in the first or second panel.
class HintRequest : public corvane::Object
{
    CORVANE_CLASS(HintRequest, corvane::Object)

public:
    KestrumEngine::RectTransform* target = nullptr;
    bool square = false;
    corvane::String* text = nullptr;
    // The size of the pointer the guided steps ask for.
    float size = 0.0f;
    float margin = 0.0f;
    bool effect = false;
    corvane::Array<HintExtraTarget*>* extraTargets = nullptr;
    bool textPosition = false;
};

// Points the player at UI elements through the hint overlay. The request waits as the pending one
// until the overlay takes it; the latest request replaces an earlier one, and hiding drops it.
class HintPointer : public corvane::Object
{
    CORVANE_CLASS(HintPointer, corvane::Object)

public:
    static void Show(KestrumEngine::RectTransform* target, bool square, corvane::String* text, float size);
    static void Show(KestrumEngine::RectTransform* target, bool square, bool effect, corvane::String* text,
                     corvane::Array<HintExtraTarget*>* extraTargets, bool textPosition, float margin);
    // The overlay hides; a request not yet taken is dropped.
    static void Hide();
    static HintRequest* get_Pending() { return pending; }

    // Whether the overlay is there, or a request waits for it to load. Once the overlay has taken
    // a request it is no longer pending, and the overlay stays loaded while it hides.
    static bool get_Exists();

    static inline HintRequest* pending = nullptr;
};
