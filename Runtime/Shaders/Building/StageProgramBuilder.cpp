/*
 * Builds the runtime variants of one pass stage from parsed sub-program records. BuildStageProgram
 * walks the records in order, skips those the device cannot use and gathers the rest in a Program.
 * BuildSubProgram makes each variant, either from an entry of the shader's compiled blob, decoded
 * into a record of the same type and passed back through the same function, or from the parsed
 * record itself. Keywords, vertex channels and parameters are then filled in, in that order, with
 * extraPropertyNames handed along to the calls that register parameters. The current device and
 * its capabilities decide what is kept, so the result holds for that device.
 */
#include "Runtime/Shaders/Building/StageProgramBuilder.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Building/ShaderAssetView.h"
#include "Runtime/Shaders/GpuProgramImage.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"

namespace Vellumor
{
namespace
{
// The built-in keyword of variants that sample shadow maps with hardware comparison.
constexpr int kShadowsNativeKeyword = 11;
// The texture-unit limit before a back end has set its capabilities.
constexpr int32_t kDefaultTextureUnitLimit = 8;
// Renderers whose GPU programs are created as soon as a variant is built, or that take the
// program without bindings or parameters.
constexpr int32_t kRendererCreatingProgramsEarly = 13;
constexpr int32_t kRendererWithoutParameters = 15;

int32_t CurrentRenderer()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}

const char* ShaderNameForMessages(const ShaderAssetView* shader)
{
    return shader != nullptr ? shader->name.c_str() : "<unknown shader>";
}

// constantBuffer is the position of the owning buffer in the record's list, or -1 for parameters
// outside any constant buffer. Matrices are passed with a fixed 4 columns; only their row count
// comes from the record.
void TransferParameters(GpuProgramParameters& parameters, const std::vector<SubProgramData::VectorParameter>& values,
                        const std::vector<SubProgramData::MatrixParameter>& matrices, int32_t constantBuffer,
                        dynamic_array<int32_t>* extraPropertyNames)
{
    for (const SubProgramData::VectorParameter& value : values)
        parameters.AddVectorParam(value.index, value.valueType, value.columnCount, value.name.c_str(), constantBuffer,
                                  extraPropertyNames);
    for (const SubProgramData::MatrixParameter& matrix : matrices)
        parameters.AddMatrixParam(matrix.index, matrix.valueType, matrix.name.c_str(), matrix.rowCount, 4,
                                  constantBuffer, extraPropertyNames);
}

// The bind index of the last binding with exactly the name, -1 for none.
int32_t FindConstantBufferBinding(const SubProgramData& record, const CoreString& name)
{
    // The loop does not stop at a match, so with two bindings of one name, at 2 and then 5, the
    // result is 5.
    int32_t bindIndex = -1;
    for (const SubProgramData::ConstantBufferBinding& binding : record.constantBufferBindings)
        if (binding.name == name)
            bindIndex = binding.bindIndex;
    return bindIndex;
}

bool HasNativeShadowMaps()
{
    return GetGraphicsCaps().hasShadowCompare;
}

int32_t TextureUnitLimit()
{
    // A limit of zero or less counts as not yet set and gives the default instead.
    const int32_t limit = GetGraphicsCaps().maxTextureImageUnits;
    return limit > 0 ? limit : kDefaultTextureUnitLimit;
}
}

bool CheckProgramType(int32_t programType)
{
    return GetProgramTypeSupport(programType) == ProgramTypeSupport::kUsable;
}

SubProgram* BuildSubProgram(const SubProgramData& record, dynamic_array<int32_t>* extraPropertyNames,
                            const ShaderAssetView* shader)
{
    // A blobIndex of -1 marks a record that carries its own code and parameters.
    if (record.blobIndex != -1)
    {
        const uint8_t* entry = nullptr;
        size_t length = 0;
        const int32_t instanceID = shader != nullptr ? shader->instanceID : 0;
        if (GetCompiledSubProgramEntry(shader, record.blobIndex, entry, length))
        {
            // The type is read ahead of the full decoding, so an image the device cannot run costs
            // little. Such an image ends the build with null and no warning, without trying the
            // record itself. A type of 0 does not reject the entry here; the full read decides.
            const uint32_t peekedType = ReadGpuProgramImageType(entry, entry + length);
            if (peekedType != 0 && !CheckProgramType(static_cast<int32_t>(peekedType)))
                return nullptr;
            const std::unique_ptr<SubProgramData> compiled = ReadGpuProgramImage(entry, entry + length);
            if (compiled != nullptr)
            {
                // The nested call must see -1, or it would look up a blob entry again instead of
                // using the decoded data. Recursion therefore goes one level deep.
                compiled->blobIndex = -1;
                // The variant's keywords: those its program image names and those the shader
                // text's "Keywords" block declares for it.
                for (int word = 0; word < 2; ++word)
                    compiled->keywords.words[word] |= record.keywords.words[word];
                return BuildSubProgram(*compiled, extraPropertyNames, shader);
            }
            WarningStringF(instanceID, "Failed to load GpuProgram from binary shader data in '%s'.",
                           ShaderNameForMessages(shader));
        }
        else
        {
            WarningStringF(instanceID, "Failed to find expected binary shader data in '%s'.",
                           ShaderNameForMessages(shader));
        }
    }
    // Reached by records without a blob entry and by those whose entry was not found or did not
    // decode; the latter have logged a warning.
    if (!CheckProgramType(record.programType))
        return nullptr;

    SubProgram* subProgram = KS_NEW(SubProgram, MemoryLabel::Shader)(record.programType, record.code.data(),
                                                                     record.code.size(), extraPropertyNames);
    subProgram->SetKeywordMask(record.keywords);
    const int32_t renderer = CurrentRenderer();
    if (renderer == kRendererCreatingProgramsEarly)
    {
        // A variant whose program exists but is unsupported is destroyed here, as nothing else
        // owns it yet. One that still has no program is kept.
        subProgram->EnsureGpuProgram();
        if (subProgram->GetGpuProgram() != nullptr && !subProgram->HasSupportedGpuProgram())
        {
            DestroySubProgram(subProgram);
            return nullptr;
        }
    }
    else if (renderer == kRendererWithoutParameters)
    {
        // The variant leaves with its code and keywords only; the channels and parameters of the
        // record are not applied.
        return subProgram;
    }

    // Channels the sub-program already has take precedence; the record's are used only when no
    // target is bound.
    if (subProgram->GetVertexChannels().targetMask == 0)
    {
        ShaderChannelAssignments channels;
        channels.Clear();
        for (int32_t target = 0; target < kShaderChannelTargetCount; ++target)
            channels.channels[target] = static_cast<int8_t>(record.channels.sources[target]);
        channels.targetMask = record.channels.targetMask;
        channels.sourceMask = record.channels.sourceMask;
        // A record that binds no target still gets one binding, source 0 to target 0.
        if (record.channels.targetMask == 0)
            channels.Bind(0, 0);
        subProgram->SetVertexChannels(channels);
    }

    GpuProgramParameters& parameters = subProgram->GetParameters();
    TransferParameters(parameters, record.vectorParameters, record.matrixParameters, -1, extraPropertyNames);
    // Members refer to their buffer by its position i, so the buffers are added in record order to
    // an emptied list.
    parameters.ClearConstantBuffers();
    GfxDevice* device = GetGfxDevice();
    for (size_t i = 0; i < record.constantBuffers.size(); ++i)
    {
        const SubProgramData::ConstantBuffer& buffer = record.constantBuffers[i];
        const int32_t nameId = FastPropertyName::LookupOrRegister(buffer.name.c_str());
        // Devices take constant buffers in whole 16-byte registers.
        const uint32_t roundedSize = (static_cast<uint32_t>(buffer.size) + 15u) & ~15u;
        // A size of 20 becomes 32, while 16 stays 16. The parameters and the device are given the
        // same rounded size. A buffer without a binding of its name gets bind index -1.
        parameters.AddConstantBuffer(buffer.name.c_str(), roundedSize, FindConstantBufferBinding(record, buffer.name));
        if (device != nullptr)
            device->SetConstantBufferInfo(nameId, static_cast<int32_t>(roundedSize));
        TransferParameters(parameters, buffer.vectorParameters, buffer.matrixParameters, static_cast<int32_t>(i),
                           extraPropertyNames);
    }
    parameters.MakeReady();
    for (const SubProgramData::TextureParameter& texture : record.textureParameters)
        parameters.AddTextureParam(texture.index, texture.samplerIndex, texture.name.c_str(), texture.dimension,
                                   extraPropertyNames);
    // Too many textures mark the program unsupported but keep the variant. With a limit of 8, 8
    // textures pass and 9 do not.
    GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    if (gpuProgram != nullptr && static_cast<int32_t>(parameters.GetTextureParams().size()) > TextureUnitLimit())
        gpuProgram->SetNotSupported(true);
    for (const SubProgramData::BufferParameter& buffer : record.bufferParameters)
        parameters.AddBufferParam(buffer.index, buffer.name.c_str(), extraPropertyNames, -1, -1);
    return subProgram;
}

Program* BuildStageProgram(const ParserProgram& record, int32_t stage, int32_t gpuProgramId,
                           dynamic_array<int32_t>* extraPropertyNames, const ShaderAssetView* shader)
{
    // The count passed in covers all records, so it is an upper bound on the variants added below.
    Program* program = KS_NEW(Program, MemoryLabel::Shader)(static_cast<int32_t>(record.subPrograms.size()), stage);
    program->SetGpuProgramID(gpuProgramId);
    // Without a renderer, native shadow variants are kept whatever the capabilities say.
    const bool nativeShadows = CurrentRenderer() == kGfxRendererNone || HasNativeShadowMaps();
    for (size_t i = 0; i < record.subPrograms.size(); ++i)
    {
        const SubProgramData& subProgramRecord = *record.subPrograms[i];
        if (subProgramRecord.keywords.IsEnabled(kShadowsNativeKeyword) && !nativeShadows)
            continue;
        SubProgram* subProgram = BuildSubProgram(subProgramRecord, extraPropertyNames, shader);
        if (subProgram == nullptr)
            continue;
        // The test is on the record's position, not on the number of variants added so far.
        if (i == 0)
            subProgram->EnsureGpuProgram();
        program->AddSubProgram(subProgram);
    }
    // When every record was skipped, this is a Program without variants rather than null.
    return program;
}
}
