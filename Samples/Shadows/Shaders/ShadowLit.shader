// A plain lit surface that receives and casts shadows: the scene's flat ambient and its main
// directional light in the forward base pass (its shadow map by cascade when the light casts
// shadows, or the shadow gathered on screen when screen-space shadows are on), each spot or point light in an additive forward pass (its own shadow map when it
// casts shadows), and the shadow-caster pass that draws the surface into the maps: depth only,
// or the distance to a point light encoded in colour for its cube map.
Shader "Shadows/Lit" {
Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        ZWrite On
        Program "vp" {
            SubProgram "gles3 " { GpuProgramIndex 0 }
            SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } GpuProgramIndex 2 }
            SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } GpuProgramIndex 14 }
        }
        Program "fp" {
            SubProgram "gles3 " { GpuProgramIndex 1 }
            SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } GpuProgramIndex 3 }
            SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } GpuProgramIndex 15 }
        }
    }
    Pass {
        Tags { "LightMode"="ForwardAdd" }
        ZWrite Off
        ZTest LEqual
        Blend One One
        Program "vp" {
            SubProgram "gles3 " { GpuProgramIndex 4 }
            SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } GpuProgramIndex 6 }
            SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } GpuProgramIndex 8 }
        }
        Program "fp" {
            SubProgram "gles3 " { GpuProgramIndex 5 }
            SubProgram "gles3 " { Keywords { "SHADOWS_DEPTH" } GpuProgramIndex 7 }
            SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } GpuProgramIndex 9 }
        }
    }
    Pass {
        Tags { "LightMode"="ShadowCaster" }
        ZWrite On
        ZTest LEqual
        Cull Off
        Program "vp" {
            SubProgram "gles3 " { GpuProgramIndex 10 }
            SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } GpuProgramIndex 12 }
        }
        Program "fp" {
            SubProgram "gles3 " { GpuProgramIndex 11 }
            SubProgram "gles3 " { Keywords { "SHADOWS_CUBE" } GpuProgramIndex 13 }
        }
    }
}
Fallback Off
}
