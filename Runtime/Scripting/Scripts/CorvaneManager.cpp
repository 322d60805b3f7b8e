/*
 * Opens the script assemblies named in the manager's data and extends the class search to them.
 * Transfer moves the name list, and AwakeFromLoad then opens the images and rebuilds the class
 * tables from them. Names and images are parallel lists, so an assembly's index means the same in
 * both. Loading also installs two process-wide hooks, which the destructor clears.
 */
#include "Runtime/Scripting/Scripts/CorvaneManager.h"

#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// Script exceptions of the engine's own classes are raised from the first assembly of the list.
ScriptingImagePtr FirstAssemblyImageOfManager()
{
    // Asked for at each call, so the hook holds no pointer to a manager that may be gone. The
    // image is null too when the first assembly was not opened.
    CorvaneManager* manager = GetCorvaneManager();
    return manager != nullptr ? manager->GetAssemblyImage(0) : nullptr;
}
}

CorvaneManager* GetCorvaneManager()
{
    // Null both when there is no script manager and when the one in the slot is of another class.
    return dynamic_cast<CorvaneManager*>(ScriptingManagerExists());
}

CorvaneManager::CorvaneManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}

CorvaneManager::~CorvaneManager()
{
    // The hooks are not tied to the object's lifetime and would stay installed after the manager
    // is gone.
    SetLogPreprocessHook(nullptr);
    SetFirstScriptAssemblyImageFunction(nullptr);
}

int32_t CorvaneManager::GetDynamicClassID() const
{
    return kClassID;
}

void CorvaneManager::LoadAssemblies()
{
    // Every name gets a slot up front, so skipped ones do not shift the rest: the names A, empty,
    // B give the images A, null, B, and B keeps index 2.
    m_AssemblyImages.assign(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i].empty())
            continue;
        // The names come from a data file: they only select among the compiled-in assemblies, so
        // an unknown name (a path included) opens nothing and leaves a null image.
        if (ScriptingGetDomain() != nullptr)
            m_AssemblyImages[i] = ScriptingOpenAssemblyImage(m_AssemblyNames[i].c_str());
    }
}

void CorvaneManager::AwakeFromLoad(int32_t mode)
{
    ScriptingManager::AwakeFromLoad(mode);
    // Must come before the tables are rebuilt, because their class searches go through the images
    // opened here.
    LoadAssemblies();
    RegisterUnhandledExceptionCatcher();
    m_CommonClasses.Rebuild();
    RebuildClassIDTables();
    SetLogPreprocessHook(&ExtractScriptStackTraceForLog);
    SetFirstScriptAssemblyImageFunction(&FirstAssemblyImageOfManager);
}

ScriptingClassPtr CorvaneManager::FindClassInLoadedAssemblies(const char* assemblyName, const char* namespaceName,
                                                              const char* className) const
{
    // A class found by the base search hides one of the same namespace and name in the listed
    // assemblies; among those, the earliest in the list wins.
    if (ScriptingClassPtr klass = ScriptingManager::FindClassInLoadedAssemblies(assemblyName, namespaceName, className))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
    {
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = ScriptingClassFromName(image, namespaceName, className))
            return klass;
    }
    return nullptr;
}

int CorvaneManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    // Without this test a null image would match the first slot whose assembly was not opened.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
    {
        if (m_AssemblyImages[i] == image)
            return static_cast<int>(i);
    }
    return -1;
}

ScriptingImagePtr CorvaneManager::GetAssemblyImage(int index) const
{
    // An index of -1, as GetAssemblyIndex gives for an unknown image, is accepted and yields null.
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[static_cast<size_t>(index)];
}

template<class TransferFunction>
void CorvaneManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Only scripts and names are transferred; the images are runtime pointers and are opened again
    // after loading.
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

IMPLEMENT_OBJECT_TRANSFER(CorvaneManager)
