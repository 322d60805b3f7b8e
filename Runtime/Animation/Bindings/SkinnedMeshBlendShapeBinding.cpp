/*
 * Turns a text curve name into a channel hash, checks that hash against a target's mesh when
 * binding, then reads or writes the weight through it. The bound curve keeps the target and the
 * hash but no channel index, so each read or write searches the renderer's current mesh again.
 * Registration and cleanup share one static instance.
 */
#include "Runtime/Animation/Bindings/SkinnedMeshBlendShapeBinding.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Skinning/BlendShapeChannels.h"

#include <cstring>

namespace
{
constexpr char kBlendShapePrefix[] = "blendShape.";

SkinnedMeshBlendShapeBinding* s_BlendShapeBinding = nullptr;

// The channel of the bound renderer's mesh the curve names, or -1.
int32_t BoundChannel(const BoundCurve& bind, SkinnedMeshRenderer*& renderer)
{
    // The renderer is handed back even when the result is -1 and may then be null, so callers test
    // the channel before using it.
    renderer = static_cast<SkinnedMeshRenderer*>(bind.targetObject);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    return mesh != nullptr ? FindBlendShapeChannelByHash(mesh->GetBlendShapeData(), bind.attribute) : -1;
}
}

float SkinnedMeshBlendShapeBinding::GetFloatValue(const BoundCurve& bind) const
{
    SkinnedMeshRenderer* renderer;
    const int32_t channel = BoundChannel(bind, renderer);
    return channel >= 0 ? renderer->GetBlendShapeWeight(channel) : 0.0f;
}

void SkinnedMeshBlendShapeBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    SkinnedMeshRenderer* renderer;
    const int32_t channel = BoundChannel(bind, renderer);
    if (channel >= 0)
        renderer->SetBlendShapeWeight(channel, value);
}

bool SkinnedMeshBlendShapeBinding::GenerateBinding(const char* attribute, bool pptrCurve,
                                                   GenericBinding& outBinding) const
{
    // sizeof counts the terminating null, so 12 - 1 gives the 11 characters to compare and skip;
    // "blendShape.Smile" hashes only "Smile".
    const size_t prefix = sizeof(kBlendShapePrefix) - 1;
    if (pptrCurve || attribute == nullptr || std::strncmp(attribute, kBlendShapePrefix, prefix) != 0)
        return false;
    const char* channel = attribute + prefix;
    outBinding.attribute = Crc32Finish(Crc32Update(Crc32Init(), channel, std::strlen(channel)));
    return true;
}

int32_t SkinnedMeshBlendShapeBinding::BindValue(Object& target, const GenericBinding& inputBinding,
                                                BoundCurve& bound) const
{
    if (inputBinding.isPPtrCurve != 0)
        return -1;
    Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr || FindBlendShapeChannelByHash(mesh->GetBlendShapeData(), inputBinding.attribute) < 0)
        return -1;
    // Written only after every check has passed, so a refused binding leaves the bound curve
    // untouched.
    bound.attribute = inputBinding.attribute;
    bound.targetObject = &target;
    return kBindFloat;
}

void RegisterSkinnedMeshBlendShapeBinding()
{
    IAnimation* animation = GetZerezerAnimation();
    // A repeated call keeps the first instance, and nothing is allocated without the animation
    // module.
    if (animation == nullptr || s_BlendShapeBinding != nullptr)
        return;
    s_BlendShapeBinding = KS_NEW(SkinnedMeshBlendShapeBinding, MemoryLabel::Renderer)();
    animation->RegisterAnimationBinding(SkinnedMeshRenderer::kClassID, SkinnedMeshBlendShapeBinding::kCustomBindingType,
                                        s_BlendShapeBinding);
}

void CleanupSkinnedMeshBlendShapeBinding()
{
    KS_DELETE(s_BlendShapeBinding, MemoryLabel::Renderer);
    // Clearing the pointer lets a later registration create a new instance.
    s_BlendShapeBinding = nullptr;
}
