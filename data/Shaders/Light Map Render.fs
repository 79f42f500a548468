// Draws the window-sized light map over the scene, read at the fragment's window position.
uniform sampler2D tex0;
uniform vec2 map_siz_inv;
varying vec4 color;
varying vec2 uv;

void main()
{
    gl_FragColor = vec4(texture2D(tex0, gl_FragCoord.xy * map_siz_inv).rgb, 1.0) * color;
}
