#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// One of the game's rotating prompts, by kind. The registry holds one prompt per kind: a second
// prompt of a taken kind is not registered.
class GamePrompt : public corvane::Object
{
    CORVANE_CLASS(GamePrompt, corvane::Object)

public:
    using Registry = System::Collections::Generic::Dictionary<int32_t, GamePrompt*>;

    void Construct(int32_t promptKind) { kind = promptKind; }
    int32_t get_Kind() { return kind; }
    // Whether the prompt may be offered now.
    virtual bool IsAvailable() { return false; }

    // False when a prompt of the kind is registered already (or for none).
    static bool Register(GamePrompt* prompt);
    static GamePrompt* Find(int32_t promptKind);
    static void Clear() { registry = nullptr; }

    int32_t kind = 0;

    static inline Registry* registry = nullptr;
};

// The view of a prompt: it keeps its prompt and shows or hides itself (its own object by default).
class GamePromptView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GamePromptView, KestrumEngine::CorvaneBehaviour)

public:
    virtual void Setup(GamePrompt* shown) { prompt = shown; }
    virtual void SetVisible(bool visible);

    GamePrompt* prompt = nullptr;
};
