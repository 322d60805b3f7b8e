#pragma once

#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
// A script asset: an engine object whose data is the script instance itself.
class ScriptableObject : public Object
{
    CORVANE_CLASS(ScriptableObject, Object)
    // The constructor's engine half: registers a script-made instance with the engine.
    void Internal_CreateScriptableObject();
    // A new instance of the named script class, or null.
    static ScriptableObject* CreateInstance(corvane::String* className);
    static ScriptableObject* CreateInstance(System::Type* type) { return CreateInstanceFromType(type); }
    static ScriptableObject* CreateInstanceFromType(System::Type* type);
    template<class T>
    static T* CreateInstance()
    {
        return StrictCast<T>(CreateInstanceFromType(TypeOf<T>()));
    }
};
}
