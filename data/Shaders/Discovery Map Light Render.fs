// Lights reveal the discovery map by their brightness, written to every channel.
uniform sampler2D tex0;
varying vec4 color;
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv) * color;
    float light = max(max(c.r, c.g), c.b) * c.a;
    gl_FragColor = vec4(light);
}
