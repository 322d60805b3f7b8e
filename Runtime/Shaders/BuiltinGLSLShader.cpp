#include "Runtime/Shaders/BuiltinGLSLShader.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/GpuProgramImage.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>
#include <vector>

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kBuiltinShaderHideFlags = 61;
// The OpenGL ES program type of GLSL ES 1.00 text, which devices of ES 2 and later run.
constexpr uint32_t kGLSLES100ProgramType = 5;

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &word, 4);
}

// A program image: magic, type, reserved words, no keywords, the code, and no channel bindings,
// parameter blocks or resources (the device finds the program's inputs and uniforms by name).
std::vector<uint8_t> MakeProgramImage(const char* code)
{
    std::vector<uint8_t> image;
    AppendWord(image, kGpuProgramImageMagic);
    AppendWord(image, kGLSLES100ProgramType);
    for (int reserved = 0; reserved < 3; ++reserved)
        AppendWord(image, 0);
    AppendWord(image, 0);
    const size_t length = std::strlen(code);
    AppendWord(image, static_cast<uint32_t>(length));
    image.insert(image.end(), code, code + length);
    image.resize((image.size() + 3) & ~size_t(3), 0);
    for (int emptyList = 0; emptyList < 4; ++emptyList)
        AppendWord(image, 0);
    return image;
}

// The compiled-program blob (its table: count, then offset and size of each entry). Entry 0 is the
// vertex program, whose text holds both stages; entry 1 the fragment program, empty for the same
// reason.
bool InstallProgramBlob(Shader& shader, const char* programText)
{
    const std::vector<uint8_t> images[] = {MakeProgramImage(programText), MakeProgramImage("")};
    std::vector<uint8_t> blob;
    AppendWord(blob, 2);
    uint32_t offset = 4 + 8 * 2;
    for (const std::vector<uint8_t>& image : images)
    {
        AppendWord(blob, offset);
        AppendWord(blob, static_cast<uint32_t>(image.size()));
        offset += static_cast<uint32_t>(image.size());
    }
    for (const std::vector<uint8_t>& image : images)
        blob.insert(blob.end(), image.begin(), image.end());
    const Lz4Compressor compressor;
    std::vector<uint8_t> compressed(compressor.GetMaxCompressedSize(static_cast<uint32_t>(blob.size())));
    uint32_t compressedSize = static_cast<uint32_t>(compressed.size());
    if (!compressor.Compress(blob.data(), static_cast<uint32_t>(blob.size()), compressed.data(), compressedSize, 0))
        return false;
    return shader.DecompressSubProgramBlob(compressed.data(), compressedSize, static_cast<uint32_t>(blob.size()));
}
}

Shader* CreateBuiltinGLSLShader(const char* shaderText, const char* programText)
{
    Object* object = ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Shader* shader = static_cast<Shader*>(object);
    shader->SetHideFlags(kBuiltinShaderHideFlags);
    InstallProgramBlob(*shader, programText);
    shader->SetScript(CoreString(shaderText));
    return shader;
}

Shader* GetOrCreateBuiltinGLSLShader(int32_t& slot, const char* shaderText, const char* programText)
{
    if (Object* cached = InstanceIDToObject(slot))
        return static_cast<Shader*>(cached);
    Shader* shader = CreateBuiltinGLSLShader(shaderText, programText);
    slot = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}
