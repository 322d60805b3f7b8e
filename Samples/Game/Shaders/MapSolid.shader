// The game's world map shapes (zone nodes, their flags, path stones) on a surface without a depth
// buffer: each vertex's colour, front faces only, painted from the farthest shape to the nearest.
Shader "Map/Solid" {
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Opaque" }
    Cull Back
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
