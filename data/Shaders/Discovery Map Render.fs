// Shows the one-channel discovery map: discovered areas keep the vertex colour, the rest fades out.
uniform sampler2D tex0;
varying vec4 color;
varying vec2 uv;

void main()
{
    gl_FragColor = vec4(color.rgb, color.a * texture2D(tex0, uv).r);
}
