/*
 * Moves a material's stored face through one templated routine that serves both reading and
 * writing. The base class's fields go first, then the shader, keywords, flags and queue, then the
 * tag overrides by way of a temporary string map. The saved properties go last, which lets a
 * streamed write complete them beforehand. The order of the calls is the order of the fields in a
 * stream.
 */
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include <type_traits>

// Tag overrides are ids in memory and strings in the file. Reading goes through the
// case-insensitive registry in key order, so keys differing only in case collapse into the later.
template<class TransferFunction>
void Material::TransferTags(TransferFunction& transfer)
{
    // The map holds only strings and no object references, so a remapper has nothing to visit
    // here.
    if constexpr (!TransferFunction::kIsRemapper)
    {
        std::map<CoreString, CoreString> strings;
        if constexpr (!TransferFunction::kIsReading)
        {
            for (const auto& tag : m_TagOverrides)
                strings.emplace(CoreString(ShaderTagRegistry::GetTagName(tag.first).c_str()),
                                CoreString(ShaderTagRegistry::GetTagName(tag.second).c_str()));
        }
        transfer.Transfer(strings, "stringTagMap");
        bool read = TransferFunction::kIsReading;
        // A converting reader may meet data without this field; the existing overrides then stay
        // instead of being replaced by an empty map.
        if constexpr (TransferFunction::kIsConvertingReader)
            read = transfer.DidReadLastField();
        if (read)
        {
            m_TagOverrides.clear();
            for (const auto& tag : strings)
                m_TagOverrides[ShaderTagRegistry::GetTagID(tag.first.c_str())] =
                    ShaderTagRegistry::GetTagID(tag.second.c_str());
        }
    }
}

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    TransferTags(transfer);
    // A stored material lists every property of its shader, built or not.
    if constexpr (std::is_same_v<TransferFunction, StreamedWriter>)
    {
        const Shader* shader = GetShader();
        const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // Writing can thus change the material itself. It has to happen before the transfer below,
        // or the added properties would be absent from the data being written.
        if (NeedsBuild() && runtime != nullptr && runtime->GetDefaultProperties() != nullptr)
            m_SavedProperties.AddNewShaderProperties(*runtime->GetDefaultProperties());
    }
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

IMPLEMENT_OBJECT_TRANSFER(Material)
