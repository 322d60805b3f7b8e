#include "Game/Base/Generics/ValueAsset.h"

#include "Game/Base/Generics/ArgumentAsset.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Renderer.h"

namespace ValueAssetParts
{
corvane::Array<System::Type*>* OneType(System::Type* type)
{
    auto* types = corvane::Array<System::Type*>::New(1);
    (*types)[0] = type;
    return types;
}

bool IsValueType(System::Type* type)
{
    return corvane::Required(type).get_IsValueType();
}

void RaiseNullValueToCompare()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                            "The value to compare with is null, but this asset's value type has no null.");
}
}

CORVANE_DEFINE_CLASS(ArgumentAssetDefinition, GameAssembly, "", "ArgumentAsset`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(ValueAssetDefinition, GameAssembly, "", "ValueAsset`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
CORVANE_DEFINE_CLASS(SingleValueAssetDefinition, GameAssembly, "", "SingleValueAsset`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(VectorValueAssetDefinition, GameAssembly, "", "VectorValueAsset`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))

namespace
{
using VisibilityValueAsset = ValueAsset<KestrumEngine::Renderer*, KestrumEngine::Camera*>;
}

// The value types the game's concrete value assets stand on; each is findable by name from start-up.
CORVANE_GENERIC_INSTANCE(SingleValueAsset<bool>);
CORVANE_GENERIC_INSTANCE(SingleValueAsset<int32_t>);
CORVANE_GENERIC_INSTANCE(SingleValueAsset<float>);
CORVANE_GENERIC_INSTANCE(SingleValueAsset<KestrumEngine::Bounds>);
CORVANE_GENERIC_INSTANCE(VectorValueAsset<KestrumEngine::Vector2>);
CORVANE_GENERIC_INSTANCE(VectorValueAsset<KestrumEngine::Vector3>);
CORVANE_GENERIC_INSTANCE(VectorValueAsset<KestrumEngine::Vector4>);
CORVANE_GENERIC_INSTANCE(SingleValueAsset<corvane::String*>);
CORVANE_GENERIC_INSTANCE(SingleValueAsset<KestrumEngine::Transform*>);
CORVANE_GENERIC_INSTANCE(VisibilityValueAsset);
CORVANE_GENERIC_INSTANCE(ArgumentAsset<corvane::Object*>);
