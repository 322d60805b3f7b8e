#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
class Object;
class GameObject;
}

class GameUtil : public corvane::Object
{
    CORVANE_CLASS(GameUtil, corvane::Object)

    // The object itself when it is a game object, the owning game object when it is a script
    // component; null for null, destroyed objects and every other kind.
    static KestrumEngine::GameObject* AsGameObject(KestrumEngine::Object* object);
};
