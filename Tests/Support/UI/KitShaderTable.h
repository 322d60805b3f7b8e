#pragma once

#include <vector>

class ScriptMapper;
class Shader;

namespace kestrum::test
{
// A shader table in the engine's manager slot for the life of the object, holding shaders of the
// given names (one empty pass each), so that shader lookups by name find them.
class KitShaderTable
{
public:
    explicit KitShaderTable(const std::vector<const char*>& names);
    ~KitShaderTable();
    // Lists a shader made elsewhere (which stays its maker's) under the name.
    void Add(const char* name, Shader* shader);
    KitShaderTable(const KitShaderTable&) = delete;
    KitShaderTable& operator=(const KitShaderTable&) = delete;

private:
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};
}
