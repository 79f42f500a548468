uniform sampler2D tex0;
uniform float gamma_inv;
varying vec4 color;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv) * color;
#ifdef GAMMA_ONE
    gl_FragColor = vec4(c.rgb, c.a);
#else
    gl_FragColor = vec4(pow(c.rgb, vec3(gamma_inv)), c.a);
#endif
}
