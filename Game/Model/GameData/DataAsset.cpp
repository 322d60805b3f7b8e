/*
 * Registers the data asset classes with the runtime: six concrete assets, their abstract base and
 * the generic definition that the closed DataAsset types refer to. Each asset's constructor entry
 * runs its Construct, which passes down through DataAsset to the base.
 */
#include "Game/Model/GameData/DataAsset.h"

#define KESTRUM_DEFINE_DATA_ASSET(Name)                                                                                \
    CORVANE_DEFINE_CLASS(Name, GameAssembly, "", #Name, corvane::kClassPublic | corvane::kClassSerializable,           \
                         CORVANE_METHOD_NAMED(".ctor", &Name::Construct))
// Each name needs a class of that name declared in the header.
KESTRUM_DEFINE_DATA_ASSET(FloatDataAsset)
KESTRUM_DEFINE_DATA_ASSET(IntDataAsset)
KESTRUM_DEFINE_DATA_ASSET(TextDataAsset)
KESTRUM_DEFINE_DATA_ASSET(GameObjectDataAsset)
KESTRUM_DEFINE_DATA_ASSET(ObjectDataAsset)
KESTRUM_DEFINE_DATA_ASSET(SpriteDataAsset)
#undef KESTRUM_DEFINE_DATA_ASSET

CORVANE_DEFINE_CLASS(DataAssetBase, GameAssembly, "", "DataAssetBase",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &DataAssetBase::Construct))
CORVANE_DEFINE_CLASS(DataAssetDefinition, GameAssembly, "", "DataAsset`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
