#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <cstdint>

// The non-generic base of the game data's typed assets; the engine runs its constructor when it
// makes an instance, which binds the native object.
class DataAssetBase : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(DataAssetBase, KestrumEngine::ScriptableObject)
    void Construct() { Internal_CreateScriptableObject(); }
};

class DataAssetDefinition : public corvane::Object
{
    CORVANE_CLASS(DataAssetDefinition, corvane::Object)
};

// A typed data asset: nothing beyond its constructor at this level.
template<class T>
class DataAsset : public DataAssetBase
{
public:
    using CorvaneSelf = DataAsset;
    using Super = DataAssetBase;
    static const corvane::Class& CorvaneStaticClass()
    {
        static const corvane::Class& klass = corvane::detail::BuildReferenceClass<DataAsset>(
            &GameAssembly().GetImage(), "", "DataAsset`1",
            corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
            [](corvane::detail::ClassBuilder& builder) {
                builder.Add(corvane::detail::MakeMethod<&DataAsset::Construct>(".ctor"));
            },
            corvane::detail::GenericInstanceOf{&corvane::ClassOf<DataAssetDefinition>(), {corvane::TypeOf<T>()}});
        return klass;
    }
    void Construct() { DataAssetBase::Construct(); }
};

// The six concrete data assets, one per value type the data tables hold.
#define KESTRUM_TYPED_DATA_ASSET(Name, Type)                                                                           \
    class Name : public DataAsset<Type>                                                                                \
    {                                                                                                                  \
        CORVANE_CLASS(Name, DataAsset<Type>)                                                                           \
        void Construct() { DataAsset<Type>::Construct(); }                                                             \
    };
KESTRUM_TYPED_DATA_ASSET(FloatDataAsset, float)
KESTRUM_TYPED_DATA_ASSET(IntDataAsset, int32_t)
KESTRUM_TYPED_DATA_ASSET(TextDataAsset, corvane::String*)
KESTRUM_TYPED_DATA_ASSET(GameObjectDataAsset, KestrumEngine::GameObject*)
KESTRUM_TYPED_DATA_ASSET(ObjectDataAsset, KestrumEngine::Object*)
KESTRUM_TYPED_DATA_ASSET(SpriteDataAsset, KestrumEngine::Sprite*)
#undef KESTRUM_TYPED_DATA_ASSET
