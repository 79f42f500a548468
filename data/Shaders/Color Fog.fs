uniform sampler2D tex0;
uniform float gamma_inv;
uniform vec4 color_mul;
varying vec4 color;
varying vec4 fog;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv) * color;
    vec3 rgb = mix(c.rgb, fog.rgb, fog.a) * color_mul.rgb;
#ifdef GAMMA_ONE
    gl_FragColor = vec4(rgb, c.a * color_mul.a);
#else
    gl_FragColor = vec4(pow(rgb, vec3(gamma_inv)), c.a * color_mul.a);
#endif
}
