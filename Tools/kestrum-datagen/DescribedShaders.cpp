#include "Tools/kestrum-datagen/DescribedShaders.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tools/kestrum-datagen/AssetFiles.h"
#include "Tools/kestrum-datagen/DescribedMaterials.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

namespace
{
constexpr char kGLSLES300Version[] = "#version 300 es";

// The program of "program", stored as the shader's compiled-program blob.
bool AddDescribedProgram(Shader& shader, const rapidjson::Value& entry, const std::string& folder,
                         const std::string& name, const std::string& shaderText, DescriptionFaults& faults,
                         const std::string& path)
{
    const std::string programPath = JsonMemberPath(path, "program");
    if (!entry["program"].IsString())
        return faults.Add(programPath, "must be the path of a GLSL file");
    const std::string file = AppendPathName(folder, entry["program"].GetString());
    std::string program;
    std::string reason;
    if (!ReadAssetFile(file, program, reason))
        return faults.Add(programPath, file + " " + reason);
    if (program.find("#ifdef VERTEX") == std::string::npos || program.find("#ifdef FRAGMENT") == std::string::npos)
        return faults.Add(programPath, file + " needs both stages, in \"#ifdef VERTEX\" and \"#ifdef FRAGMENT\"");
    EngineShaderSource source = {name.c_str(), program.c_str(), shaderText.c_str()};
    if (program.rfind(kGLSLES300Version, 0) == 0)
        source.programKind = EngineShaderSource::kGLSLES300;
    return InstallEngineShaderPrograms(shader, source) ||
           faults.Add(programPath, file + ": its compiled programs could not be made");
}
}

bool FillDescribedShader(Shader& shader, const rapidjson::Value& entry, const std::string& folder, ShaderNames& shaders,
                         DescriptionFaults& faults, const std::string& path)
{
    const std::string filePath = JsonMemberPath(path, "file");
    if (!entry.HasMember("file") || !entry["file"].IsString())
        return faults.Add(filePath, "a shader needs its \"file\", the path of its shader text");
    const std::string file = AppendPathName(folder, entry["file"].GetString());
    std::string text;
    std::string reason;
    if (!ReadAssetFile(file, text, reason))
        return faults.Add(filePath, file + " " + reason);
    // Parsed for the device the player starts on by default.
    ShaderErrors errors;
    const std::unique_ptr<Vellumor::ParserShader> parsed =
        Vellumor::ParseShader(text.data(), text.size(), kGfxRendererOpenGLES20, errors);
    if (parsed == nullptr || errors.HasErrors())
    {
        bool listed = false;
        for (const ShaderError& error : errors.GetEntries())
        {
            if (error.warning)
                continue;
            faults.Add(filePath, file + ":" + std::to_string(error.line) + ": " + error.message);
            listed = true;
        }
        return !listed && faults.Add(filePath, file + " is not shader text");
    }
    if (!shaders.AddDescribed(parsed->name, shader))
        return faults.Add(filePath, "another described shader is named \"" + parsed->name + "\"");
    if (entry.HasMember("program") && !AddDescribedProgram(shader, entry, folder, parsed->name, text, faults, path))
        return false;
    // The text only: the player parses it again when the shader loads.
    shader.SetScriptText(CoreString(text.c_str()));
    shader.SetName(parsed->name.c_str());
    return true;
}
