#include "Runtime/Shaders/EngineShaders.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/GpuProgramImage.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kEngineShaderHideFlags = 61;
// The OpenGL ES program types of GLSL ES 1.00 text, which devices of ES 2 and later run, and of
// GLSL ES 3.00 text (ES 3 and later).
constexpr uint32_t kGLSLES100ProgramType = 5;
constexpr uint32_t kGLSLES300ProgramType = 4;
// How a program text of GLSL ES 3.00 begins.
constexpr char kGLSLES300VersionLine[] = "#version 300 es";

bool gWithheld = false;

// Instance IDs of the shaders built, by name.
std::map<std::string, int32_t>& BuiltShaders()
{
    static std::map<std::string, int32_t> s_Shaders;
    return s_Shaders;
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &word, 4);
}

// A string of a program image: its length, its bytes, padding to a whole word.
void AppendString(std::vector<uint8_t>& image, const char* text)
{
    const size_t length = std::strlen(text);
    AppendWord(image, static_cast<uint32_t>(length));
    image.insert(image.end(), text, text + length);
    image.resize((image.size() + 3) & ~size_t(3), 0);
}

// A program image: magic, type, reserved words, its keyword (none for null), the code, and no
// channel bindings, parameter blocks or resources (the device finds the program's inputs and
// uniforms by name).
std::vector<uint8_t> MakeProgramImage(const char* code, uint32_t programType, const char* keyword = nullptr)
{
    std::vector<uint8_t> image;
    AppendWord(image, kGpuProgramImageMagic);
    AppendWord(image, programType);
    for (int reserved = 0; reserved < 3; ++reserved)
        AppendWord(image, 0);
    AppendWord(image, keyword != nullptr ? 1 : 0);
    if (keyword != nullptr)
        AppendString(image, keyword);
    AppendString(image, code);
    for (int emptyList = 0; emptyList < 4; ++emptyList)
        AppendWord(image, 0);
    return image;
}

// The program text with the keyword defined: after a leading version line, which must come first.
std::string WithKeywordDefined(const std::string& program, const char* keyword)
{
    const std::string define = std::string("#define ") + keyword + " 1\n";
    if (program.rfind("#version", 0) != 0)
        return define + program;
    const size_t lineEnd = program.find('\n');
    if (lineEnd == std::string::npos)
        return program + "\n" + define;
    return program.substr(0, lineEnd + 1) + define + program.substr(lineEnd + 1);
}
}

// The compiled-program blob (its table: count, then offset and size of each entry). Entry 0 is the
// vertex program, whose text holds both stages; entry 1 the fragment program, empty for the same
// reason; entries 2 and 3 the same for the variant keyword's program, the next two for the second
// variant keyword's, the two after for the third's; then a pair per further program.
bool InstallEngineShaderPrograms(Shader& shader, const EngineShaderSource& source)
{
    const uint32_t type =
        source.programKind == EngineShaderSource::kGLSLES300 ? kGLSLES300ProgramType : kGLSLES100ProgramType;
    const std::string program =
        std::string(source.programPrefix != nullptr ? source.programPrefix : "") + source.programText;
    std::vector<std::vector<uint8_t>> images = {MakeProgramImage(program.c_str(), type), MakeProgramImage("", type)};
    for (const char* keyword : {source.variantKeyword, source.secondVariantKeyword, source.thirdVariantKeyword})
    {
        if (keyword == nullptr)
            continue;
        images.push_back(MakeProgramImage(WithKeywordDefined(program, keyword).c_str(), type, keyword));
        images.push_back(MakeProgramImage("", type, keyword));
    }
    for (int i = 0; i < source.furtherProgramCount; ++i)
    {
        const char* text = source.furtherPrograms[i];
        const uint32_t furtherType = std::strncmp(text, kGLSLES300VersionLine, sizeof(kGLSLES300VersionLine) - 1) == 0
                                         ? kGLSLES300ProgramType
                                         : kGLSLES100ProgramType;
        images.push_back(MakeProgramImage(text, furtherType));
        images.push_back(MakeProgramImage("", furtherType));
    }
    std::vector<uint8_t> blob;
    const auto count = static_cast<uint32_t>(images.size());
    AppendWord(blob, count);
    uint32_t offset = 4 + 8 * count;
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

Shader* GetEngineShader(const EngineShaderSource& source)
{
    if (gWithheld)
        return nullptr;
    int32_t& instanceID = BuiltShaders()[source.name];
    if (Object* cached = InstanceIDToObject(instanceID))
        return static_cast<Shader*>(cached);
    Object* object = ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Shader* shader = static_cast<Shader*>(object);
    shader->SetHideFlags(kEngineShaderHideFlags);
    // Without its program the shader still loads, and draws with the error shader.
    InstallEngineShaderPrograms(*shader, source);
    const std::string text =
        std::string(source.shaderText) + (source.shaderSuffix != nullptr ? source.shaderSuffix : "");
    shader->SetScript(CoreString(text.c_str()));
    instanceID = shader->GetInstanceID();
    return shader;
}

Shader* FindHiddenShader(const char* name, const EngineShaderSource& fallback)
{
    if (const ScriptMapper* mapper = GetScriptMapper())
        if (Shader* shader = mapper->FindShader(name))
            return shader;
    return GetEngineShader(fallback);
}

void SetEngineShadersWithheld(bool withheld)
{
    gWithheld = withheld;
}

void ForgetEngineShaders()
{
    BuiltShaders().clear();
}
