#include "Runtime/UICanvas/CanvasShaderProperties.h"

namespace
{
CanvasShaderProperties gCanvasShaderProperties;

// Names are registered in place: before the registry starts it remembers where to write them.
bool RegisterCanvasShaderProperties()
{
    gCanvasShaderProperties.mainTexture.Init("_MainTex");
    gCanvasShaderProperties.mainTextureTexelSize.Init("_MainTex_TexelSize");
    gCanvasShaderProperties.textureSampleAdd.Init("_TextureSampleAdd");
    gCanvasShaderProperties.useClipRect.Init("_UseClipRect");
    gCanvasShaderProperties.clipRect.Init("_ClipRect");
    gCanvasShaderProperties.guiZTestMode.Init("kestrum_GUIZTestMode");
    return true;
}

const bool gCanvasShaderPropertiesRegistered = RegisterCanvasShaderProperties();
}

const CanvasShaderProperties& GetCanvasShaderProperties()
{
    return gCanvasShaderProperties;
}
