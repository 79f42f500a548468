// Fog over the unexplored world. Drawn with blend 19 (source factor 1 - alpha,
// destination factor alpha): the scene stays where the one-channel map is
// white and turns black where it is 0. The quad's alpha is the fog's strength.
uniform sampler2D tex0;
varying vec4 color;
varying vec2 uv;

void main()
{
    float discovered = texture2D(tex0, uv).r;
    gl_FragColor = vec4(0.0, 0.0, 0.0, mix(1.0, discovered, color.a));
}
