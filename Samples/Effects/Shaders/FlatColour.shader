// The border strips' material: its colour, without blending or depth test.
Shader "Effects/FlatColour" {
Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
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
