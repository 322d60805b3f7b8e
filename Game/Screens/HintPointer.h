#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class RectTransform;
}

// What a guided step asks the hint overlay to point at.
class HintRequest : public corvane::Object
{
    CORVANE_CLASS(HintRequest, corvane::Object)

public:
    KestrumEngine::RectTransform* target = nullptr;
    bool square = false;
    corvane::String* text = nullptr;
    float size = 0.0f;
    // The pointer's second style flag, further elements pointed at with the target, and whether a
    // panel holds the text.
    bool secondFlag = false;
    System::Collections::Generic::List<KestrumEngine::RectTransform*>* furtherTargets = nullptr;
    bool panel = false;
};

// Points the player at a UI element. The request waits as the pending one until the hint overlay
// takes it; the latest request replaces an earlier one, and hiding drops it.
class HintPointer : public corvane::Object
{
    CORVANE_CLASS(HintPointer, corvane::Object)

public:
    static void Show(KestrumEngine::RectTransform* target, bool square, corvane::String* text, float size);
    static void Hide() { pending = nullptr; }
    static HintRequest* get_Pending() { return pending; }

    // The same with every style flag, further targets (or null) and the text's panel.
    static void Show(KestrumEngine::RectTransform* target, bool square, bool secondFlag, corvane::String* text,
                     System::Collections::Generic::List<KestrumEngine::RectTransform*>* furtherTargets, bool panel,
                     float size);
    // Whether a hint is asked for now.
    static bool get_Exists() { return pending != nullptr; }

    static inline HintRequest* pending = nullptr;
};
