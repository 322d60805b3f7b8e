// A texture as it is through its material's tiling and offset (the window the texture behaviours
// move), opaque, both faces, without depth.
Shader "Surface/ScrolledTexture" {
Properties {
    _MainTex ("Texture", 2D) = "white" { }
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
    Blend Off
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
