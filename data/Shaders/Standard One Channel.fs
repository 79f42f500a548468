// One-channel textures (fonts, masks) carry coverage only: it scales the vertex colour's alpha.
uniform sampler2D tex0;
varying vec4 color;
varying vec2 uv;

void main()
{
    gl_FragColor = vec4(color.rgb, color.a * texture2D(tex0, uv).a);
}
