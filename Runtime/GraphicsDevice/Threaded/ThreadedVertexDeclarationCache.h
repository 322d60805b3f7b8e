#pragma once

#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

// The main thread's stand-in for a vertex declaration of the real device; m_Created says whether
// the real declaration was asked for already.
class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    VertexDeclaration* m_RealDeclaration = nullptr;
    bool m_Created = false;
};

inline VertexDeclaration* GetRealDeclaration(VertexDeclaration* declaration)
{
    return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDeclaration : nullptr;
}

// The client's declarations, one proxy per layout. The real declarations stay in the real
// device's own cache.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
