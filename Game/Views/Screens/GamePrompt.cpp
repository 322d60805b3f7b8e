/*
 * Keeps a static lookup of prompts by kind, created at the first registration, and lets a prompt's
 * view toggle its own object.
 */
#include "Game/Views/Screens/GamePrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "ScriptAPI/Objects/GameObject.h"

bool GamePrompt::Register(GamePrompt* prompt)
{
    if (prompt == nullptr)
        return false;
    if (registry == nullptr)
        registry = Registry::New();
    // The check comes first because set_Item would replace the earlier prompt. The kind is copied
    // as the key, so changing it after registration would leave the prompt under its old kind.
    if (registry->ContainsKey(prompt->kind))
        return false;
    registry->set_Item(prompt->kind, prompt);
    return true;
}

GamePrompt* GamePrompt::Find(int32_t promptKind)
{
    GamePrompt* found = nullptr;
    // Before the first registration, or after a clear, there is no registry and the answer is
    // null.
    return registry != nullptr && registry->TryGetValue(promptKind, &found) ? found : nullptr;
}

void GamePromptView::SetVisible(bool visible)
{
    ObjectActivation::SetActiveIfChanged(get_gameObject(), visible);
}

CORVANE_DEFINE_CLASS(GamePrompt, GameAssembly, "", "GamePrompt", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(registry, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &GamePrompt::Construct), CORVANE_METHOD(get_Kind),
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(Register), CORVANE_METHOD(Find))
CORVANE_DEFINE_CLASS(GamePromptView, GameAssembly, "", "GamePromptView", corvane::kClassPublic,
                     CORVANE_FIELD(prompt, corvane::kFieldPublic), CORVANE_METHOD(Setup), CORVANE_METHOD(SetVisible))
