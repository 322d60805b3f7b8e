#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

// Asset classes of the game that hold nothing of their own: the engine runs their constructors
// when it makes an instance, and each constructor only runs its base's, which in the end binds
// the native object.

// An asset class standing directly on the script asset class.
#define KESTRUM_SCRIPT_ASSET(Name)                                                                                     \
    class Name : public KestrumEngine::ScriptableObject                                                                \
    {                                                                                                                  \
        CORVANE_CLASS(Name, KestrumEngine::ScriptableObject)                                                           \
        void Construct() { Internal_CreateScriptableObject(); }                                                        \
    };
KESTRUM_SCRIPT_ASSET(SharedAssetBase)
KESTRUM_SCRIPT_ASSET(PlainAsset1)
KESTRUM_SCRIPT_ASSET(PlainAsset2)
KESTRUM_SCRIPT_ASSET(PlainAsset3)
#undef KESTRUM_SCRIPT_ASSET

class GenericAssetADefinition : public corvane::Object
{
    CORVANE_CLASS(GenericAssetADefinition, corvane::Object)
    static constexpr char kName[] = "GenericAssetA`1";
};
class GenericAssetBDefinition : public corvane::Object
{
    CORVANE_CLASS(GenericAssetBDefinition, corvane::Object)
    static constexpr char kName[] = "GenericAssetB`1";
};
class GenericAssetCDefinition : public corvane::Object
{
    CORVANE_CLASS(GenericAssetCDefinition, corvane::Object)
    static constexpr char kName[] = "GenericAssetC`1";
};

// The three generic asset bases share one shape; the definition tells them apart.
template<class T, class Definition>
class GenericSharedAsset : public SharedAssetBase
{
public:
    using CorvaneSelf = GenericSharedAsset;
    using Super = SharedAssetBase;
    static const corvane::Class& CorvaneStaticClass()
    {
        static const corvane::Class& klass = corvane::detail::BuildReferenceClass<GenericSharedAsset>(
            &GameAssembly().GetImage(), "", Definition::kName, corvane::kClassPublic | corvane::kClassSerializable,
            [](corvane::detail::ClassBuilder& builder) {
                builder.Add(corvane::detail::MakeMethod<&GenericSharedAsset::Construct>(".ctor"));
            },
            corvane::detail::GenericInstanceOf{&corvane::ClassOf<Definition>(), {corvane::TypeOf<T>()}});
        return klass;
    }
    void Construct() { SharedAssetBase::Construct(); }
};

template<class T>
using GenericAssetA = GenericSharedAsset<T, GenericAssetADefinition>;
template<class T>
using GenericAssetB = GenericSharedAsset<T, GenericAssetBDefinition>;
template<class T>
using GenericAssetC = GenericSharedAsset<T, GenericAssetCDefinition>;

// Each derived asset stands on an instantiation of its generic base that no other shares.
#define KESTRUM_DERIVED_ASSET(Name, Base)                                                                              \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        CORVANE_CLASS(Name, Base)                                                                                      \
        void Construct() { Base::Construct(); }                                                                        \
    };
KESTRUM_DERIVED_ASSET(DerivedAsset1, GenericAssetC<int32_t>)
KESTRUM_DERIVED_ASSET(DerivedAsset2, GenericAssetB<int32_t>)
KESTRUM_DERIVED_ASSET(DerivedAsset3, GenericAssetA<int32_t>)
KESTRUM_DERIVED_ASSET(DerivedAsset4, GenericAssetB<float>)
KESTRUM_DERIVED_ASSET(DerivedAsset5, GenericAssetB<corvane::String*>)
KESTRUM_DERIVED_ASSET(DerivedAsset6, GenericAssetB<bool>)
#undef KESTRUM_DERIVED_ASSET

// A script component with no behaviour of its own.
class IdleComponent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IdleComponent, KestrumEngine::CorvaneBehaviour)
};
