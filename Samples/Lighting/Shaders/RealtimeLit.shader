// A surface lit by its realtime lightmap alone: the material's colour times the decoded texel of
// the GI solve. Its meta pass gives the solve that colour as the surface's albedo.
Shader "Lighting/RealtimeLit" {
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
    Pass {
        Tags { "LightMode"="META" }
        Cull Off
        ZWrite Off
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 3 } }
    }
}
Fallback Off
}
