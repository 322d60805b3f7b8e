/*
 * Turns shader text into a RuntimeShader. CreateShaderFromData takes the build lock, parses the
 * text into records and hands them to BuildRuntimeShader, which works down through subshaders and
 * passes to the program of each stage. A pass the device cannot use is left out, and a subshader
 * that misses a used pass is dropped, without ending the build. Fallback and dependencies are
 * settled once the shader's own subshaders are in place. The caller gets null when parsing fails,
 * when the build is refused over a cycle, or when no subshader remains.
 */
#include "Runtime/Shaders/Building/ShaderBuilder.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Building/ShaderAssetView.h"
#include "Runtime/Shaders/Building/StageProgramBuilder.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"

#include <mutex>
#include <string>
#include <vector>

namespace Vellumor
{
namespace
{
// The parser and the current shader name are process-wide: one build at a time. A build may build
// the shaders it names (fallbacks, use-passes) on the same thread.
std::recursive_mutex s_BuildMutex;

constexpr uint32_t kBuiltinPropertyBits = 0x40000000u;

void InsertTags(TagMap& into, const TagMap& tags)
{
    for (const auto& tag : tags)
        into.insert(tag);
}

// The caller receives a reference of its own and must release it, as BuildRuntimeShader does after
// handing the sheet to the shader.
ShaderPropertySheet* BuildDefaultProperties(const ParserShader& parsed)
{
    ShaderPropertySheet* sheet = KS_NEW(ShaderPropertySheet, MemoryLabel::Shader)(MemoryLabel::Shader);
    for (const ParserProperty& property : parsed.properties)
    {
        const FastPropertyName name(FastPropertyName::LookupOrRegister(property.name.c_str()));
        const uint8_t gammaFlag = (property.flags & kPropertyGamma) != 0 ? ShaderPropertySheet::kColorFlag : 0;
        const Vector4f defaults(property.defaults[0], property.defaults[1], property.defaults[2], property.defaults[3]);
        switch (property.type)
        {
        // A colour carries the colour flag whatever its property flags say; vectors and floats get
        // it only when marked as gamma.
        case kParserPropertyColor: sheet->SetVector(name, defaults, ShaderPropertySheet::kColorFlag); break;
        case kParserPropertyVector: sheet->SetVector(name, defaults, gammaFlag); break;
        case kParserPropertyFloat:
        // A range is stored like a plain float, so just the first default reaches the sheet.
        case kParserPropertyRange: sheet->SetFloat(name, property.defaults[0], gammaFlag); break;
        case kParserPropertyTexture:
        {
            // The slot records what the shader declares; the pass falls back to the default
            // texture's built-in while the slot holds no texture of the needed dimension.
            const ShaderPropertySheet::TextureDeclaration declaration{property.textureDimension,
                                                                      property.defaultTexture.c_str()};
            // The declaration is a local that borrows its string from the parsed record, so it is
            // built afresh for each property.
            sheet->AddTextureProperty(name, &declaration);
            break;
        }
        // Other types add nothing to the sheet and raise no error.
        default: break;
        }
    }
    return sheet;
}

// Appends the passes a use-pass names; false when it names none.
bool AppendUsedPasses(SubShader& subShader, const std::string& text, dynamic_array<int32_t>& dependencies,
                      int32_t flags, ShaderErrors& errors)
{
    // Splits at the last slash because shader names may contain slashes themselves:
    // "Custom/Glass/BASE" means pass "BASE" of shader "Custom/Glass". A slash at position 0 would
    // leave the shader name empty.
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddError("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false);
        return false;
    }
    const ShaderBuildLookupResult found = FindShaderForBuild(text.substr(0, slash), dependencies, flags);
    // The named shader is still under construction further up this thread's calls. Control
    // continues after the refusal, and CreateShaderFromData asks about it once the tree is built.
    if (found.stillBuilding)
        RefuseShaderBuildCycle("UsePass", text);
    // No message is added here: the subshader that wanted the pass is simply dropped by
    // BuildSubShader.
    if (!found.found || found.runtimeShader == nullptr || found.runtimeShader->GetSubShaderCount() == 0)
        return false;
    std::vector<Pass*> passes;
    // Only the first subshader is searched, and each pass collected under the name is appended.
    found.runtimeShader->GetSubShader(0).CollectPassesByName(text.substr(slash + 1), passes);
    for (Pass* pass : passes)
        subShader.AddPass(pass);
    return !passes.empty();
}
}

// Copies the parsed render state into the runtime groups and creates the state objects at the end,
// when the values they depend on are in place. A property that drives the stencil reference is
// added to extraPropertyNames, which the caller owns and may already have filled.
void ConvertPassState(ShaderState& state, const ParserShaderState& parsed, dynamic_array<int32_t>& extraPropertyNames)
{
    state.raster[ShaderState::kCullMode] = parsed.cullMode;
    state.raster[ShaderState::kOffsetUnits] = parsed.offsetUnits;
    state.raster[ShaderState::kOffsetFactor] = parsed.offsetFactor;
    // Shadow casters get their depth bias from the shadow settings instead of the default 1, 1.
    const bool defaultOffset = parsed.offsetUnits.property == -1 && parsed.offsetUnits.value == 1.0f &&
                               parsed.offsetFactor.property == -1 && parsed.offsetFactor.value == 1.0f;
    if (defaultOffset && !parsed.tags.empty() &&
        FindTag(parsed.tags, ShaderTagRegistry::kLightMode) == ShaderTagRegistry::kShadowCaster)
    {
        state.raster[ShaderState::kOffsetUnits] = LiteralValue(0);
        state.raster[ShaderState::kOffsetFactor] = LiteralValue(0);
    }

    state.blend[ShaderState::kSourceBlend] = parsed.blendSource;
    state.blend[ShaderState::kDestinationBlend] = parsed.blendDestination;
    state.blend[ShaderState::kSourceBlendAlpha] = parsed.blendSourceAlpha;
    state.blend[ShaderState::kDestinationBlendAlpha] = parsed.blendDestinationAlpha;
    state.blend[ShaderState::kBlendOperation] = parsed.blendOperation;
    state.blend[ShaderState::kBlendOperationAlpha] = parsed.blendOperationAlpha;
    state.blend[ShaderState::kColorMask] = parsed.colorMask;
    state.blend[ShaderState::kAlphaToMask] = parsed.alphaToMask;

    state.depth[ShaderState::kDepthWrite] = parsed.depthWrite;
    state.depth[ShaderState::kDepthFunction] = parsed.depthTest;

    state.stencilReference = parsed.stencilReference;
    const int32_t referenceProperty = parsed.stencilReference.property;
    // A negative index marks a literal reference, which has no name to record; indices from
    // kBuiltinPropertyBits upwards are left out too.
    if (referenceProperty >= 0 && static_cast<uint32_t>(referenceProperty) < kBuiltinPropertyBits)
        extraPropertyNames.push_back(referenceProperty);
    state.stencil[ShaderState::kStencilReadMask] = parsed.stencilReadMask;
    state.stencil[ShaderState::kStencilWriteMask] = parsed.stencilWriteMask;
    for (int32_t group = 0; group < kParserStencilGroupCount; ++group)
    {
        // Each group occupies four consecutive slots, so group 1 starts at kStencilBothFaces + 4.
        // The groups must therefore come in the same order in the parser's table and in
        // ShaderState.
        const int32_t base = ShaderState::kStencilBothFaces + 4 * group;
        state.stencil[base + ShaderState::kStencilCompare] = parsed.stencil[group][kParserStencilCompare];
        state.stencil[base + ShaderState::kStencilPass] = parsed.stencil[group][kParserStencilPass];
        state.stencil[base + ShaderState::kStencilFail] = parsed.stencil[group][kParserStencilFail];
        state.stencil[base + ShaderState::kStencilDepthFail] = parsed.stencil[group][kParserStencilDepthFail];
    }
    state.gpuProgramID = parsed.gpuProgramId;
    // The global state may not exist yet; the state objects are then made without a global sheet.
    const GlobalShaderState* global = GetGlobalShaderStatePointer();
    state.EnsureStateObjects(0, nullptr, global != nullptr ? global->GetGlobalSheet() : nullptr);
}

// Null means that the pass does not suit this device, not that the build failed: BuildSubShader
// skips it and keeps the rest of the subshader.
Pass* BuildPass(const ParserPass& parsed, const ShaderAssetView* shader)
{
    // Deferred lighting passes are kept only for a device that can run deferred shading.
    if (!GetGraphicsCaps().hasDeferredShading &&
        FindTag(parsed.state.tags, ShaderTagRegistry::kLightMode) == ShaderTagRegistry::GetTagID("Deferred"))
        return nullptr;
    Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kPassNormal);
    // Must precede the conversion: ConvertPassState and then BuildStageProgram add names to this
    // list.
    pass->extraPropertyNames.clear();
    ConvertPassState(pass->state, parsed.state, pass->extraPropertyNames);
    InsertTags(pass->tags, parsed.state.tags);
    // FindTag answers -1 for a missing tag. A pass with lighting on and no light mode is given the
    // vertex-lit one; this has to follow the copying of the parsed tags, or an explicit mode would
    // not be seen.
    if (parsed.state.lighting && FindTag(pass->tags, ShaderTagRegistry::kLightMode) == -1)
        pass->tags[ShaderTagRegistry::kLightMode] = ShaderTagRegistry::kVertex;
    pass->name = parsed.state.name;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (parsed.programs[stage] == nullptr)
            continue;
        Program* program = BuildStageProgram(*parsed.programs[stage], stage, parsed.state.gpuProgramId,
                                             &pass->extraPropertyNames, shader);
        pass->state.SetProgram(stage, program);
        // Drops the builder's own reference now that the pass state has been given the program.
        program->Release();
    }
    // Waits until the loop has set the programs of the stages, since the check works on the state
    // as a whole.
    pass->state.RemoveBrokenVariants();
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kPassGrab);
    pass->name = parsed.name;
    InsertTags(pass->tags, parsed.tags);
    // An unnamed grab leaves grabTextureName as the Pass constructor set it.
    if (!parsed.textureName.empty())
        pass->grabTextureName = FastPropertyName::LookupOrRegister(parsed.textureName.c_str());
    return pass;
}

// Keeps the passes in the order of the source, with used passes inserted where they are named.
// Returns null, after deleting what was built so far, when a use-pass yields nothing.
SubShader* BuildSubShader(const ParserSubShader& parsed, dynamic_array<int32_t>& dependencies, int32_t flags,
                          ShaderErrors& errors, const ShaderAssetView* shader)
{
    SubShader* subShader = KS_NEW(SubShader, MemoryLabel::Shader)();
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& record : parsed.passes)
    {
        if (record->kind == kParserPassNormal)
        {
            if (Pass* pass = BuildPass(static_cast<const ParserPass&>(*record), shader))
                subShader->AddPass(pass);
        }
        else if (record->kind == kParserPassGrab)
        {
            subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*record)));
        }
        else if (!AppendUsedPasses(*subShader, static_cast<const ParserUsePass&>(*record).name, dependencies, flags,
                                   errors))
        {
            // A subshader that misses a pass it uses cannot draw as written.
            KS_DELETE(subShader, MemoryLabel::Shader);
            return nullptr;
        }
    }
    InsertTags(subShader->tags, parsed.tags);
    subShader->lod = parsed.lod;
    return subShader;
}

RuntimeShader* BuildRuntimeShader(const ParserShader& parsed, dynamic_array<int32_t>& dependencies, int32_t flags,
                                  ShaderErrors& errors, const ShaderAssetView* shader)
{
    // A baked build adds to the list the caller supplies; other builds start from an empty one, so
    // names from an earlier build do not linger.
    if ((flags & kShaderBuildBaked) == 0)
        dependencies.clear();
    RuntimeShader* runtimeShader = KS_NEW(RuntimeShader, MemoryLabel::Shader)();
    // A shader that falls back to itself gets an error and no fallback name, but the build goes on
    // with its own subshaders.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddError("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    else
        runtimeShader->fallbackName = parsed.fallbackName;
    runtimeShader->customEditorName = parsed.customEditorName;
    for (const auto& dependency : parsed.dependencies)
        runtimeShader->dependencies.push_back({dependency.first, dependency.second});

    ShaderPropertySheet* defaults = BuildDefaultProperties(parsed);
    runtimeShader->SetDefaultProperties(defaults);
    defaults->Release(MemoryLabel::Shader);

    runtimeShader->subShaders.reserve(parsed.subShaders.size());
    for (const auto& subShaderRecord : parsed.subShaders)
        if (SubShader* subShader = BuildSubShader(*subShaderRecord, dependencies, flags, errors, shader))
            runtimeShader->AddSubShader(subShader);
    // Both steps run last, once the fallback name, the dependency names and the shader's own
    // subshaders have been filled in.
    runtimeShader->ApplyFallback(dependencies, flags);
    runtimeShader->ResolveDependencies(dependencies, flags);
    return runtimeShader;
}

// The parsed records are left with the caller through the parsed argument, also when the result is
// null because of errors or missing subshaders. The returned shader belongs to the caller.
RuntimeShader* CreateShaderFromData(const char* text, size_t length, dynamic_array<int32_t>& dependencies,
                                    int32_t flags, std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                                    int32_t rendererId, const ShaderAssetView* shader)
{
    const std::lock_guard<std::recursive_mutex> lock(s_BuildMutex);
    // Declared after the lock, so it is destroyed first and the build scope ends while the lock is
    // still held.
    const ShaderBuildScope build;
    // Comes before the parse, so that passing messages of an earlier build are not mixed with
    // those of this one.
    errors.ClearNonPersistent();
    parsed = ParseShader(text, length, rendererId, errors);
    if (parsed == nullptr || errors.HasErrors())
        return nullptr;
    RuntimeShader* runtimeShader = BuildRuntimeShader(*parsed, dependencies, flags, errors, shader);
    // Tested before the subshaders are counted: a refused build may still hold some, and must not
    // be returned on their account.
    if (build.IsRefused())
    {
        KS_DELETE(runtimeShader, MemoryLabel::Shader);
        return nullptr;
    }
    // One subshader is enough. Errors added while building, such as a malformed use-pass in
    // another subshader, do not withhold the shader.
    if (runtimeShader->GetSubShaderCount() > 0)
        return runtimeShader;
    // A shader that turns its fallback off accepts having nothing to draw with, so it gets null
    // without an error.
    if (!parsed->fallbackOff)
    {
        // Without an asset view the shader does not count as created at run time, and the message
        // about the GPU is chosen.
        const bool createdAtRunTime = shader != nullptr && !shader->persistent;
        errors.AddError(createdAtRunTime ? "Shader is not supported. Are you creating a fixed function shader using "
                                           "Material(string) constructor?"
                                         : "Shader is not supported on this GPU (none of subshaders/fallbacks are "
                                           "suitable)",
                        -1, true);
    }
    KS_DELETE(runtimeShader, MemoryLabel::Shader);
    return nullptr;
}
}
