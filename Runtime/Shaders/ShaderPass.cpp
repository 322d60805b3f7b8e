/*
 * Turns a pass's tags into its light mode and soft-vegetation values, decides whether the device
 * can draw it, and ends its life with the last reference. Tags are stored as ids, so both values
 * are read by getting the text back from the tag registry. The support check takes the shader name
 * for its messages from the module state, which must be set beforehand.
 */
#include "Runtime/Shaders/ShaderPass.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace Vellumor
{
int32_t FindTag(const TagMap& tags, int32_t key)
{
    const TagMap::const_iterator found = tags.find(key);
    return found != tags.end() ? found->second : -1;
}

Pass::Pass(int32_t passKind) : kind(passKind), extraPropertyNames(MemoryLabel::Shader) {}

void Pass::Release()
{
    // The count starts at 1 for the creator, so a pass that was never shared is destroyed by its
    // first release.
    if (--m_RefCount == 0)
        KS_DELETE(this, MemoryLabel::Shader);
}

void Pass::ResolveLightMode()
{
    state.lightMode = kLightModeAlways;
    const int32_t lightMode = GetTag(ShaderTagRegistry::kLightMode);
    if (lightMode != -1)
    {
        const std::string text = ShaderTagRegistry::GetTagName(lightMode);
        const int32_t mode = FindLightMode(text.c_str());
        if (mode >= 0)
            state.lightMode = mode;
        else
            ErrorStringF("Invalid lightMode: %s", text.c_str());
    }

    const int32_t options = GetTag(ShaderTagRegistry::kRequireOptions);
    // Cleared first, so resolving again after the tag is gone leaves no old value.
    softVegetation = 0;
    if (options != -1)
    {
        std::string text = ShaderTagRegistry::GetTagName(options);
        // Upper-casing makes the search ignore ASCII case; the option counts anywhere in the text.
        for (char& c : text)
        {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        softVegetation = text.find("SOFTVEGETATION") != std::string::npos ? 1 : 0;
    }
}

bool Pass::IsSupported() const
{
    if (kind == kPassUse)
        return false;
    // Grab passes are judged by render-texture support alone and return before the program checks.
    if (kind == kPassGrab)
    {
        const GraphicsCapabilities& caps = GetGraphicsCaps();
        return caps.hasRenderToTexture && caps.renderTextureLevel > 0;
    }
    const char* shaderName = GetCurrentShaderName().c_str();
    if (state.GetProgram(kShaderStageVertex) == nullptr)
    {
        PrintConsole("WARNING: Shader Unsupported: '%s' - Pass '%s' has no vertex shader\n", shaderName, name.c_str());
        return false;
    }
    if (state.GetProgram(kShaderStageFragment) == nullptr)
    {
        PrintConsole("WARNING: Shader Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName,
                     name.c_str());
        return false;
    }
    return state.IsBlendSupported();
}
}
