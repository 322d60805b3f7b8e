#pragma once

#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
class AsyncOperation;

// Assets kept in the player's resources, loaded by path.
class Resources : public corvane::Object
{
    CORVANE_CLASS(Resources, corvane::Object)
    // The asset at the path of the type, or null when the path names none.
    static KestrumEngine::Object* Load(corvane::String* path, System::Type* type);
    static KestrumEngine::Object* Load(corvane::String* path) { return Load(path, TypeOf<KestrumEngine::Object>()); }
    // Every loaded object of the type, assets and hidden objects included.
    static corvane::ArrayBase* FindObjectsOfTypeAll(System::Type* type);
    // Starts unloading the assets nothing references.
    static AsyncOperation* UnloadUnusedAssets();
    template<class T>
    static T* Load(corvane::String* path)
    {
        return StrictCast<T>(Load(path, TypeOf<T>()));
    }
};

// A text or binary file kept as an asset.
class TextAsset : public KestrumEngine::Object
{
    CORVANE_CLASS(TextAsset, KestrumEngine::Object)
    corvane::String* get_text();
    // A new array of the asset's bytes.
    corvane::Array<uint8_t>* get_bytes();
    corvane::String* ToString() { return get_text(); }
};
}
