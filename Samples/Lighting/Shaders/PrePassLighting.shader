// The light pre-pass's lights: each light multiplies 2^-light into the light buffer (pass 0);
// pass 1, for a floating-point buffer, adds it.
Shader "Lighting/PrePassLighting" {
SubShader {
    Pass {
        Blend DstColor Zero
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Blend One One
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
