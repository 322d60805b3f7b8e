/*
 * Creates, searches, relabels and destroys objects in the hierarchy. New objects pass through
 * PlaceUnder, which attaches them to a parent with a neutral local transform and the parent's
 * layer. The search methods climb parent links, while the two layer methods call each other to
 * walk downwards. DestroyObject and BroadcastToAll depend on the state of the running application:
 * the first on whether it is playing, the second on which objects are active.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Widgets/KitSprite.h"

using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
GameObject* PlaceUnder(GameObject* child, GameObject* parent)
{
    // Without a live parent the child is returned unplaced, so CreateChild(nullptr) yields an
    // object at the top level.
    if (!KitAlive(child) || !KitAlive(parent))
        return child;
    Transform* transform = child->get_transform();
    transform->set_parent(parent->get_transform());
    // These values are relative to the parent, so they are set after it: the child ends up exactly
    // at the parent's origin, with its rotation and scale.
    transform->set_localPosition(Vector3::get_zero());
    transform->set_localRotation(KestrumEngine::Quaternion::get_identity());
    transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    // This sets the layer of the child itself; SetLayerRecursive is the method that goes through a
    // whole tree.
    child->set_layer(parent->get_layer());
    return child;
}
}

GameObject* ZindleTools::CreateChild(GameObject* parent)
{
    return PlaceUnder(GameObject::New(), parent);
}

GameObject* ZindleTools::CreateChild(GameObject* parent, GameObject* prefab)
{
    if (!KitAlive(prefab))
        return CreateChild(parent);
    auto* copy = static_cast<GameObject*>(KestrumEngine::Object::Instantiate(prefab));
    return PlaceUnder(copy, parent);
}

KitSprite* ZindleTools::AddAtlasSprite(GameObject* object, KitAtlas* atlas, corvane::String* spriteName)
{
    KitSprite* sprite = AddWidgetChild<KitSprite>(object);
    if (!KitAlive(sprite))
        return nullptr;
    // A dead atlas or an unknown name leaves frame null, and the sprite is then drawn whole. Nine
    // slices are used only for a frame that has insets.
    KitSpriteFrame* frame = KitAlive(atlas) ? atlas->FindSprite(spriteName) : nullptr;
    const bool bordered = frame != nullptr && frame->HasInsets();
    sprite->set_drawMode(bordered ? KitSpriteDrawMode::NineSlice : KitSpriteDrawMode::Whole);
    sprite->set_sourceAtlas(atlas);
    sprite->set_shownSpriteName(spriteName);
    return sprite;
}

bool ZindleTools::IsInHierarchyOf(GameObject* parent, GameObject* child)
{
    if (!KitAlive(parent) || !KitAlive(child))
        return false;
    Transform* ancestor = parent->get_transform();
    // The climb starts at the child itself, so an object counts as part of its own hierarchy.
    for (Transform* t = child->get_transform(); KitAlive(t); t = t->get_parent())
    {
        if (t == ancestor)
            return true;
    }
    return false;
}

GameObject* ZindleTools::TopmostObject(GameObject* object)
{
    if (!KitAlive(object))
        return nullptr;
    Transform* top = object->get_transform();
    while (KitAlive(top->get_parent()))
        top = top->get_parent();
    return top->get_gameObject();
}

// Leaves the given transform's own layer alone and changes what is below it; SetLayerRecursive
// includes the object it is given.
void ZindleTools::SetLayerBelow(Transform* transform, int32_t layer)
{
    if (!KitAlive(transform))
        return;
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetLayerRecursive(transform->GetChild(i)->get_gameObject(), layer);
}

void ZindleTools::SetLayerRecursive(GameObject* object, int32_t layer)
{
    if (!KitAlive(object))
        return;
    object->set_layer(layer);
    SetLayerBelow(object->get_transform(), layer);
}

void ZindleTools::DestroyObject(KestrumEngine::Object* object)
{
    if (!KitAlive(object))
        return;
    // A transform stands for its whole object here, so the object is destroyed in its place. Other
    // components go on as themselves: they are destroyed without their object and skip the
    // detaching below.
    if (auto* transform = dynamic_cast<Transform*>(object))
        object = transform->get_gameObject();
    // Outside play mode the object is destroyed on the spot, so it needs no detaching first.
    if (!KestrumEngine::Application::get_isPlaying())
    {
        KestrumEngine::Object::DestroyImmediate(object);
        return;
    }
    // Gone from its parent at once, so layouts and counts of the parent no longer see it.
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        gameObject->get_transform()->set_parent(nullptr);
    KestrumEngine::Object::Destroy(object);
}

void ZindleTools::BroadcastToAll(corvane::String* methodName)
{
    BroadcastToAll(methodName, nullptr);
}

void ZindleTools::BroadcastToAll(corvane::String* methodName, corvane::Object* argument)
{
    corvane::Array<GameObject*>* objects = KestrumEngine::FindActiveObjectsOfType<GameObject>();
    if (objects == nullptr)
        return;
    for (GameObject* object : *objects)
    {
        // A handler that ran earlier in this loop may have destroyed a later object, so each is
        // checked just before its message. Objects that do not have the method are passed over
        // without an error.
        if (KitAlive(object))
            object->SendMessage(methodName, argument, KestrumEngine::SendMessageOptions::DontRequireReceiver);
    }
}
