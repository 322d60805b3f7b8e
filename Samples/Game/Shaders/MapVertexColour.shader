// The world map's solid shapes (ground, zone nodes, path stones): each vertex's colour, nothing
// sampled, drawn with the depth test so that nearer shapes hide farther ones.
Shader "Map/VertexColour" {
SubShader {
    Tags { "Queue"="Geometry" "IgnoreProjector"="True" "RenderType"="Opaque" }
    Cull Off
    Lighting Off
    ZWrite On
    ZTest LEqual
    Blend Off
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
