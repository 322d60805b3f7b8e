/*
 * Registers asset classes whose one registered member is a constructor, next to three generic
 * definitions and a component that register no members. Constructing a derived asset passes
 * through its generic base and SharedAssetBase before the native object is created.
 */
#include "Game/Views/GameData/ConstructorOnlyAssets.h"
#include "Platform/Corvane/String.h"

// Registers Construct under the name .ctor, the name the generic bases use too. The registered
// class name is made from the same token as the C++ class, so the two stay equal.
#define KESTRUM_DEFINE_ASSET(Name)                                                                                     \
    CORVANE_DEFINE_CLASS(Name, GameAssembly, "", #Name, corvane::kClassPublic | corvane::kClassSerializable,           \
                         CORVANE_METHOD_NAMED(".ctor", &Name::Construct))
KESTRUM_DEFINE_ASSET(SharedAssetBase)
KESTRUM_DEFINE_ASSET(PlainAsset1)
KESTRUM_DEFINE_ASSET(PlainAsset2)
KESTRUM_DEFINE_ASSET(PlainAsset3)
KESTRUM_DEFINE_ASSET(DerivedAsset1)
KESTRUM_DEFINE_ASSET(DerivedAsset2)
KESTRUM_DEFINE_ASSET(DerivedAsset3)
KESTRUM_DEFINE_ASSET(DerivedAsset4)
KESTRUM_DEFINE_ASSET(DerivedAsset5)
KESTRUM_DEFINE_ASSET(DerivedAsset6)
#undef KESTRUM_DEFINE_ASSET

CORVANE_DEFINE_CLASS(GenericAssetADefinition, GameAssembly, "", GenericAssetADefinition::kName, corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(GenericAssetBDefinition, GameAssembly, "", GenericAssetBDefinition::kName, corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(GenericAssetCDefinition, GameAssembly, "", GenericAssetCDefinition::kName, corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(IdleComponent, GameAssembly, "", "IdleComponent", corvane::kClassPublic)
