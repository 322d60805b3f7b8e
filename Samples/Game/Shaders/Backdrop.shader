// The location's backdrop: a sprite drawn as "Sprites/Default" draws it, without blending and without
// a depth test. Its art is opaque and it is the first thing its camera draws, so the picture is the
// same, and the renderer neither reads the target for the blend nor the depth buffer.
Shader "Backdrop/Opaque" {
Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" { }
    _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Opaque" "PreviewType"="Plane" "CanUseSpriteAtlas"="True" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Off
    Blend Off
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
