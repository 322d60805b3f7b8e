#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include <map>

// The device's description of one vertex channel layout; each device has its own form.
class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// The key of a declaration: the eight channels in channel order, 32 bytes.
struct VertexChannelsLayout
{
    ChannelInfo channels[kShaderChannelCount];
};
static_assert(sizeof(VertexChannelsLayout) == 32, "a layout key is 32 bytes");

// Orders layouts by their 32 bytes compared as unsigned bytes, the first difference deciding.
struct VertexChannelsLayoutLess
{
    bool operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const;
};

// Hands out one device declaration per distinct layout, made on first request and kept until
// Clear. A null result from the device is kept as well, so it is not asked again. Each graphics
// device owns one and calls Clear before it goes; the cache's own destructor destroys nothing.
class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    virtual ~VertexDeclarationCache() = default;
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    // The declaration of the layout, possibly null.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout);
    // Destroys every declaration in ascending key order (null ones passed too) and empties the cache.
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) = 0;
    // Null allowed.
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    typedef std::map<VertexChannelsLayout, VertexDeclaration*, VertexChannelsLayoutLess,
                     stl_allocator<std::pair<const VertexChannelsLayout, VertexDeclaration*>, MemoryLabel::VertexData>>
        DeclarationMap;
    DeclarationMap m_Declarations;
};
