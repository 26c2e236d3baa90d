#version 120
// Lens fog, vertex stage: a quad over the whole view.
uniform mat4 worldViewProj;

attribute vec4 vertex;
attribute vec4 uv0;

varying vec2 vUv;

void main()
{
    gl_Position = worldViewProj * vertex;
    vUv = uv0.xy;
}
