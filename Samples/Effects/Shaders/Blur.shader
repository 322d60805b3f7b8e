// The blur of OptimizedBlurEffect: pass 0 reduces, passes 1 and 2 blur vertically and
// horizontally, passes 3 and 4 along the two diagonals.
Shader "Effects/Blur" {
Properties {
    _MainTex ("Frame", 2D) = "white" { }
    _Parameter ("Spread", Vector) = (1, -1, 0, 0)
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
