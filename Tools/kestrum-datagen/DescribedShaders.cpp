/*
 * Fills a shader object from a shader text file and, when the entry has one, a GLSL program file.
 * FillDescribedShader parses the text to find its errors and its declared name, registers that
 * name, and then lets AddDescribedProgram install the programs. The name must come first, because
 * it labels the programs too. The text and name are put on the shader last, once all the steps
 * before have succeeded.
 */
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

#include <string>
#include <vector>

namespace
{
constexpr char kGLSLES300Version[] = "#version 300 es";

// The program text with the name defined, after a leading version line (which must come first).
std::string WithNameDefined(const std::string& program, const std::string& name)
{
    // For "#version 300 es" and a line break at index 15, the first 16 characters stay in front
    // and the define becomes the second line.
    const std::string define = "#define " + name + " 1\n";
    if (program.rfind("#version", 0) != 0)
        return define + program;
    const size_t lineEnd = program.find('\n');
    // A text that is only a version line has no line break, so one is added to keep the define off
    // that line.
    if (lineEnd == std::string::npos)
        return program + "\n" + define;
    return program.substr(0, lineEnd + 1) + define + program.substr(lineEnd + 1);
}

// The program of "program", stored as the shader's compiled-program blob. Each name of
// "programDefines" adds the program again with that name defined, for passes that shade
// differently: the first takes entries 2 and 3, the next 4 and 5, and so on.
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
    // This is a plain text search, so the stages must be written exactly this way; "#if
    // defined(VERTEX)" is refused.
    if (program.find("#ifdef VERTEX") == std::string::npos || program.find("#ifdef FRAGMENT") == std::string::npos)
        return faults.Add(programPath, file + " needs both stages, in \"#ifdef VERTEX\" and \"#ifdef FRAGMENT\"");
    std::vector<std::string> variants;
    if (entry.HasMember("programDefines"))
    {
        const std::string definesPath = JsonMemberPath(path, "programDefines");
        const rapidjson::Value& defines = entry["programDefines"];
        if (!defines.IsArray())
            return faults.Add(definesPath, "must be a list of names");
        for (rapidjson::SizeType i = 0; i < defines.Size(); ++i)
        {
            if (!defines[i].IsString() || defines[i].GetStringLength() == 0)
                return faults.Add(definesPath + "[" + std::to_string(i) + "]", "must be a name");
            // Each variant starts from the plain program, so names do not add up: ["A", "B"] gives
            // one program with A and one with B, none with both.
            variants.push_back(WithNameDefined(program, defines[i].GetString()));
        }
    }
    // The pointers are taken only once variants is complete, since a push_back that reallocates
    // would leave earlier ones dangling.
    std::vector<const char*> further;
    for (const std::string& variant : variants)
        further.push_back(variant.c_str());
    // The source only points into name, program, shaderText and variants, so these must live until
    // the install call returns.
    EngineShaderSource source = {name.c_str(), program.c_str(), shaderText.c_str()};
    // The kind is judged once from the plain program and holds for its variants, because
    // WithNameDefined keeps the version line first.
    if (program.rfind(kGLSLES300Version, 0) == 0)
        source.programKind = EngineShaderSource::kGLSLES300;
    source.furtherPrograms = further.data();
    source.furtherProgramCount = static_cast<int>(further.size());
    // The fault is added only when the install fails, and as Add returns false, so does the whole
    // expression.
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
    // Warnings alone do not refuse the shader. Errors get one fault line each, with the shader
    // file's line number.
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
        // False either way: the general fault is added only if no error was listed, so a failed
        // parse never goes without a fault.
        return !listed && faults.Add(filePath, file + " is not shader text");
    }
    // Materials find shaders by this name, so it must be unique among the described ones.
    if (!shaders.AddDescribed(parsed->name, shader))
        return faults.Add(filePath, "another described shader is named \"" + parsed->name + "\"");
    // "programDefines" is read only inside this call, so it has no effect without "program".
    if (entry.HasMember("program") && !AddDescribedProgram(shader, entry, folder, parsed->name, text, faults, path))
        return false;
    // The text only: the player parses it again when the shader loads.
    shader.SetScriptText(CoreString(text.c_str()));
    shader.SetName(parsed->name.c_str());
    return true;
}
