#version 120
// Wet mucosa lit by the scope's light: diffuse tissue colour (its vessels come with the colour map), a broad specular lobe
// from the tissue and a sharp one from the saliva film on top of it, brighter at grazing angles. Every material
// property of the model definitions arrives as the uniform of its name; the five maps are sampled only while
// their switch is on, so blank texture units cost nothing and read nothing.
// Light is added up in linear terms: colours and the colour map are written as they look on screen, so they are
// decoded first, and the sum goes out through the view's gain ("exposure"), a tone curve with a soft shoulder (a
// wall close to the lamp stays pink and wet instead of clipping to flat white) and the display gamma (the render
// targets store what the screen shows).
// RENDER_LEVEL selects the work: 2 (the default) is the full picture; 1 leaves out the normal, specular and
// occlusion maps and the colour map's mean across seams; 0 also leaves out the fluid map and takes the display
// curve in a cheaper form (gamma 2 instead of 2.2, a rational shoulder instead of an exponential one).
#ifndef RENDER_LEVEL
#define RENDER_LEVEL 2
#endif
uniform vec4 color;
uniform vec4 specular;
uniform float specularIntensity;
uniform float roughness;
uniform float fresnel;
uniform float fakeAmbientSSS;
uniform float salivaFilmAmount;
uniform float transparency;      // 1 opaque, 0 invisible
uniform float metal;             // 0 specular workflow; above 0 the highlight takes the tissue colour
uniform float ambient_occlusion; // weight of the occlusion map
uniform float colorMapOn;
uniform float specularMapOn;
uniform float normalMapOn;
uniform float fluidMapOn;
uniform float ambient_occlusionMapOn;
uniform sampler2D colorMap;
uniform sampler2D specularMap;
uniform sampler2D normalMap;
uniform sampler2D fluidMap;      // red: where the saliva film lies
uniform sampler2D ambient_occlusionMap;
uniform vec4 lightPosition;     // object space
uniform vec4 lightDiffuse;
uniform vec4 lightAttenuation;  // range, constant, linear, quadratic
uniform vec4 cameraPosition;    // object space
uniform vec4 ambient;
uniform float exposure;          // the view's gain, shared by every tissue material

varying vec3 vObjectPosition;
varying vec3 vNormal;
varying vec2 vUv;
varying float vSeam;  // 1 on a seam of the texture coordinates, where the colour map gives way to its mean
varying float vFold;  // 1 on the vocal folds, whose fibrous tissue is pale and carries few vessels

const float kGamma = 2.2;
const vec3 kVocalFold = vec3(0.93, 0.86, 0.82);  // the cords' pearly white, as written on screen
// Up to the knee light passes nearly unchanged; above it the curve bends toward 1 without ever reaching it. Below
// the toe it falls off faster, as a scope's video curve does, so the deep lumens read as dark holes.
const float kKnee = 0.6;
const float kToe = 0.03;

#if RENDER_LEVEL >= 1
vec3 decodeColour(vec3 c)
{
    return pow(max(c, 0.0), vec3(kGamma));
}

vec3 toneCurve(vec3 x)
{
    vec3 toe = x * x / (x + kToe);
    vec3 over = max(toe - kKnee, 0.0);
    return min(toe, vec3(kKnee)) + (1.0 - kKnee) * (1.0 - exp(-over / (1.0 - kKnee)));
}

vec3 encodeForDisplay(vec3 linear)
{
    return pow(toneCurve(max(linear, 0.0)), vec3(1.0 / kGamma));
}
#else
vec3 decodeColour(vec3 c)
{
    return c * c;
}

// The same knee and toe; above the knee the shoulder is over / (over + headroom), which also never reaches 1.
vec3 toneCurve(vec3 x)
{
    vec3 toe = x * x / (x + kToe);
    vec3 over = max(toe - kKnee, 0.0);
    return min(toe, vec3(kKnee)) + (1.0 - kKnee) * over / (over + (1.0 - kKnee));
}

vec3 encodeForDisplay(vec3 linear)
{
    return sqrt(toneCurve(max(linear, 0.0)));
}
#endif

#if RENDER_LEVEL >= 2
// The tangent frame from the screen-space change of position and texture coordinates, so normal maps need no
// tangents in the mesh. Without usable texture coordinates the vertex normal stays.
vec3 mappedNormal(vec3 n)
{
    // Sampled before any branch that differs between pixels, where its mipmap level would be undefined.
    vec3 m = texture2D(normalMap, vUv).xyz * 2.0 - 1.0;
    vec3 dp1 = dFdx(vObjectPosition);
    vec3 dp2 = dFdy(vObjectPosition);
    vec2 duv1 = dFdx(vUv);
    vec2 duv2 = dFdy(vUv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float size = max(dot(t, t), dot(b, b));
    if (size < 1e-20)
        return n;
    float scale = inversesqrt(size);
    return normalize(mat3(t * scale, b * scale, n) * m);
}
#endif

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(cameraPosition.xyz - vObjectPosition);
    if (dot(n, toEye) < 0.0)
        n = -n;  // two-sided: the outside (orbit) view sees the back of the wall
#if RENDER_LEVEL >= 2
    if (normalMapOn > 0.5)
        n = mappedNormal(n);
#endif
    vec3 toLight = lightPosition.xyz - vObjectPosition * lightPosition.w;
    float distance = max(length(toLight), 1e-4);
    toLight /= distance;
    float attenuation = 1.0 / (lightAttenuation.y + lightAttenuation.z * distance +
                               lightAttenuation.w * distance * distance);

    vec4 base = color;
    if (colorMapOn > 0.5) {
#if RENDER_LEVEL >= 2
        // The mean colour is the map's smallest mipmap level (a large bias picks it); across a seam the map's
        // pattern would break off along the triangles' edges.
        base *= mix(texture2D(colorMap, vUv), texture2D(colorMap, vUv, 16.0), max(vSeam, vFold));
#else
        base *= texture2D(colorMap, vUv);
#endif
    }
    base.rgb = mix(base.rgb, kVocalFold, vFold);
    vec3 tissue = decodeColour(base.rgb);
    vec3 highlight = specular.rgb * specularIntensity;
#if RENDER_LEVEL >= 2
    if (specularMapOn > 0.5)
        highlight *= texture2D(specularMap, vUv).rgb;
#endif
    highlight = mix(highlight, tissue * specularIntensity, clamp(metal, 0.0, 1.0));
    float occlusion = 1.0;
#if RENDER_LEVEL >= 2
    if (ambient_occlusionMapOn > 0.5)
        occlusion = mix(1.0, texture2D(ambient_occlusionMap, vUv).r, ambient_occlusion);
#endif
    float film = salivaFilmAmount;
#if RENDER_LEVEL >= 1
    if (fluidMapOn > 0.5)
        film *= texture2D(fluidMap, vUv).r;
#endif

    float wrap = max(fakeAmbientSSS, 0.0);
    float diffuse = max((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0);
    float facing = max(dot(n, normalize(toLight + toEye)), 0.0);
#if RENDER_LEVEL >= 1
    float grazing = fresnel + (1.0 - fresnel) * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
#else
    float away = 1.0 - max(dot(n, toEye), 0.0);
    float away2 = away * away;
    float grazing = fresnel + (1.0 - fresnel) * away2 * away2 * away;
#endif
    // The tissue's own lobe is a soft sheen; the glints come from the film. Both are white: a wet surface
    // reflects the lamp's colour, not its own.
    vec3 lobe = 0.2 * highlight * pow(facing, mix(6.0, 90.0, clamp(1.0 - roughness, 0.0, 1.0)));
    float sheen = film * 1.2 * pow(facing, 350.0) * (1.0 + grazing);
    vec3 albedo = tissue * (1.0 - clamp(metal, 0.0, 1.0));
    vec3 lit = occlusion * ambient.rgb * albedo +
               attenuation * lightDiffuse.rgb * (occlusion * albedo * diffuse + lobe + vec3(sheen));
    gl_FragColor = vec4(encodeForDisplay(exposure * lit), clamp(base.a * transparency, 0.0, 1.0));
}
