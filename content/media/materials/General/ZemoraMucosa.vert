#version 120
// Wet mucosa, vertex stage: positions arrive already moved by the pose animation and the tissue dents.
uniform mat4 worldViewProj;

attribute vec4 vertex;
attribute vec3 normal;
attribute vec4 uv0;

varying vec3 vObjectPosition;
varying vec3 vNormal;
varying vec2 vUv;

void main()
{
    gl_Position = worldViewProj * vertex;
    vObjectPosition = vertex.xyz;
    vNormal = normal;
    vUv = uv0.xy;
}
