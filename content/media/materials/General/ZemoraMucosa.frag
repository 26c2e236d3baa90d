#version 120
// Wet mucosa lit by the scope's light: diffuse tissue colour (its vessels come with the colour map), a broad specular lobe
// from the tissue and a sharp one from the saliva film on top of it, brighter at grazing angles. Every material
// property of the model definitions arrives as the uniform of its name; the five maps are sampled only while
// their switch is on, so blank texture units cost nothing and read nothing.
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

varying vec3 vObjectPosition;
varying vec3 vNormal;
varying vec2 vUv;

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

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(cameraPosition.xyz - vObjectPosition);
    if (dot(n, toEye) < 0.0)
        n = -n;  // two-sided: the outside (orbit) view sees the back of the wall
    if (normalMapOn > 0.5)
        n = mappedNormal(n);
    vec3 toLight = lightPosition.xyz - vObjectPosition * lightPosition.w;
    float distance = max(length(toLight), 1e-4);
    toLight /= distance;
    float attenuation = 1.0 / (lightAttenuation.y + lightAttenuation.z * distance +
                               lightAttenuation.w * distance * distance);

    vec4 base = color;
    if (colorMapOn > 0.5)
        base *= texture2D(colorMap, vUv);
    vec3 tissue = base.rgb;
    vec3 highlight = specular.rgb * specularIntensity;
    if (specularMapOn > 0.5)
        highlight *= texture2D(specularMap, vUv).rgb;
    highlight = mix(highlight, tissue * specularIntensity, clamp(metal, 0.0, 1.0));
    float occlusion = 1.0;
    if (ambient_occlusionMapOn > 0.5)
        occlusion = mix(1.0, texture2D(ambient_occlusionMap, vUv).r, ambient_occlusion);
    float film = salivaFilmAmount;
    if (fluidMapOn > 0.5)
        film *= texture2D(fluidMap, vUv).r;

    float wrap = max(fakeAmbientSSS, 0.0);
    float diffuse = max((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0);
    float facing = max(dot(n, normalize(toLight + toEye)), 0.0);
    float grazing = fresnel + (1.0 - fresnel) * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
    vec3 lobe = highlight * pow(facing, mix(6.0, 90.0, clamp(1.0 - roughness, 0.0, 1.0)));
    float sheen = film * 1.5 * pow(facing, 350.0) * (1.0 + grazing);
    vec3 albedo = tissue * (1.0 - clamp(metal, 0.0, 1.0));
    vec3 lit = occlusion * ambient.rgb * albedo +
               attenuation * lightDiffuse.rgb * (occlusion * albedo * diffuse + lobe + vec3(sheen));
    gl_FragColor = vec4(lit, clamp(base.a * transparency, 0.0, 1.0));
}
