/*
 * Keeps the shared registry of installed font files behind one pointer that is created and
 * destroyed explicitly. An entry has three states: face index -1 is unsettled and looked up again,
 * an empty path is a remembered miss, and a path with an index of 0 or more is usable. IsLookedUp
 * accepts the last two, FindUsable only the last.
 */
#include "Runtime/TextRendering/FontFaceSearchState.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/TextRendering/InstalledFontServices.h"

namespace
{
// A registry entry whose face index is this was never settled and is looked up again.
constexpr long kUnsettledFaceIndex = -1;

const char* const kCommonFallbackNames[] = {
    "Arial",     "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "Malgun Gothic",
    "MS Gothic", "Nirmala UI"};
constexpr const char* kLastFallbackName = "LastResort";

FontFaceSearchState* s_State = nullptr;
}

const char* const* FontFaceSearchState::GetFallbackNames()
{
    // The closing null makes a built list non-empty, so it is built once and the returned pointer
    // holds as long as the object lives.
    if (!m_FallbackNames.empty())
        return m_FallbackNames.data();
    for (const char* name : kCommonFallbackNames)
        m_FallbackNames.push_back(name);
    const InstalledFontServices* services = GetInstalledFontServices();
    const char* const* platformNames =
        services != nullptr && services->fallbackFontNames != nullptr ? services->fallbackFontNames() : nullptr;
    // Only the pointers are kept, so the platform's strings must outlive this object.
    for (const char* const* name = platformNames; name != nullptr && *name != nullptr; ++name)
        m_FallbackNames.push_back(*name);
    m_FallbackNames.push_back(kLastFallbackName);
    m_FallbackNames.push_back(nullptr);
    return m_FallbackNames.data();
}

bool FontFaceSearchState::IsLookedUp(const FontKey& key) const
{
    const auto found = m_Registry.find(key);
    return found != m_Registry.end() && found->second.faceIndex != kUnsettledFaceIndex;
}

const FontFileReference* FontFaceSearchState::FindUsable(const FontKey& key) const
{
    const auto found = m_Registry.find(key);
    if (found == m_Registry.end() || found->second.path.size() == 0 || found->second.faceIndex < 0)
        return nullptr;
    return &found->second;
}

void FontFaceSearchState::Register(const FontKey& key, const FontFileReference& file)
{
    m_Registry[key] = file;
}

void FontFaceSearchState::RegisterIfUnknown(const FontKey& key, const FontFileReference& file)
{
    // A remembered miss also counts as looked up, so a later scan leaves it in place.
    if (!IsLookedUp(key))
        m_Registry[key] = file;
}

void FontFaceSearchState::RegisterNotFound(const FontKey& key)
{
    m_Registry[key] = FontFileReference{FontName(), 0};
}

FontFaceSearchState* GetFontFaceSearchState()
{
    return s_State;
}

void CreateFontFaceSearchState()
{
    if (s_State == nullptr)
        s_State = KS_NEW(FontFaceSearchState, MemoryLabel::Font)();
}

void DestroyFontFaceSearchState()
{
    KS_DELETE(s_State, MemoryLabel::Font);
    s_State = nullptr;
}
