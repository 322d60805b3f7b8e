// One light over the pixels its volume covers: the world position rebuilt from the depth texture
// along the view ray (the vertex's own, or the screen corner's a full-screen quad carries in its
// normal), then Lambert times the falloff. The light matrix tells the types apart: a directional
// light's maps no depth, a spot light's is a projection.
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 view = (glstate_matrix_modelview0 * _glesVertex).xyz;
    ray = mix(vec3(view.xy, -view.z), _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D _CameraNormalsTexture;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
varying highp vec3 ray;
uniform highp vec4 _ScreenParams;
void main() {
    vec2 uv = gl_FragCoord.xy / _ScreenParams.xy;
    float raw = texture2D(_CameraDepthTexture, uv).r;
    float near = _ProjectionParams.y;
    float far = _ProjectionParams.z;
    float eye = near * far / (far - raw * (far - near));
    vec3 world = (_CameraToWorld * vec4(ray * (eye / ray.z), 1.0)).xyz;
    vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);
    vec3 toLight = _LightPos.xyz - world;
    float reach = clamp(1.0 - dot(toLight, toLight) * _LightPos.w, 0.0, 1.0);
    mat4 m = _LightMatrix0;
    bool directional = abs(m[0][2]) + abs(m[1][2]) + abs(m[2][2]) + abs(m[3][2]) == 0.0;
    bool spot = abs(m[0][3]) + abs(m[1][3]) + abs(m[2][3]) != 0.0;
    float lit;
    if (directional) {
        lit = max(0.0, dot(n, -_LightDir.xyz));
    } else {
        lit = max(0.0, dot(n, normalize(toLight))) * reach;
        if (spot) {
            vec4 cookie = m * vec4(world, 1.0);
            vec2 c = cookie.xy / cookie.w - 0.5;
            lit *= clamp(1.0 - 4.0 * dot(c, c), 0.0, 1.0) * step(cookie.w, 0.0);
        }
    }
    gl_FragColor = vec4(exp2(-_LightColor.rgb * lit), 1.0);
}
#endif
