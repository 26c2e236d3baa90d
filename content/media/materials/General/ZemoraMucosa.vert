#version 120
// Wet mucosa, vertex stage: positions arrive already moved by the pose animation and the tissue dents.
uniform mat4 worldViewProj;

attribute vec4 vertex;
attribute vec3 normal;
attribute vec4 uv0;
attribute vec4 uv1;  // x: nearness to a seam of uv0, y: to the vocal folds (0 where a mesh has no such set)

varying vec3 vObjectPosition;
varying vec3 vNormal;
varying vec2 vUv;
varying float vSeam;
varying float vFold;

void main()
{
    gl_Position = worldViewProj * vertex;
    vObjectPosition = vertex.xyz;
    vNormal = normal;
    vUv = uv0.xy;
    vSeam = clamp(uv1.x, 0.0, 1.0);
    vFold = clamp(uv1.y, 0.0, 1.0);
}
