// Copies a render texture as an opaque picture.
uniform sampler2D tex0;
varying vec4 color;
varying vec2 uv;

void main()
{
    gl_FragColor = vec4(texture2D(tex0, uv).rgb, 1.0) * color;
}
