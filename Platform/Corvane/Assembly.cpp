/*
 * Keeps one process-wide list of compiled-in assemblies and looks classes up by namespace and name
 * within an assembly's image. An assembly joins the list in its constructor, so one declared with
 * CORVANE_ASSEMBLY can't be found until its accessor has been called once. The registry's mutex
 * covers the list alone, not an image's class tables.
 */
#include "Platform/Corvane/Assembly.h"

#include "Platform/Corvane/Metadata.h"

#include <cstring>
#include <mutex>
#include <string>

namespace corvane
{
namespace
{
struct AssemblyRegistry
{
    std::mutex mutex;
    std::vector<Assembly*> assemblies;
};

AssemblyRegistry& Registry()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static AssemblyRegistry& registry = *new AssemblyRegistry;
    return registry;
}

const char* StripEnding(const char* fileName)
{
    const size_t length = strlen(fileName);
    // "Game.dll" has 8 characters, so the first 4 are kept; a bare ".dll" stays whole. Without an
    // ending the caller's own pointer is returned, so that text must outlive the assembly.
    if (length > 4 && (strcmp(fileName + length - 4, ".dll") == 0 || strcmp(fileName + length - 4, ".exe") == 0))
        return strndup(fileName, length - 4); // lives as long as the assembly: for the whole process
    return fileName;
}

Assembly* FindByFileName(const char* fileName)
{
    AssemblyRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (Assembly* assembly : registry.assemblies)
    {
        if (strcmp(assembly->GetFileName(), fileName) == 0)
            return assembly;
    }
    return nullptr;
}

// A missing name reads as the empty one.
std::string_view NameView(const char* name)
{
    // Building a string_view from a null pointer is undefined, so null and "" share one key.
    return name != nullptr ? std::string_view(name) : std::string_view();
}
}

const char* Image::GetName() const
{
    return m_Assembly->GetName();
}

size_t Image::ClassKeyHash::operator()(const ClassKey& key) const noexcept
{
    const std::hash<std::string_view> hash;
    return hash(key.name) * 31 + hash(key.namespaceName);
}

void Image::AddClass(const Class& klass)
{
    // A repeated namespace and name is still listed here, while emplace below keeps the earlier
    // entry.
    m_Classes.push_back(&klass);
    // Class records and their names live as long as the process.
    m_ClassesByName.emplace(ClassKey{NameView(klass.GetNamespace()), NameView(klass.GetName())}, &klass);
}

const Class* Image::FindClass(const char* namespaceName, const char* name) const
{
    const auto found = m_ClassesByName.find(ClassKey{NameView(namespaceName), NameView(name)});
    return found != m_ClassesByName.end() ? found->second : nullptr;
}

Assembly::Assembly(const char* fileName) : m_FileName(fileName), m_Name(StripEnding(fileName)), m_Image(*this)
{
    AssemblyRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.assemblies.push_back(this);
}

Assembly* OpenAssembly(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // The exact name wins; "Game" misses here, then matches as "Game.dll" before "Game.exe" is
    // tried.
    if (Assembly* assembly = FindByFileName(name))
        return assembly;
    for (const char* ending : {".dll", ".exe"})
    {
        if (Assembly* assembly = FindByFileName((std::string(name) + ending).c_str()))
            return assembly;
    }
    return nullptr;
}

std::vector<Assembly*> GetAssemblies()
{
    AssemblyRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The copy is made under the lock, so callers can iterate it while others register.
    return registry.assemblies;
}

CORVANE_ASSEMBLY(CoreLibrary, "mscorlib.dll")
}
