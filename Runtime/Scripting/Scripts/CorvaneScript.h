#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Serialization/Resources/TextAsset.h"

class CorvaneScriptCache;

// The asset that stands for one script class in the data files: assembly, namespace and class
// name, the execution order of its behaviours and a hash of its serialized layout. Once the class
// is found in the loaded assemblies it holds the class's shared cache. Serialized after the name:
// "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace", "m_AssemblyName",
// "m_IsEditorScript" (version 4).
class CorvaneScript : public TextAsset
{
public:
    typedef TextAsset Super;
    static constexpr int32_t kClassID = 115;
    static constexpr char kClassName[] = "CorvaneScript";

    CorvaneScript(MemoryLabel label, ObjectCreationMode mode);
    ~CorvaneScript() override;

    void CleanupBeforeDelete() override;
    // Resolves the class unless mode bit 2 is set (the loading thread did already).
    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    // Holds no references the unused-asset collector must follow.
    bool IsCollectorLeaf() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Looks the class up by namespace and name (the assembly name takes no part) and binds its cache.
    void Resolve();
    // Sets the text and names, zeroes the properties hash and enters the script manager's set.
    void Init(const CoreString& scriptText, const char* className, const char* namespaceName, const char* assemblyName,
              bool isEditorScript);

    // Null until resolved, or when the class is missing.
    ScriptingClassPtr GetScriptClass() const;
    // The cache's kind code; -1 without a cache.
    int32_t GetScriptKind() const;
    CorvaneScriptCache* GetScriptCache() const { return m_ScriptCache; }
    const CoreString& GetScriptClassName() const { return m_ClassName; }
    // "Namespace.Class", or the class name alone.
    CoreString GetFullClassName() const;

    const CoreString& GetNamespace() const { return m_Namespace; }
    const CoreString& GetAssemblyName() const { return m_AssemblyName; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    void ReleaseScriptCache();
    // Old data named the assembly by an identifier: the engine's own, or a user assembly.
    void ConvertAssemblyIdentifier(const CoreString& identifier);

    int32_t m_ExecutionOrder;
    Hash128 m_PropertiesHash;
    CorvaneScriptCache* m_ScriptCache;
    CoreString m_ClassName;
    CoreString m_Namespace;
    CoreString m_AssemblyName;
    bool m_IsEditorScript;
};

// A script asset made at run time for a class that has none, registered and awake.
CorvaneScript* CreateCorvaneScriptForClass(ScriptingClassPtr klass);
