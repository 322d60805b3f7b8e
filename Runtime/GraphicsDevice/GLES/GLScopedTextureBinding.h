#pragma once

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

// Binds a texture on the active unit for one operation and puts the unit's earlier binding back.
class GLScopedTextureBinding
{
public:
    GLScopedTextureBinding(GLCallLayer& layer, uint32_t texture, int dimension)
        : m_Layer(layer),
          m_Texture(layer.GetBoundTexture(layer.GetActiveTextureUnit())),
          m_Dimension(layer.GetBoundTextureDimension(layer.GetActiveTextureUnit()))
    {
        layer.BindTexture(texture, dimension);
    }
    ~GLScopedTextureBinding() { m_Layer.BindTexture(m_Texture, m_Dimension); }
    GLScopedTextureBinding(const GLScopedTextureBinding&) = delete;
    GLScopedTextureBinding& operator=(const GLScopedTextureBinding&) = delete;

private:
    GLCallLayer& m_Layer;
    uint32_t m_Texture;
    int m_Dimension;
};
