// A flat colour under the render settings' ambient light and linear fog: the colour times the
// ambient, mixed toward the fog colour by the distance from the camera.
Shader "Surface/AmbientFogged" {
Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Cull Off
        ZWrite Off
        ZTest Always
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
