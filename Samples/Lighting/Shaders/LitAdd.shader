// A lit surface drawn in two forward passes: the base pass takes the scene's ambient and its
// directional main light; each add pass adds one point light, whose falloff 1 / (1 + 4·d²/r²)
// never reaches zero, so that the light's scissor rectangle alone bounds where it shows.
Shader "Lighting/LitAdd" {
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
        Tags { "LightMode"="ForwardAdd" }
        ZWrite Off
        ZTest LEqual
        Blend One One
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
