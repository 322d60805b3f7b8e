// The overlay of ScreenOverlayEffect: passes 0 to 4 add, screen, multiply, overlay and blend by
// the overlay's alpha.
Shader "Effects/Overlay" {
Properties {
    _MainTex ("Frame", 2D) = "white" { }
    _Overlay ("Overlay", 2D) = "grey" { }
    _UvTransform ("Overlay UV transform", Vector) = (1, 0, 0, 1)
    _Strength ("Strength", Float) = 1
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
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 3 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 4 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 5 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 6 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 7 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 8 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 9 } }
    }
}
Fallback Off
}
