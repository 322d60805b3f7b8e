/*
 * Keeps complete shader texts as raw string constants and lists them with their names in one
 * table, to be loaded from front to back. Inside a text, the GLSL is a quoted string in the
 * SubProgram block, where the VERTEX and FRAGMENT guards part the two stages, and the lines after
 * it bind shader properties to the program's uniforms. The "fp" entries therefore carry nothing
 * but a GLSL comment. Order matters because one shader falls back to another and one borrows
 * passes from another.
 */
#pragma once

// Shader texts written for this project's tests: an unlit colour, a vertex-lit texture, a forward
// base pass with an additive pass, a pass that samples a grab of the screen, and one that uses
// the forward passes of another shader. Their programs are GLSL ES 1.00 (for OpenGL ES 2 and 3),
// vertex and fragment stage in one text.

// clang-format off
namespace kestrum::test
{
// The name has to equal the one in the text's Shader header, since that is how other texts refer
// to it.
struct ShaderTextFixture
{
    const char* name;
    const char* text;
};

// Outputs _Color unchanged. The default has different red, green and blue values, so swapped
// channels would be visible. Fallback Off ends the chain here, which lets other fixtures fall back
// to this one.
inline constexpr char kUnlitShaderText[] = R"shader(Shader "Fixture/Unlit" {
Properties {
    _Color ("Color", Color) = (1, 0.5, 0.25, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Pass {
        Name "Unlit"
        Cull Off
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" Vector 0 [_Color] } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
Fallback Off
}
)shader";

// Light is 1 for a normal along +z and 0.25 for one at a right angle or facing away; _Shade blends
// it with full brightness, so at the default 0.5 the dark side gets 1 * 0.5 + 0.25 * 0.5 = 0.625.
// The "shader" delimiter of the raw string is needed: the label "Base (RGB)" contains a
// parenthesis followed by a quote, which would end a plain raw string.
inline constexpr char kVertexLitShaderText[] = R"shader(Shader "Fixture/VertexLit" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    [Gamma] _Shade ("Shade", Range(0, 1)) = 0.5
    _MainTex ("Base (RGB)", 2D) = "white" { }
}
SubShader {
    Tags { "RenderType"="Opaque" }
    LOD 100
    Pass {
        Tags { "LightMode"="Vertex" }
        Lighting On
        Material { Diffuse [_Color] Ambient [_Color] }
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec2 uv;
varying float light;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    light = 0.25 + 0.75 * max(dot(normalize(_glesNormal), vec3(0.0, 0.0, 1.0)), 0.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Shade;
varying vec2 uv;
varying float light;
void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color * mix(1.0, light, _Shade); }
#endif
" Vector 0 [_Color] Float 1 [_Shade] SetTexture 0 [_MainTex] 2D 0 } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
Fallback "Fixture/Unlit"
}
)shader";

// The base pass writes half the colour and the additive pass adds a quarter through Blend One One:
// with the default 0.8, one of each gives 0.4 + 0.2 = 0.6. ZWrite Off leaves the depth of the base
// pass in place. Both passes bear the name "Forward", so that name alone does not tell them apart;
// their LightMode tags do.
inline constexpr char kForwardShaderText[] = R"shader(Shader "Fixture/Forward" {
Properties {
    _Color ("Color", Color) = (0.8, 0.8, 0.8, 1)
}
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Name "Forward"
        Tags { "LightMode"="ForwardBase" }
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _Color;
void main() { gl_FragColor = _Color * 0.5; }
#endif
" Vector 0 [_Color] } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
    Pass {
        Name "Forward"
        Tags { "LightMode"="ForwardAdd" }
        Blend One One
        ZWrite Off
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _Color;
void main() { gl_FragColor = _Color * 0.25; }
#endif
" Vector 0 [_Color] } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
}
)shader";

// The clip position is divided by w in the fragment stage, after interpolation, and moved from
// -1..1 to 0..1: -0.5 becomes 0.25. The result is the grabbed colour inverted, alpha included. The
// name in GrabPass, the sampler and the SetTexture binding must stay the same, as no Properties
// block declares the texture.
inline constexpr char kGrabShaderText[] = R"shader(Shader "Fixture/Grab" {
SubShader {
    Tags { "Queue"="Transparent" }
    GrabPass { "_BackgroundTexture" }
    Pass {
        ZWrite Off
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
varying vec4 grabPosition;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    grabPosition = gl_Position;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _BackgroundTexture;
varying vec4 grabPosition;
void main() {
    vec2 uv = grabPosition.xy / grabPosition.w * 0.5 + 0.5;
    gl_FragColor = vec4(1.0) - texture2D(_BackgroundTexture, uv);
}
#endif
" SetTexture 0 [_BackgroundTexture] 2D 0 } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
}
)shader";

// UsePass gives the shader's name followed by the pass name in capitals, although Fixture/Forward
// spells it "Forward". The outline pass moves vertices 0.05 along their normals and culls front
// faces, so only the back of the black shell shows around the object. It uses no property and so
// has no bindings.
inline constexpr char kUsePassShaderText[] = R"shader(Shader "Fixture/UsePass" {
SubShader {
    UsePass "Fixture/Forward/FORWARD"
    Pass {
        Name "Outline"
        Cull Front
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz + _glesNormal * 0.05, 1.0); }
#endif
#ifdef FRAGMENT
precision mediump float;
void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }
#endif
" } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
}
)shader";

// In an order in which every shader finds those it names.
inline constexpr ShaderTextFixture kShaderTextFixtures[] = {
    {"Fixture/Unlit", kUnlitShaderText},
    {"Fixture/VertexLit", kVertexLitShaderText},
    {"Fixture/Forward", kForwardShaderText},
    {"Fixture/Grab", kGrabShaderText},
    {"Fixture/UsePass", kUsePassShaderText},
};
}
// clang-format on
