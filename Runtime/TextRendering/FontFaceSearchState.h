#pragma once

#include "Runtime/TextRendering/FontFaceTable.h"

#include <map>
#include <set>
#include <vector>

// A face of an installed font file.
struct FontFileReference
{
    FontName path;
    long faceIndex = 0;
};

// What dynamic fonts have learnt about the installed fonts, for the life of the process: which
// file and face answer a (family, style) key, which keys were asked and not found, and which files
// were scanned already; and the fallback names.
class FontFaceSearchState
{
public:
    // True when the key was asked before (found or not) and needs no new platform lookup.
    bool IsLookedUp(const FontKey& key) const;
    // The file of the key when it was found.
    const FontFileReference* FindUsable(const FontKey& key) const;
    void Register(const FontKey& key, const FontFileReference& file);
    // Registers the file unless the key already has an entry that was looked up.
    void RegisterIfUnknown(const FontKey& key, const FontFileReference& file);
    void RegisterNotFound(const FontKey& key);
    bool WasScanned(const FontName& path) const { return m_ScannedPaths.count(path) != 0; }
    void MarkScanned(const FontName& path) { m_ScannedPaths.insert(path); }

    // Null-terminated: the common families, the platform's list, then "LastResort"; built on first
    // use.
    const char* const* GetFallbackNames();

private:
    template<class T>
    using FontAllocator = stl_allocator<T, MemoryLabel::Font>;

    std::map<FontKey, FontFileReference, std::less<FontKey>, FontAllocator<std::pair<const FontKey, FontFileReference>>>
        m_Registry;
    std::set<FontName, std::less<FontName>, FontAllocator<FontName>> m_ScannedPaths;
    std::vector<const char*, FontAllocator<const char*>> m_FallbackNames;
};

// Null outside the life of the font class.
FontFaceSearchState* GetFontFaceSearchState();
void CreateFontFaceSearchState();
void DestroyFontFaceSearchState();
