// The material of the rotation blit (ImageEffectUtil.RenderRotation): one pass.
Shader "Effects/Twirl" {
Properties {
    _MainTex ("Frame", 2D) = "white" { }
    _CentreRadius ("Centre and radius", Vector) = (0.5, 0.5, 0.3, 0.3)
    _Angle ("Angle", Float) = 0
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
