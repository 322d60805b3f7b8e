// The interface's plain panels and bars: an image without a sprite samples the white texture, so
// its pixels are its vertex colour times the tint; this shader gives them without the texture
// read, which is most of what such a panel costs a software rasterizer. Blending, the clip rect and
// the stencil states are the canvas's default ones, so fades, masks and clipping work as before;
// its "UI_UNCLIPPED" variant, which a canvas asks for where no clip rect cuts, has no clip test.
Shader "UI/Untextured" {
Properties {
    _Color ("Tint", Color) = (1, 1, 1, 1)
    _StencilComp ("Stencil Comparison", Float) = 8
    _Stencil ("Stencil ID", Float) = 0
    _StencilOp ("Stencil Operation", Float) = 0
    _StencilWriteMask ("Stencil Write Mask", Float) = 255
    _StencilReadMask ("Stencil Read Mask", Float) = 255
    _ColorMask ("Color Mask", Float) = 15
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" "PreviewType"="Plane" }
    Stencil {
        Ref [_Stencil]
        Comp [_StencilComp]
        Pass [_StencilOp]
        ReadMask [_StencilReadMask]
        WriteMask [_StencilWriteMask]
    }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest [kestrum_GUIZTestMode]
    Blend SrcAlpha OneMinusSrcAlpha
    ColorMask [_ColorMask]
    Pass {
        Program "vp" {
            SubProgram "gles gles3 " { GpuProgramIndex 0 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED" } GpuProgramIndex 2 }
        }
        Program "fp" {
            SubProgram "gles gles3 " { GpuProgramIndex 1 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED" } GpuProgramIndex 3 }
        }
    }
}
Fallback Off
}
