#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

// The script manager of this runtime, loaded from the global managers file: it names the script
// assemblies, opens them on load and builds the class tables from them. Assemblies are compiled
// into the program and chosen by name; a name is never opened as a file.
class CorvaneManager : public ScriptingManager
{
public:
    // Registered with base class ID 6; ScriptingManager is a C++ base only.
    typedef GlobalGameManager Super;
    static constexpr int32_t kClassID = 116;
    static constexpr char kClassName[] = "CorvaneManager";

    typedef std::vector<CoreString, stl_allocator<CoreString, MemoryLabel::ScriptManager>> NameVector;

    CorvaneManager(MemoryLabel label, ObjectCreationMode mode);
    ~CorvaneManager() override;

    // Opens the assemblies, registers the unhandled-exception catcher, rebuilds the class tables
    // and installs the log stack-trace hook.
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    ScriptingClassPtr FindClassInLoadedAssemblies(const char* assemblyName, const char* namespaceName,
                                                  const char* className) const override;
    // The image's index in the assembly list, -1 when it is not there.
    int GetAssemblyIndex(ScriptingImagePtr image) const;
    // Null past the end or for an assembly that did not open.
    ScriptingImagePtr GetAssemblyImage(int index) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyImages.size()); }

    NameVector& GetAssemblyNames() { return m_AssemblyNames; }

private:
    void LoadAssemblies();

    NameVector m_AssemblyNames;
    std::vector<ScriptingImagePtr, stl_allocator<ScriptingImagePtr, MemoryLabel::ScriptManager>> m_AssemblyImages;
};

// The script manager as this runtime's; null while there is none (or it is another kind).
CorvaneManager* GetCorvaneManager();
