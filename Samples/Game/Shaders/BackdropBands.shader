// The location's flat and graded bands (sky, field, soil): each vertex's colour, nothing sampled,
// drawn before everything else of its camera. Opaque, without blending or depth test.
Shader "Backdrop/Bands" {
SubShader {
    Tags { "Queue"="Background" "IgnoreProjector"="True" "RenderType"="Opaque" "PreviewType"="Plane" }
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
