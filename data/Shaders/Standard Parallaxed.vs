// Parallax layers scroll their texture: the coordinates are scaled, then shifted.
attribute vec4 position;
attribute vec4 vertexColor;
attribute vec2 texCoord;
uniform mat4 projection;
uniform mat4 modelview;
uniform vec2 parallax_shift;
uniform vec2 parallax_scale;
varying vec4 color;
varying vec2 uv;

void main()
{
    color = vertexColor;
    uv = texCoord * parallax_scale + parallax_shift;
    gl_Position = projection * modelview * position;
}
