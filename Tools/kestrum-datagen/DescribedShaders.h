#pragma once

#include <rapidjson/document.h>

#include <string>

class DescriptionFaults;
class Shader;
class ShaderNames;

// A shader asset of shader text: {"class": "Shader", "file": "Shaders/Glow.shader"} (from the
// description's folder). The text is parsed here as the player parses it; one that does not parse
// is refused with each of the parser's errors as a fault line. The shader is known to materials by
// the name its text declares. "program": "Shaders/Glow.glsl" gives its passes their compiled
// programs as the engine's own shaders have them: one GLSL text with both stages (between
// "#ifdef VERTEX" and "#ifdef FRAGMENT" blocks), GLSL ES 3.00 when it starts with
// "#version 300 es", else GLSL ES 1.00, as entries 0 (vertex) and 1 (fragment) that the passes
// name by "GpuProgramIndex". Without one the shader has no programs and draws as the error shader.
// False after recording the faults.
bool FillDescribedShader(Shader& shader, const rapidjson::Value& entry, const std::string& folder, ShaderNames& shaders,
                         DescriptionFaults& faults, const std::string& path);
