// Follows lighting.glsl in one source.
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uViewDir;
uniform int uOrtho;
uniform vec3 uCentre;
uniform float uRadius;
uniform mat3 uToObject;
uniform mat4 uViewProj;
uniform sampler2D uTexture;
uniform float uTexHeight;
uniform vec4 uColor;
uniform float uGloss;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec3 ro = uOrtho == 1 ? vWorld - uViewDir * 100.0 : uEye;
  vec3 rd = uOrtho == 1 ? uViewDir : normalize(vWorld - uEye);
  vec3 oc = ro - uCentre;
  float b = dot(oc, rd);
  float h = b * b - (dot(oc, oc) - uRadius * uRadius);
  if (h < 0.0) discard;
  vec3 hit = ro + rd * (-b - sqrt(h));
  vec3 n = (hit - uCentre) / uRadius;
  vec3 d = uToObject * n;
  // The sphere mesh's texture coordinates: u once round y from +x towards +z, v pole to pole.
  float u = atan(d.z, d.x) * 0.15915494;
  u = u < 0.0 ? u + 1.0 : u;
  float v = acos(clamp(d.y, -1.0, 1.0)) * 0.31830989;
  // The level of detail from how fast the normal turns, which has no seam where u wraps.
  float texelsPerPixel = length(fwidth(n)) * uTexHeight * 0.31830989;
  vec4 tex = textureLod(uTexture, vec2(u, v), log2(max(texelsPerPixel, 1e-3)));
  vec3 base = tex.rgb * uColor.rgb;
  vec3 color = uLit == 0 ? base : shade(base, n, hit, uEye, uGloss);
  fragColor = vec4(color * uColor.a, tex.a * uColor.a);
  vec4 clip = uViewProj * vec4(hit, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
}
