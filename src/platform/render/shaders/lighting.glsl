// A key light, sky/ground ambient, a tight highlight, and the reflection of two long lamps
// hanging over the table: what makes a ball read as polished. Placed after the version line of
// the lit fragment shaders, which call shade().
const vec3 kToLight = normalize(vec3(-0.35, 1.0, 0.45));
const vec3 kSky = vec3(0.42, 0.44, 0.48);
const vec3 kGround = vec3(0.10, 0.16, 0.12);
float lamp(vec3 p, vec3 r, float cx) {
  if (r.y <= 0.05) return 0.0;
  vec3 hit = p + r * ((1.6 - p.y) / r.y);
  vec2 d = abs(vec2(hit.x - cx, hit.z)) - vec2(0.55, 0.16);
  return 1.0 - smoothstep(-0.06, 0.06, max(d.x, d.y));
}
vec3 shade(vec3 base, vec3 n, vec3 world, vec3 eye, float gloss) {
  vec3 v = normalize(eye - world);
  float diffuse = max(dot(n, kToLight), 0.0);
  vec3 ambient = mix(kGround, kSky, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + vec3(0.78) * diffuse);
  vec3 h = normalize(kToLight + v);
  float shininess = mix(16.0, 180.0, gloss);
  color += vec3(1.0) * pow(max(dot(n, h), 0.0), shininess) * gloss * 0.9;
  vec3 r = reflect(-v, n);
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
  float lamps = lamp(world, r, -0.62) + lamp(world, r, 0.62);
  color += vec3(0.95, 0.93, 0.85) * lamps * gloss * (0.35 + 0.65 * fresnel);
  return mix(color, kSky * 1.1, fresnel * gloss * 0.35);
}
