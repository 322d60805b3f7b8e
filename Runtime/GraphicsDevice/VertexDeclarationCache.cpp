/*
 * Finds a declaration by the raw bytes of its layout and asks the device's override for one just
 * on a miss.
 */
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstring>

bool VertexChannelsLayoutLess::operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const
{
    return memcmp(&a, &b, sizeof(VertexChannelsLayout)) < 0;
}

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    DeclarationMap::iterator found = m_Declarations.lower_bound(layout);
    // The bound is the first key not less than the layout, so it matches if the layout is not less
    // either; otherwise it marks the insertion place.
    if (found != m_Declarations.end() && !m_Declarations.key_comp()(layout, found->first))
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    m_Declarations.emplace_hint(found, layout, declaration);
    return declaration;
}

void VertexDeclarationCache::Clear()
{
    for (DeclarationMap::value_type& entry : m_Declarations)
        DestroyVertexDeclaration(entry.second);
    m_Declarations.clear();
}
