/*
 * Puts copies of the engine's shaders into data files and remembers them by name, so materials
 * that name the same shader share one copy. AddBuiltinShaders fills the built-in resource file
 * under fixed local identifiers, while Find stores further shaders on demand under the writer's
 * next free one. Both go through Store and its map, so whichever asks first for a name decides the
 * file and identifier of its copy. The built-in shaders therefore have to be added before Find is
 * asked for one of their names.
 */
#include "Tools/kestrum-datagen/StoredEngineShaders.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/IMGUI/GUIClipMaterials.h"
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterShaders.h"
#include "Runtime/Rendering/Flares/FlareShader.h"
#include "Runtime/Rendering/GUI/GUITextureShader.h"
#include "Runtime/Rendering/Halos/HaloShader.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/ErrorShaderSource.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/WidgetKitShaders.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedMaterials.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

namespace
{
// Local identifiers of the built-in resource table.
constexpr int64_t kErrorShaderLocalIdentifier = 17;
constexpr int64_t kSpriteShaderLocalIdentifier = 10753;
constexpr int64_t kSpriteMaterialLocalIdentifier = 10754;
// Not in the table (found through references only): the UI shader the built-in font's material
// draws with, kept beside the font so the built-in resources stand on their own.
constexpr int64_t kUIShaderLocalIdentifier = 10755;
// The widget kit's shaders, one after another from here (also outside the table).
constexpr int64_t kFirstKitShaderLocalIdentifier = 10760;
// "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader" and
// "Internal-GUITexture.shader" of the table: what GUI textures and immediate-mode controls draw with.
constexpr int64_t kGUIClipShaderLocalIdentifier = 9000;
constexpr int64_t kGUIClipTextShaderLocalIdentifier = 9001;
constexpr int64_t kGUITextureShaderLocalIdentifier = 9002;

// Matches the exact name. The GUI clip and widget kit shaders are not in this list, so Find can
// answer them only after AddBuiltinShaders has stored them.
const EngineShaderSource* FindEngineSource(const std::string& name)
{
    for (const EngineShaderSource* source : {&kSpriteDefaultShaderSource, &kUIDefaultShaderSource, &kErrorShaderSource,
                                             &kHaloShaderSource, &kFlareShaderSource, &kScreenTextureShaderSource,
                                             &kCubeBlendShaderSource, &kCubeCopyShaderSource, &kCubeBlurShaderSource})
        if (name == source->name)
            return source;
    return nullptr;
}
}

Shader* StoredEngineShaders::Find(const std::string& name, const char* file)
{
    // A copy made earlier is returned even if it lies in another file; the file argument matters
    // only on first use.
    if (const auto found = m_Stored.find(name); found != m_Stored.end())
        return found->second;
    const EngineShaderSource* source = FindEngineSource(name);
    // The identifier is drawn only for a known name, so asking for an unknown shader uses up none.
    return source != nullptr ? Store(*source, file, m_Writer.NextLocalIdentifier(file)) : nullptr;
}

Shader* StoredEngineShaders::Store(const EngineShaderSource& source, const char* file, int64_t localIdentifier)
{
    // Looking the name up creates a null entry, and the reference to it stays valid because
    // std::map does not move its nodes. The entry is filled last, so a non-null one means a shader
    // that has been placed. After a failure it stays null: Find then answers null, while another
    // Store tries again.
    Shader*& stored = m_Stored[source.name];
    if (stored != nullptr)
        return stored;
    auto* shader = m_Writer.Make<Shader>(Shader::kClassID);
    if (shader == nullptr || !InstallEngineShaderPrograms(*shader, source))
        return nullptr;
    // Not parsed here, so the programs stay to be written; the player parses the text on load.
    const std::string text =
        std::string(source.shaderText) + (source.shaderSuffix != nullptr ? source.shaderSuffix : "");
    shader->SetScriptText(CoreString(text.c_str()));
    shader->SetName(source.name);
    m_Writer.Place(*shader, file, localIdentifier);
    return stored = shader;
}

// Returns at the first failed check, but what was placed before it stays placed.
bool AddBuiltinShaders(DataFolderWriter& writer, StoredEngineShaders& shaders, DescriptionFaults& faults)
{
    const char* file = BuiltinResourceManager::kResourceFilePath;
    Shader* error = shaders.Store(kErrorShaderSource, file, kErrorShaderLocalIdentifier);
    Shader* sprite = shaders.Store(kSpriteDefaultShaderSource, file, kSpriteShaderLocalIdentifier);
    Shader* ui = shaders.Store(kUIDefaultShaderSource, file, kUIShaderLocalIdentifier);
    Shader* guiTexture = shaders.Store(kScreenTextureShaderSource, file, kGUITextureShaderLocalIdentifier);
    Shader* guiClip = shaders.Store(GetGUIClipShaderSource(), file, kGUIClipShaderLocalIdentifier);
    Shader* guiClipText = shaders.Store(GetGUIClipTextShaderSource(), file, kGUIClipTextShaderLocalIdentifier);
    auto* material = writer.Make<Material>(Material::kClassID);
    // One check covers all the results above, so a null from any of them ends here, before the
    // material is given a null shader.
    if (error == nullptr || sprite == nullptr || ui == nullptr || guiTexture == nullptr || guiClip == nullptr ||
        guiClipText == nullptr || material == nullptr)
        return faults.Add("", "this build cannot make the built-in shaders or the sprite material");
    // Identifiers follow the order of the kit's list: the first shader gets 10760, the second
    // 10761. Inserting one in the middle shifts the identifiers of those after it.
    int64_t kitIdentifier = kFirstKitShaderLocalIdentifier;
    for (const EngineShaderSource& source : GetWidgetKitShaderSources())
        if (shaders.Store(source, file, kitIdentifier++) == nullptr)
            return faults.Add("", std::string("this build cannot make the widget kit's shader ") + source.name);
    material->SetName("Sprites-Default");
    // The shader is attached before the material is placed, so a failure here leaves no material
    // in the file and the default sprite material unchanged.
    if (!HoldShader(*material, *sprite, faults, ""))
        return false;
    writer.Place(*material, file, kSpriteMaterialLocalIdentifier);
    // The default is held by instance ID and set last, once the material is complete and placed.
    SpriteRenderer::SetDefaultSpriteMaterial(material->GetInstanceID());
    return true;
}
