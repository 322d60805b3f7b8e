#pragma once

#include <rapidjson/document.h>

#include <string>

class DescriptionFaults;
class Shader;
class ShaderNames;

// A shader asset of shader text: {"class": "Shader", "file": "Shaders/Glow.shader"} (from the
// description's folder). The text is parsed here as the player parses it; one that does not parse
// is refused with each of the parser's errors as a fault line. The shader is known to materials by
// the name its text declares. False after recording the faults.
bool FillDescribedShader(Shader& shader, const rapidjson::Value& entry, const std::string& folder, ShaderNames& shaders,
                         DescriptionFaults& faults, const std::string& path);
