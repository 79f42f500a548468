// The layer texture sits on unit 0, the light map on unit 1.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec2 map_siz_inv;
uniform float gamma_inv;
varying vec4 color;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv) * color;
    vec3 light = texture2D(tex1, gl_FragCoord.xy * map_siz_inv).rgb;
#ifdef GAMMA_ONE
    gl_FragColor = vec4(c.rgb * light, c.a);
#else
    gl_FragColor = vec4(pow(c.rgb * light, vec3(gamma_inv)), c.a);
#endif
}
