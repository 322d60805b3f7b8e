// A surface lit through the light pre-pass: the base pass writes its normal for the lights, the
// final pass multiplies its colour by the light the light buffer gathered there, plus the ambient.
Shader "Lighting/PrePassLit" {
Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="PrePassBase" }
        ZWrite On
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Tags { "LightMode"="PrePassFinal" }
        ZWrite Off
        ZTest LEqual
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 3 } }
    }
}
Fallback Off
}
