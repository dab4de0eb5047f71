// Spheres are ray-cast on a quad facing the camera: exact silhouettes and per-pixel normals
// for the cost of four vertices, where a tessellated ball a couple of dozen pixels wide would
// spend most of its time on triangles smaller than a pixel.
#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uExtent;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vWorld = uCentre + (uRight * aCorner.x + uUp * aCorner.y) * uExtent;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
