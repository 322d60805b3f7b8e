#pragma once

#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
// Assets kept in the player's resources, loaded by path.
class Resources : public corvane::Object
{
    CORVANE_CLASS(Resources, corvane::Object)
    // The asset at the path of the type, or null when the path names none.
    static KestrumEngine::Object* Load(corvane::String* path, System::Type* type);
    template<class T>
    static T* Load(corvane::String* path)
    {
        return StrictCast<T>(Load(path, TypeOf<T>()));
    }
};
}
