/*
 * Binds a script asset's stored assembly, namespace and class names to the shared cache of the
 * class they name. Transfer or Init fills in the names, then AwakeFromLoad or
 * AwakeFromLoadThreaded runs Resolve, which looks the class up and takes one counted reference on
 * its cache. The class and kind getters read through that cache, so they give defaults until
 * Resolve has run. The reference is given back when Resolve binds a new cache, in
 * CleanupBeforeDelete or in the destructor.
 */
#include "Runtime/Scripting/Scripts/CorvaneScript.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// A bit tested with a mask. The created-from-code mode, 4, does not contain it, so an asset made
// at run time resolves inside AwakeFromLoad.
constexpr int32_t kDidLoadThreadedAwakeMode = 2;
constexpr int32_t kCreatedFromCodeAwakeMode = 4;
}

CorvaneScript::CorvaneScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode),
      m_ExecutionOrder(0),
      m_ScriptCache(nullptr),
      m_IsEditorScript(false)
{
}

CorvaneScript::~CorvaneScript()
{
    ReleaseScriptCache();
}

int32_t CorvaneScript::GetDynamicClassID() const
{
    return kClassID;
}

bool CorvaneScript::IsCollectorLeaf() const
{
    return true;
}

void CorvaneScript::CleanupBeforeDelete()
{
    ReleaseScriptCache();
    TextAsset::CleanupBeforeDelete();
}

// Clears the member before giving the reference back, so a second call, as when the destructor
// follows CleanupBeforeDelete, finds null and cannot release twice.
void CorvaneScript::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    CorvaneScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    cache->Release();
}

void CorvaneScript::AwakeFromLoad(int32_t mode)
{
    TextAsset::AwakeFromLoad(mode);
    if ((mode & kDidLoadThreadedAwakeMode) == 0)
        Resolve();
}

void CorvaneScript::AwakeFromLoadThreaded()
{
    TextAsset::AwakeFromLoadThreaded();
    Resolve();
}

void CorvaneScript::Resolve()
{
    // A class that is not found gives null, and null has a cache of its own. After Resolve the
    // kind of such an asset is therefore -7 (missing), not the -1 of an asset without a cache.
    ScriptingClassPtr klass =
        FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), GetScriptClassName().c_str());
    // Retained before the old one goes, so that a cache shared by both survives the swap.
    CorvaneScriptCache* cache = CorvaneScriptCache::AcquireForClass(klass);
    ReleaseScriptCache();
    m_ScriptCache = cache;
}

// Does not resolve: a cache bound earlier stays bound to the old names until Resolve runs again,
// directly or through AwakeFromLoad.
void CorvaneScript::Init(const CoreString& scriptText, const char* className, const char* namespaceName,
                         const char* assemblyName, bool isEditorScript)
{
    SetScriptText(scriptText);
    m_ClassName = className;
    m_Namespace = namespaceName;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash.Reset();
    if (ScriptingManager* manager = ScriptingManagerExists())
        manager->RegisterScriptAsset(*this);
}

ScriptingClassPtr CorvaneScript::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int32_t CorvaneScript::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetKind() : kScriptKindUnclassified;
}

CoreString CorvaneScript::GetFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    CoreString name(m_Namespace);
    name += ".";
    name += m_ClassName;
    return name;
}

// The two engine identifiers must match exactly and also overwrite the namespace. Any other is
// taken as a user assembly: "CSharp" becomes "Assembly - CSharp.dll" and the namespace stays as it
// was read.
void CorvaneScript::ConvertAssemblyIdentifier(const CoreString& identifier)
{
    if (identifier == "Kestrum Engine Special")
    {
        m_AssemblyName = "KestrumEngine.dll";
        m_Namespace = "KestrumEngine";
    }
    else if (identifier == "Kestrum Editor Special")
    {
        m_AssemblyName = "KestrumEditor.dll";
        m_Namespace = "KestrumEditor";
    }
    else
    {
        m_AssemblyName = "Assembly - ";
        m_AssemblyName += identifier;
        m_AssemblyName += ".dll";
    }
}

template<class TransferFunction>
void CorvaneScript::Transfer(TransferFunction& transfer)
{
    // The name only: the text of a script asset is not stored.
    NamedObject::Transfer<TransferFunction>(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMetaNotEditable);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kMetaNotEditable);
    transfer.Transfer(m_ClassName, "m_ClassName", kMetaNotEditable);
    transfer.Transfer(m_Namespace, "m_Namespace", kMetaNotEditable);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaNotEditable);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaHideInEditor);
    // Compiled only for the converting reader. It comes after the regular fields so that the
    // converted names replace whatever those reads left in m_AssemblyName and m_Namespace.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Left empty when the old data did not store it.
            CoreString identifier;
            transfer.Transfer(identifier, "m_AssemblyIdentifier");
            if (!identifier.empty())
                ConvertAssemblyIdentifier(identifier);
        }
    }
}

IMPLEMENT_OBJECT_TRANSFER(CorvaneScript)

CorvaneScript* CreateCorvaneScriptForClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    Object* object = ClassRegistry::Produce(CorvaneScript::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    auto* script = static_cast<CorvaneScript*>(object);
    if (script == nullptr)
        return nullptr;
    script->Reset();
    const std::string assembly = AppendPathNameExtension(ScriptingClassGetAssemblyName(klass), "dll");
    // The names have to be in place before AwakeFromLoad below, because Resolve reads them there.
    // The text stays empty.
    script->Init(CoreString(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass), assembly.c_str(),
                 false);
    script->AwakeFromLoad(kCreatedFromCodeAwakeMode);
    return script;
}
