// Reads the showcase screenshot and the positions the scene wrote to its report, and checks that
// each ball shows its own colour where it should and that the cloth is the cloth's green.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  double r, g, b;
};

struct Picture {
  int width = 0, height = 0, stride = 0;
  const unsigned char* data = nullptr;
  // Pixel (x, y) with y measured up from the bottom, as the game measures screens.
  Rgb At(int x, int yUp) const {
    int y = height - 1 - yUp;
    auto argb = *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + x * 4);
    return {((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0};
  }
};

/// The pixel is the expected colour lit more or less brightly: a multiple of it, nearly.
bool LooksLike(const Rgb& p, const Rgb& c) {
  double cc = c.r * c.r + c.g * c.g + c.b * c.b;
  double k = (p.r * c.r + p.g * c.g + p.b * c.b) / cc;
  if (k < 0.45 || k > 1.8) return false;
  double dr = p.r - k * c.r, dg = p.g - k * c.g, db = p.b - k * c.b;
  double residual = std::sqrt(dr * dr + dg * dg + db * db);
  double size = std::sqrt(p.r * p.r + p.g * p.g + p.b * p.b);
  return residual <= 0.16 * std::max(size, 0.25);
}

const Rgb kCloth{0.114, 0.478, 0.294};  // #1d7a4b, the table art's cloth

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SCREENSHOT.png POSITIONS.log\n", argv[0]);
    return 2;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  Picture pic{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
              cairo_image_surface_get_stride(s), cairo_image_surface_get_data(s)};
  std::ifstream log(argv[2]);  // the --screenshot-report file
  std::string line;
  int balls = 0, failures = 0;
  bool clothSeen = false;
  while (std::getline(log, line)) {
    std::istringstream in(line);
    std::string tag, kind;
    in >> tag >> kind;
    if (tag != "showcase") continue;
    if (kind == "cloth") {
      double x, y;
      in >> x >> y;
      int matching = 0, total = 0;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx, ++total)
          if (LooksLike(pic.At(int(x) + dx, int(y) + dy), kCloth)) ++matching;
      clothSeen = true;
      std::printf("cloth at (%.0f, %.0f): %d of %d pixels cloth green\n", x, y, matching, total);
      if (matching < total * 9 / 10) ++failures;
      continue;
    }
    int n;
    double x, y, radius;
    Rgb colour;
    in >> n >> x >> y >> radius >> colour.r >> colour.g >> colour.b;
    ++balls;
    // Its own colour must show, and the spot must look like a lit ball (a highlight, a darker
    // rim): the green ball is close to the cloth's colour, but the cloth is flat.
    int own = 0, total = 0;
    double sum = 0, sumSq = 0;
    int reach = int(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        if (dx * dx + dy * dy > radius * radius * 0.7) continue;
        int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
        if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
        Rgb p = pic.At(px, py);
        ++total;
        if (LooksLike(p, colour)) ++own;
        double lum = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sum += lum;
        sumSq += lum * lum;
      }
    double mean = total ? sum / total : 0,
           spread = total ? std::sqrt(std::max(0.0, sumSq / total - mean * mean)) : 0;
    bool ok = total > 0 && own >= total / 8 && spread >= 0.04;
    std::printf(
        "ball %2d at (%.0f, %.0f): %3d of %3d pixels its colour, brightness spread %.3f %s\n", n, x,
        y, own, total, spread, ok ? "ok" : "WRONG");
    if (!ok) ++failures;
  }
  cairo_surface_destroy(s);
  if (balls != 16 || !clothSeen) {
    std::fprintf(stderr, "the showcase reported %d balls and %s cloth point\n", balls,
                 clothSeen ? "a" : "no");
    return 1;
  }
  std::printf("%s\n", failures == 0 ? "screenshot looks right" : "screenshot is wrong");
  return failures == 0 ? 0 : 1;
}
