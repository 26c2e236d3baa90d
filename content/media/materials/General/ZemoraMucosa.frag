#version 120
// Wet mucosa lit by the scope's light: diffuse tissue colour with a faint vessel pattern, a broad specular lobe
// from the tissue and a sharp one from the saliva film on top of it.
uniform vec4 color;
uniform float specular;
uniform float roughness;
uniform float salivaFilmAmount;
uniform vec4 lightPosition;     // object space
uniform vec4 lightDiffuse;
uniform vec4 lightAttenuation;  // range, constant, linear, quadratic
uniform vec4 cameraPosition;    // object space
uniform vec4 ambient;

varying vec3 vObjectPosition;
varying vec3 vNormal;
varying vec2 vUv;

float vesselPattern(vec3 p)
{
    float a = sin(p.x * 1.7 + sin(p.y * 0.9) * 2.0) * sin(p.z * 1.3 + p.y * 0.4);
    float b = sin(p.y * 2.3 + sin(p.z * 1.1) * 1.5) * sin(p.x * 0.8 - p.z * 0.6);
    return smoothstep(0.90, 1.0, a) + 0.6 * smoothstep(0.93, 1.0, b);
}

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(cameraPosition.xyz - vObjectPosition);
    if (dot(n, toEye) < 0.0)
        n = -n;  // two-sided: the outside (orbit) view sees the back of the wall
    vec3 toLight = lightPosition.xyz - vObjectPosition * lightPosition.w;
    float distance = max(length(toLight), 1e-4);
    toLight /= distance;
    float attenuation = 1.0 / (lightAttenuation.y + lightAttenuation.z * distance +
                               lightAttenuation.w * distance * distance);

    vec3 tissue = color.rgb * (vec3(1.0) - 0.3 * vesselPattern(vObjectPosition) * vec3(0.15, 1.0, 0.9));
    float diffuse = max(dot(n, toLight), 0.0);
    float facing = max(dot(n, normalize(toLight + toEye)), 0.0);
    float lobe = specular * pow(facing, mix(6.0, 90.0, clamp(1.0 - roughness, 0.0, 1.0)));
    float film = salivaFilmAmount * 1.5 * pow(facing, 350.0);
    vec3 lit = ambient.rgb * tissue + attenuation * lightDiffuse.rgb * (tissue * diffuse + vec3(lobe + film));
    gl_FragColor = vec4(lit, 1.0);
}
