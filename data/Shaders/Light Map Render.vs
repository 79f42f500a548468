// Positions come as 2 or 3 floats; the missing components read as z 0, w 1.
attribute vec4 position;
attribute vec4 vertexColor;
attribute vec2 texCoord;
uniform mat4 projection;
uniform mat4 modelview;
varying vec4 color;
varying vec2 uv;

void main()
{
    color = vertexColor;
    uv = texCoord;
    gl_Position = projection * modelview * position;
}
