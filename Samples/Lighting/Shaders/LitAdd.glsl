#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 world;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform mat4 _LightMatrix0;
uniform vec4 kestrum_SHAr;
uniform vec4 kestrum_SHAg;
uniform vec4 kestrum_SHAb;
varying highp vec3 world;
varying highp vec3 normal;
void main() {
    vec3 n = normalize(normal);
    if (_WorldSpaceLightPos0.w == 0.0) {
        // Base pass: ambient and the directional main light.
        vec4 n1 = vec4(n, 1.0);
        vec3 light = max(vec3(dot(kestrum_SHAr, n1), dot(kestrum_SHAg, n1), dot(kestrum_SHAb, n1)), vec3(0.0));
        light += _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
        gl_FragColor = vec4(_Color.rgb * light, 1.0);
    } else {
        // Add pass: one point light; its light matrix measures distance in units of its range.
        vec3 toLight = _WorldSpaceLightPos0.xyz - world;
        vec3 inRange = (_LightMatrix0 * vec4(world, 1.0)).xyz;
        float falloff = 1.0 / (1.0 + 4.0 * dot(inRange, inRange));
        float lambert = max(0.0, dot(n, normalize(toLight)));
        gl_FragColor = vec4(_Color.rgb * _LightColor0.rgb * lambert * falloff, 1.0);
    }
}
#endif
