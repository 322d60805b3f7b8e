#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

// Script assemblies are compiled into the program: each is declared once with CORVANE_ASSEMBLY
// and registered under its file name ("KestrumEngine.dll"); nothing is ever loaded as code.

namespace corvane
{
class Class;
class Assembly;

// The classes of one assembly, in registration order.
class Image
{
public:
    explicit Image(Assembly& assembly) : m_Assembly(&assembly) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Assembly& GetAssembly() const { return *m_Assembly; }
    const char* GetName() const;
    // Top-level or nested class by namespace and name, or null.
    const Class* FindClass(const char* namespaceName, const char* name) const;
    const std::vector<const Class*>& GetClasses() const { return m_Classes; }
    void AddClass(const Class& klass);

private:
    struct ClassKey
    {
        std::string_view namespaceName;
        std::string_view name;
        bool operator==(const ClassKey&) const = default;
    };
    struct ClassKeyHash
    {
        size_t operator()(const ClassKey& key) const noexcept;
    };

    Assembly* m_Assembly;
    std::vector<const Class*> m_Classes;
    // Scripts and loaded data name their classes: a lookup by name is frequent, and an image holds
    // thousands. The first class registered under a namespace and name is the one found.
    std::unordered_map<ClassKey, const Class*, ClassKeyHash> m_ClassesByName;
};

class Assembly
{
public:
    // fileName carries its ending ("Game.dll"); the assembly registers itself under it.
    explicit Assembly(const char* fileName);
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    const char* GetFileName() const { return m_FileName; }
    // The name without ".dll" or ".exe".
    const char* GetName() const { return m_Name; }
    Image& GetImage() { return m_Image; }
    const Image& GetImage() const { return m_Image; }

private:
    const char* m_FileName;
    const char* m_Name;
    Image m_Image;
};

// The compiled-in assembly of that file name; a name given without ending is tried with ".dll"
// and then ".exe". Null when no such assembly is compiled in.
Assembly* OpenAssembly(const char* name);
// Every compiled-in assembly, in registration order.
std::vector<Assembly*> GetAssemblies();
// The core library, "mscorlib.dll".
Assembly& CoreLibrary();
}

// Declares the accessor of a compiled-in assembly: CORVANE_ASSEMBLY(GameAssembly, "Game.dll")
// defines corvane::Assembly& GameAssembly(). Put it in one source file and declare the accessor
// in a header where other files name the assembly.
#define CORVANE_ASSEMBLY(accessor, fileName)                                                                           \
    corvane::Assembly& accessor()                                                                                      \
    {                                                                                                                  \
        static corvane::Assembly assembly(fileName);                                                                   \
        return assembly;                                                                                               \
    }
