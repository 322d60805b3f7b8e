/*
 * Instantiates a gain label, fills it and reports the end of its animation to a callback. Show
 * runs the whole path: Spawn clones the prefab through InstantiateUnder and may adjust layers,
 * then Setup assigns the contents and the callback. OnAnimationFinished later consumes that
 * callback, so one Setup leads to at most one call.
 */
#include "Game/Views/Scenes/Views/GainLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/LayerUtil.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/Textures/Texture.h"

using KestrumEngine::Object;

KestrumEngine::GameObject* GainLabel::InstantiateUnder(KestrumEngine::Transform* parent,
                                                       KestrumEngine::Component* prefab)
{
    // The clone is made from the prefab's game object, not its component, so the result is a game
    // object and the cast holds.
    auto* instance = static_cast<KestrumEngine::GameObject*>(Object::Instantiate(prefab->get_gameObject()));
    KestrumEngine::Transform* transform = instance->get_transform();
    // The parent comes first because the local position and rotation set next are relative to it.
    transform->SetParent(parent, false);
    transform->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
    transform->set_localRotation(KestrumEngine::Quaternion::get_identity());
    return instance;
}

GainLabel* GainLabel::Spawn(KestrumEngine::Transform* parent, GainLabel* prefab, bool matchLayer)
{
    KestrumEngine::GameObject* instance = InstantiateUnder(parent, prefab);
    // Without a parent there is no layer to copy, so the instance keeps the layers it was cloned
    // with, even when matching is asked for.
    if (matchLayer && Object::op_Implicit(parent))
        SetLayerRecursive(instance, parent->get_gameObject()->get_layer());
    return instance->GetComponent<GainLabel>();
}

void GainLabel::SetLayerRecursive(KestrumEngine::GameObject* gameObject, int32_t layer)
{
    // The check comes before the recursive helper is entered, so callers may pass an unset object.
    if (Object::op_Implicit(gameObject))
        LayerUtil::SetLayerRecursively(gameObject, layer);
}

GainLabel* GainLabel::Show(KestrumEngine::Transform* parent, GainLabel* prefab, KestrumEngine::Sprite* sprite,
                           KestrumEngine::Texture* texture, corvane::String* text, System::Action* finished,
                           bool matchLayer)
{
    GainLabel* label = Spawn(parent, prefab, matchLayer);
    label->Setup(sprite, texture, text, finished);
    return label;
}

void GainLabel::Setup(KestrumEngine::Sprite* sprite, KestrumEngine::Texture* texture, corvane::String* shown,
                      System::Action* finished)
{
    // The icon renderer and both texts must be set on the prefab, as a missing one raises an
    // exception. The texture's renderer further down is optional.
    corvane::Required(iconRenderer).set_sprite(sprite);
    corvane::Required(text).set_text(shown);
    // The shadow is a separate text mesh and has to get the same string, or it would show
    // different words behind the label.
    corvane::Required(shadowText).set_text(shown);
    // A null callback is allowed and replaces an earlier one; the end of the animation then does
    // nothing.
    onFinished = finished;
    if (Object::op_Implicit(renderer))
        renderer->get_material()->set_baseTexture(texture);
}

void GainLabel::OnAnimationFinished()
{
    // Without a callback nothing is logged either, so the message appears only when a callback is
    // about to run.
    if (onFinished == nullptr)
        return;
    KestrumEngine::Debug::Log(corvane::String::New(kFinishedMessage), this);
    System::Action* finished = onFinished;
    // Cleared before the call, so a second event finds nothing to run, and a callback that calls
    // Setup on this label again keeps the new callback it sets.
    onFinished = nullptr;
    finished->Invoke();
}

CORVANE_DEFINE_CLASS(GainLabel, GameAssembly, "", "GainLabel", corvane::kClassPublic,
                     CORVANE_FIELD(iconRenderer, corvane::kFieldPublic), CORVANE_FIELD(renderer, corvane::kFieldPublic),
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(shadowText, corvane::kFieldPublic),
                     CORVANE_FIELD(onFinished, corvane::kFieldPublic), CORVANE_METHOD(InstantiateUnder),
                     CORVANE_METHOD(Spawn), CORVANE_METHOD(SetLayerRecursive), CORVANE_METHOD(Show),
                     CORVANE_METHOD(Setup), CORVANE_METHOD(OnAnimationFinished))
