// The floors the window's figures are measured against: a bare SDL window that clears and swaps
// (the least a first frame can cost on this stack), or that also draws one textured quad (the
// least memory a window that draws with a shader can take). It asks for the context the game
// asks for (GL 3.3 core) or a lighter one (OpenGL ES 2, or a compatibility context), prints the
// wall clock time of its first frame as the game does, and keeps drawing for the given seconds.
// Usage: bench_bare_window [core33|es2|compat] [clear|quad] [SECONDS]
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool AskFor(const std::string& context) {
  if (context == "core33") {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  } else if (context == "es2") {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  } else if (context == "compat") {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  } else {
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  return true;
}

GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

/// One textured quad over the window: the shader that the window's memory figure pays for.
void DrawQuad(bool es) {
  static GLuint program = 0, texture = 0, buffer = 0;
  const std::string version = es ? "#version 100\nprecision mediump float;\n" : "#version 130\n";
  if (!program) {
    program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, version + R"(
      attribute vec2 aPos; varying vec2 vUv;
      void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); })"));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, version + R"(
      uniform sampler2D uTexture; varying vec2 vUv;
      void main() { gl_FragColor = texture2D(uTexture, vUv); })"));
    glBindAttribLocation(program, 0, "aPos");
    glLinkProgram(program);
    unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64; ++i) {
      pixels[i * 4 + 0] = static_cast<unsigned char>(i);
      pixels[i * 4 + 1] = static_cast<unsigned char>(i / 64 * 4);
      pixels[i * 4 + 2] = 128;
      pixels[i * 4 + 3] = 255;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // A core context draws only through a vertex array object.
    if (!es && epoxy_gl_version() >= 30) {
      GLuint vao = 0;
      glGenVertexArrays(1, &vao);
      glBindVertexArray(vao);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  glUseProgram(program);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string context = argc > 1 ? argv[1] : "core33";
  const bool quad = argc > 2 && std::strcmp(argv[2], "quad") == 0;
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0.5;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no window: %s\n", SDL_GetError());
    return 1;
  }
  if (!AskFor(context)) {
    std::fprintf(stderr, "usage: %s [core33|es2|compat] [clear|quad] [SECONDS]\n", argv[0]);
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::fprintf(stderr, "no %s context: %s\n", context.c_str(), SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  const auto start = std::chrono::steady_clock::now();
  for (long frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.1f, 0.3f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (quad) DrawQuad(context == "es2");
    SDL_GL_SwapWindow(window);
    if (frame == 0) std::fprintf(stderr, "first frame presented at %.6f\n", WallSeconds());
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
      break;
    SDL_Delay(16);
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
