#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

#include <set>
#include <utility>
#include <vector>

// The script asset (class ID 115); only referenced here.
class CorvaneScript;
template<>
struct PPtrClassIDOf<CorvaneScript>
{
    static constexpr int32_t value = 115;
};

// The manager slot of the script manager.
constexpr int kScriptingManagerSlot = 5;

// Pseudo class IDs of script values that are not engine objects.
enum ScriptingPseudoClassID : int32_t
{
    kScriptingInt32ClassID = 100000,
    kScriptingBooleanClassID = 100001,
    kScriptingSingleClassID = 100002,
    kScriptingObjectClassID = 100003,
    kScriptingCollisionClassID = 100004,
    kScriptingCollision2DClassID = 100007,
};

// What the engine knows of script code: the project's script assets, the common class table and
// the maps between engine class IDs and their script classes. Built while the manager loads, on
// the main thread; read-only afterwards.
class ScriptingManager : public GlobalGameManager
{
public:
    typedef std::set<PPtr<CorvaneScript>, std::less<PPtr<CorvaneScript>>,
                     stl_allocator<PPtr<CorvaneScript>, MemoryLabel::ScriptManager>>
        ScriptSet;

    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // The search behind FindScriptingClass: the core library first, then the loaded assemblies in
    // list order; the assembly name only serves messages.
    virtual ScriptingClassPtr FindClassInLoadedAssemblies(const char* assemblyName, const char* namespaceName,
                                                          const char* className) const;
    // Refills both class tables from the class registry and the loaded assemblies.
    virtual void RebuildClassIDTables();

    // The class ID of a script class (a pseudo ID for the value classes), -1 when absent.
    int32_t ScriptingClassToClassID(ScriptingClassPtr klass) const;
    // The script class of the engine class or of its nearest base that has one; null when none.
    ScriptingClassPtr GetScriptingClassForClassID(int32_t classID) const;
    // A new object without its constructor; null for a null class.
    ScriptingObjectPtr NewScriptingObjectOfClass(ScriptingClassPtr klass) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    ScriptSet& GetScripts() { return m_Scripts; }

protected:
    ScriptSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;

private:
    typedef std::pair<ScriptingClassPtr, int32_t> ClassAndID;

    void AddClassPair(ScriptingClassPtr klass, int32_t classID);
    // A class of that name in the engine's three script namespaces, or null.
    ScriptingClassPtr FindEngineNamespaceClass(const char* className) const;

    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, MemoryLabel::ScriptManager>> m_ClassIDToClass;
    // Sorted by class address, one pair per class.
    std::vector<ClassAndID, stl_allocator<ClassAndID, MemoryLabel::ScriptManager>> m_ClassToClassID;
};

// The manager of slot 5, which must exist.
ScriptingManager& GetScriptingManager();
// The manager of slot 5, or null.
ScriptingManager* ScriptingManagerExists();
