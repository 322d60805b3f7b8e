// The location's backdrop: its texture as it is, without tint, blending or depth test. Its art is
// opaque, untinted and the first thing its camera draws, so the picture is the one the sprite
// shader gives, and the renderer reads neither the target for a blend nor the depth buffer.
Shader "Backdrop/Opaque" {
Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" { }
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
