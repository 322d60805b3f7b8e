// A UI shader that colours a graphic by where each pixel lies in the graphic's own rectangle, read
// from the second texture coordinate: red grows to the right, green upwards, blue to the left.
// Without an effect writing the local position there, the coordinate is zero and the graphic shows
// one flat grey.
Shader "UI/PositionTint" {
Properties {
    _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" "PreviewType"="Plane" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest [kestrum_GUIZTestMode]
    Blend SrcAlpha OneMinusSrcAlpha
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
