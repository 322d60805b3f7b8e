/*
 * Holds the GLSL ES 3.0 text and the pass state of three cube shaders and joins them into source
 * records. The three share one vertex stage, which passes the quad's texture coordinate on as an
 * unnormalised direction, and one pass that neither culls, writes depth nor rejects by depth. Only
 * the fragment stage and the name differ, so a change to a shared string reaches all three.
 */
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterShaders.h"

#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kCubeVertexStage[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 direction;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    direction = _glesMultiTexCoord0.xyz;
}
#endif
)glsl";

// A _value of 0 gives _TexA and 1 gives _TexB. Both are read at the same explicit level, so the
// hardware picks no mip of its own.
const char kBlendProgram[] = R"glsl(#ifdef FRAGMENT
precision highp float;
uniform highp samplerCube _TexA;
uniform highp samplerCube _TexB;
uniform highp float _value;
uniform highp float _Level;
in highp vec3 direction;
out highp vec4 fragmentColour;
void main() {
    fragmentColour = mix(textureLod(_TexA, direction, _Level), textureLod(_TexB, direction, _Level), _value);
}
#endif
)glsl";

const char kCopyProgram[] = R"glsl(#ifdef FRAGMENT
precision highp float;
uniform highp samplerCube _MainTex;
uniform highp float _Level;
in highp vec3 direction;
out highp vec4 fragmentColour;
void main() {
    fragmentColour = textureLod(_MainTex, direction, _Level);
}
#endif
)glsl";

// The direction is projected onto its face (major axis 1); the taps step along the face's two
// other axes, which the cube sampler carries across edges into the neighbouring faces.
const char kBlurProgram[] = R"glsl(#ifdef FRAGMENT
precision highp float;
uniform highp samplerCube _MainTex;
uniform highp float _Level;
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
in highp vec3 direction;
out highp vec4 fragmentColour;
void main() {
    vec3 a = abs(direction);
    float major = max(a.x, max(a.y, a.z));
    vec3 onFace = direction / major;
    vec3 u = a.x >= major ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 v = a.z >= major ? vec3(0.0, 1.0, 0.0) : vec3(0.0, 0.0, 1.0);
    float stepSize = _Texel * _Scale;
    float sigma = max(_Radius * 0.5, 0.5);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) {
            vec2 offset = vec2(float(i), float(j));
            if (length(offset) > _Radius)
                continue;
            float weight = exp(-dot(offset, offset) / (2.0 * sigma * sigma));
            sum += weight * textureLod(_MainTex, onFace + (offset.x * u + offset.y * v) * stepSize, _Level);
            weights += weight;
        }
    }
    fragmentColour = sum / weights;
}
#endif
)glsl";

// The last brace closes the Shader block that the header string in each record opens, so the two
// texts are balanced only as a pair.
const char kCubePass[] = R"shader(
SubShader {
    Tags { "ForceSupported"="True" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
    Pass {
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on
}

const EngineShaderSource kCubeBlendShaderSource = {
    "Builtin/CubeBlend", kBlendProgram, "Shader \"Builtin/CubeBlend\" {", EngineShaderSource::kGLSLES300,
    kCubeVertexStage,    kCubePass};
const EngineShaderSource kCubeCopyShaderSource = {
    "Builtin/CubeCopy", kCopyProgram, "Shader \"Builtin/CubeCopy\" {", EngineShaderSource::kGLSLES300,
    kCubeVertexStage,   kCubePass};
// The kernel is a 7 x 7 grid cut to a disc: a _Radius of 1 keeps the centre and its four
// neighbours, with sigma 0.5 and weights 1 and exp(-2), about 0.135. Dividing by the weight sum
// leaves a uniform area unchanged. Offsets stop at 3, so a _Radius above about 4.24 adds no taps.
const EngineShaderSource kCubeBlurShaderSource = {
    "Builtin/CubeBlur", kBlurProgram, "Shader \"Builtin/CubeBlur\" {", EngineShaderSource::kGLSLES300,
    kCubeVertexStage,   kCubePass};
