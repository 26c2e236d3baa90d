#version 120
// Lens fog over the picture through the scope: condensation on the lens scatters the lamp's light back into the
// camera, so a milky veil lies over the picture, brightest in the middle where the lamp's cone is, and the
// droplets make it uneven. Blended over the finished picture: at 0 nothing shows, fully fogged over the airway
// is a pale shimmer behind it.
uniform float lensFog;  // 0 clear, 1 fogged over

varying vec2 vUv;

// Value noise on a grid, smooth between its corners.
float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

void main()
{
    float fog = clamp(lensFog, 0.0, 1.0);
    vec2 centred = vUv - vec2(0.5);
    float lamp = 1.0 - smoothstep(0.0, 0.75, length(centred));
    // Droplets: fine grain on a coarser patchiness, both fixed on the lens.
    float droplets = 0.5 * noise(vUv * 23.0) + 0.5 * noise(vUv * 7.0);
    vec3 haze = vec3(0.86, 0.84, 0.80) * (0.55 + 0.45 * lamp) * (0.94 + 0.12 * droplets);
    // The veil thickens faster than the fog level at first: a little condensation already dulls the picture.
    float veil = 0.85 * sqrt(fog) * (0.9 + 0.1 * droplets);
    gl_FragColor = vec4(haze, veil);
}
