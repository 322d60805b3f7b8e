#pragma once

#include <cstdint>
#include <map>
#include <string>

class DataFolderWriter;
class DescriptionFaults;
class Shader;
struct EngineShaderSource;

// The engine's shaders a data folder stores ("Sprites/Default", "UI/Default", the error shader and
// the others the player builds from its own text), each once, with its compiled programs made as
// the player makes them for its own copy: a stored copy draws as the engine's shader does.
class StoredEngineShaders
{
public:
    explicit StoredEngineShaders(DataFolderWriter& writer) : m_Writer(writer) {}

    // The stored copy of the engine shader of the name, placed in the file on first use; null when
    // the engine has no shader of the name (or it could not be made).
    Shader* Find(const std::string& name, const char* file);
    // Stores the source's shader at the place (once: a second call answers the first copy).
    Shader* Store(const EngineShaderSource& source, const char* file, int64_t localIdentifier);

private:
    DataFolderWriter& m_Writer;
    std::map<std::string, Shader*> m_Stored;
};

// The built-in resource file's error shader ("Internal-ErrorShader.shader"), "Sprites/Default"
// ("Sprites-Default.shader") and the sprite material over it ("Sprites-Default.mat"), which sprite
// renderers made from here on start with, "UI/Default" for the built-in font's material (so every
// material naming it shares that copy) and the widget kit's shaders, which its draw calls find by
// name in the shader table. Faults are recorded; false then.
bool AddBuiltinShaders(DataFolderWriter& writer, StoredEngineShaders& shaders, DescriptionFaults& faults);
