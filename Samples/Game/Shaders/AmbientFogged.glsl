#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp float depth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    depth = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform vec4 kestrum_AmbientSky;
uniform vec4 kestrum_FogParams;
uniform vec4 kestrum_FogColor;
varying highp float depth;
void main() {
    vec3 lit = _Color.rgb * kestrum_AmbientSky.rgb;
    float visible = kestrum_FogParams.z != 0.0 ? clamp(depth * kestrum_FogParams.z + kestrum_FogParams.w, 0.0, 1.0)
                                               : 1.0;
    gl_FragColor = vec4(mix(kestrum_FogColor.rgb, lit, visible), 1.0);
}
#endif
