// Colour fog: the second colour of each vertex is the fog colour and its alpha the fog amount.
attribute vec4 position;
attribute vec4 vertexColor;
attribute vec2 texCoord;
attribute vec4 fogColor;
uniform mat4 projection;
uniform mat4 modelview;
varying vec4 color;
varying vec4 fog;
varying vec2 uv;

void main()
{
    color = vertexColor;
    fog = fogColor;
    uv = texCoord;
    gl_Position = projection * modelview * position;
}
