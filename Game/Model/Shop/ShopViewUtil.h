#pragma once

class Selectable;
class Text;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class GameObject;
}

// What the shop's views do to the objects they were given, each only when the object is there.
namespace ShopViewUtil
{
// Changes the object's activation only when it differs.
void SetActive(KestrumEngine::GameObject* object, bool active);
void SetText(::Text* label, corvane::String* text);
void SetInteractable(Selectable* button, bool interactable);
}
