// The fog bank over the far zones of the game's world map: its drawing tinted by its vertex colour,
// drawn toward the global map fog colour by the material's fog distance (0 near, 1 far) and faded
// in by the material's colour alpha. Drawn after the map's shapes, over them, on a surface without
// a depth buffer.
Shader "Map/Fog" {
Properties {
    _MainTex ("Drawing", 2D) = "white" { }
    _Color ("Fade", Color) = (1, 1, 1, 0)
    _FogDistance ("Fog distance", Float) = 0
}
SubShader {
    Tags { "Queue"="Transparent+10" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Cull Back
    Lighting Off
    ZWrite Off
    ZTest Always
    Blend SrcAlpha OneMinusSrcAlpha
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
