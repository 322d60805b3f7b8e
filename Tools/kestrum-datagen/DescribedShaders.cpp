#include "Tools/kestrum-datagen/DescribedShaders.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tools/kestrum-datagen/AssetFiles.h"
#include "Tools/kestrum-datagen/DescribedMaterials.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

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
    // The text only: the player parses it again when the shader loads.
    shader.SetScriptText(CoreString(text.c_str()));
    shader.SetName(parsed->name.c_str());
    return true;
}
