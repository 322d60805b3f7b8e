// A surface lit by its baked lightmap alone: the material's colour times the lightmap texel its
// first texture coordinates pick through the renderer's lightmap scale and offset, decoded with
// the lightmaps' decode values.
Shader "Lighting/Lightmapped" {
Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
