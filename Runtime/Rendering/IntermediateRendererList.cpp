/*
 * Keeps two arrays in which the same index means the same renderer: Add appends to both, and Clear
 * deletes the renderers past an index before cutting both arrays to it.
 */
#include "Runtime/Rendering/IntermediateRendererList.h"

#include "Runtime/Rendering/IntermediateRenderer.h"

IntermediateRendererList::IntermediateRendererList()
    : m_Nodes(MemoryLabel::DynamicArray),
      m_Bounds(MemoryLabel::DynamicArray)
{
}

IntermediateRendererList::~IntermediateRendererList()
{
    Clear(0);
}

void IntermediateRendererList::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    m_Nodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
}

void IntermediateRendererList::Clear(size_t first)
{
    // Without this return, a first above the count would grow the arrays with uninitialized
    // entries.
    if (first >= m_Nodes.size())
        return;
    for (size_t i = first; i < m_Nodes.size(); ++i)
        delete static_cast<IntermediateRenderer*>(m_Nodes[i].renderer);
    m_Nodes.resize_uninitialized(first);
    m_Bounds.resize_uninitialized(first);
}
