#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The natives of the script API's textures.
namespace
{
// Awake mode of objects made from code: a fresh texture uploads its image.
constexpr int32_t kAwakeFromCode = 4;
// Stored colour space of textures whose data is not linear.
constexpr int32_t kColorSpaceGamma = 1;

// Script code constructed the texture: it gets a new engine texture with one image of the size
// and format, or nothing and the script error when the engine refuses them.
void Texture2D_Internal_Create(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format, bool mipChain,
                               bool linear, void* nativeTexture)
{
    auto* texture = static_cast<Texture2D*>(
        ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture != nullptr)
        texture->Reset();
    const uint32_t options = mipChain ? static_cast<uint32_t>(kTextureOptionMipChain) : 0u;
    if (texture == nullptr ||
        !texture->InitTextureStorage(width, height, static_cast<TextureFormat>(format), options, 1, -1, nativeTexture))
    {
        DestroyObjectHighLevel(texture);
        RaiseKestrumException("Failed to create texture because of invalid parameters.");
    }
    texture->SetStoredColorSpace(linear ? 0 : kColorSpaceGamma);
    BindScriptingWrapper(self, texture);
    texture->AwakeFromLoad(kAwakeFromCode);
}

const InternalCallEntry kTextureNatives[] = {
    {"KestrumEngine.Texture2D::Internal_Create", reinterpret_cast<const void*>(&Texture2D_Internal_Create)},
};
}

InternalCallFamily GetTextureNatives()
{
    return MakeInternalCallFamily(kTextureNatives);
}
