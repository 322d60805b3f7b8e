#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Shaders/ShaderClassID.h"

#include <cstdint>
#include <map>
#include <string>

class ScriptMapper;

// The shader table: one name per shader as stored, and the derived name lookup in which several
// shaders may share a name (kept in ascending instance-ID order).
class NameToObjectMap
{
public:
    typedef std::map<PPtr<Shader>, CoreString> ObjectToName;
    typedef std::multimap<CoreString, PPtr<Shader>> NameToObject;

    explicit NameToObjectMap(ScriptMapper* owner) : m_Owner(owner) {}

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Empties the name lookup and fills it from the stored table.
    void RebuildNameToObject();
    // The last live shader of the name that is not hidden with flags 61, else the first live one;
    // null when none of the name is alive.
    Shader* Find(const char* name) const;

    ObjectToName m_ObjectToName;
    const NameToObject& GetNameToObject() const { return m_NameToObject; }
    ScriptMapper* GetOwner() const { return m_Owner; }

private:
    NameToObject m_NameToObject;
    ScriptMapper* m_Owner;
};

// Finds shaders by name for the whole engine (manager slot 4): its table comes from the global
// managers file. Names shaders had in earlier versions are translated once when a lookup fails.
// Main thread only.
class ScriptMapper : public GlobalGameManager
{
public:
    typedef GlobalGameManager Super;
    static constexpr int32_t kClassID = 94;
    static constexpr char kClassName[] = "ScriptMapper";

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    Shader* FindShader(const char* name) const;

    // Lets shaders being built find the shaders they name through this manager.
    static void InitializeClass();
    static void CleanupClass();

    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders;
};

// The manager of slot 4, or null while there is none.
ScriptMapper* GetScriptMapper();
// The name an old shader name has now; false when it has none.
bool GetLegacyShaderName(const char* name, std::string& newName);
// The shader a shader being built names (fallback, dependency, used pass). fromListOnly looks only
// among the listed shaders (baked shaders); otherwise the name map answers and a found shader is
// appended to the list unless it is there. The shader parser's current-shader name is kept.
Shader* FindShaderDependency(const char* name, dynamic_array<int32_t>& list, bool fromListOnly);
// Parses a shader that is still marked for parsing, keeping the current-shader name.
void EnsureShaderParsed(Shader& shader);
