// A plain lit surface: the material's colour under the scene's ambient, its main light, four
// vertex lights and the render settings' fog (linear, or
// squared exponential), drawn in the forward base pass.
Shader "Lighting/Lit" {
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
