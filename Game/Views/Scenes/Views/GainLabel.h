#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}
namespace KestrumEngine
{
class Component;
class GameObject;
class Renderer;
class Sprite;
class SpriteRenderer;
class TextMesh;
class Texture;
class Transform;
}

// The small label that flies up where something was gained: an icon, the amount as a text and its
// shadow, and optionally a texture on its renderer. Its animation ends with OnAnimationFinished.
class GainLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GainLabel, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kFinishedMessage[] = "The gain label's animation finished";

    // An instance of the prefab's object under the parent, at its origin and unrotated (world
    // labels of other kinds are placed so too).
    static KestrumEngine::GameObject* InstantiateUnder(KestrumEngine::Transform* parent,
                                                       KestrumEngine::Component* prefab);
    // An instance of the prefab under the parent at its origin, on the parent's layer when asked.
    static GainLabel* Spawn(KestrumEngine::Transform* parent, GainLabel* prefab, bool matchLayer);
    // Nothing for a destroyed object; its layer and that of every descendant, in child order.
    static void SetLayerRecursive(KestrumEngine::GameObject* gameObject, int32_t layer);
    static GainLabel* Show(KestrumEngine::Transform* parent, GainLabel* prefab, KestrumEngine::Sprite* sprite,
                           KestrumEngine::Texture* texture, corvane::String* text, System::Action* finished,
                           bool matchLayer);
    void Setup(KestrumEngine::Sprite* sprite, KestrumEngine::Texture* texture, corvane::String* text,
               System::Action* finished);
    // Runs the finished callback once.
    void OnAnimationFinished();

    KestrumEngine::SpriteRenderer* iconRenderer = nullptr;
    KestrumEngine::Renderer* renderer = nullptr;
    KestrumEngine::TextMesh* text = nullptr;
    KestrumEngine::TextMesh* shadowText = nullptr;
    System::Action* onFinished = nullptr;
};
