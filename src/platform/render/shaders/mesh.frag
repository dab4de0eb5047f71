// Follows lighting.glsl in one source.
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEye;
uniform float uGloss;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uTexture, vUv);
  vec3 base = tex.rgb * uColor.rgb;
  float alpha = tex.a * uColor.a;
  vec3 color = uLit == 0 ? base : shade(base, normalize(vNormal), vWorld, uEye, uGloss);
  fragColor = vec4(color * uColor.a, alpha);
}
