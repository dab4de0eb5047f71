#pragma once
// A picture in memory, uploaded to the GPU the first time it is drawn.
//
// Pictures that cost time to make (SVG art, ball faces) are deferred: their size is known at
// once, their pixels are made on first use. Headless runs never upload and usually never make
// the pixels at all.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  enum class Format { RGBA8, Alpha8 };
  enum class Wrap { Clamp, Repeat };
  using Maker = std::function<std::vector<std::uint8_t>()>;
  /// Where a background picture is made: on the art worker when its maker calls into the
  /// picture libraries, or on a thread of its own when it is our code alone (ball faces).
  enum class Worker { Art, Own };

  /// `pixels` are rows from the top, premultiplied RGBA (4 bytes) or coverage (1 byte).
  Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels,
          std::string name = {});
  /// Pixels made by `make` when they are first needed.
  Texture(int width, int height, Format format, Maker make, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name = {});
  static std::shared_ptr<Texture> Deferred(int width, int height, Maker make,
                                           std::string name = {});
  /// Pixels made on the art worker thread, started the first time the texture is drawn; until
  /// they are ready it draws as one pixel of `placeholder`. Reading the pixels makes them at once
  /// (still on the worker).
  static std::shared_ptr<Texture> Async(int width, int height, Maker make, const Color& placeholder,
                                        std::string name = {}, Worker worker = Worker::Art);
  /// A 1x1 opaque white texture (solid quads draw with it).
  static const std::shared_ptr<Texture>& White();

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  const std::string& name() const { return name_; }
  /// True once the pixels exist (deferred textures: once made).
  bool pixelsMade() const { return made_; }

  Wrap wrap = Wrap::Clamp;
  bool mipmaps = true;
  bool smooth = true;

  /// The pixels (made now if deferred).
  const std::vector<std::uint8_t>& pixels();
  /// Straight (not premultiplied) colour of one pixel; (0,0) is the top-left.
  Color GetPixel(int x, int y);
  /// Replaces a region of the pixels; rows from the top of the region.
  void UpdateRegion(int x, int y, int w, int h, const std::uint8_t* data);
  void SetPixels(std::vector<std::uint8_t> pixels);
  /// A larger picture with the pixels there are at its top left and the rest clear (a glyph
  /// atlas that fills up grows).
  void Grow(int width, int height);

  /// Counts every change of pixels that is not yet drawn or has been since (frames compare it).
  static std::uint64_t ChangeCount();
  /// Counts the changes of this texture's pixels (a frame's pieces compare it: a picture that
  /// arrives changes only the pieces that draw it).
  std::uint64_t version() const { return version_; }
  /// Textures whose pixels are being made in the background and not yet uploaded.
  static int PendingCount();
  /// Whether a texture was drawn as its placeholder since the last call: the next frame must be
  /// drawn to show the picture when it arrives. (One only being made ahead of need does not count.)
  static bool TakePlaceholderDrawn();
  /// The same, without clearing it (a cached layer that shows a placeholder is provisional).
  static bool PlaceholderDrawn();
  /// Takes in the pictures made in the background that are ready (each counts as a change);
  /// false when none was.
  static bool TakeArrived();
  /// Waits up to `seconds` for the pictures being made in the background (a screenshot must
  /// not show placeholders).
  static void WaitForPending(double seconds);

  /// The next level of a mip chain of rows from the top, bytesPerPixel channels each (4:
  /// premultiplied RGBA): half the size, each texel the mean of those it covers.
  static std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& pixels, int width,
                                            int height, int bytesPerPixel);

  /// Gives memory freed by uploads back to the system (the renderer calls it after a frame).
  static void ReturnFreedMemory();

  /// Binds the texture on a texture unit, uploading what changed. Needs a current GL context.
  void Bind(int unit);
  /// Starts making a background texture's pixels now, for a picture that will be wanted soon
  /// (nothing for other textures, or once begun). Main thread. While a window holds pictures
  /// back (see HoldPreparedWhileBusy), it starts once the screen shows no placeholder.
  void Prepare();
  /// On: prepared pictures wait until ReleasePrepared, so that a picture made ahead of need
  /// (the table's cloth, the longest) never holds up those a screen being built will draw.
  static void HoldPreparedWhileBusy(bool on);
  /// Starts the prepared pictures held back (the window calls it after a frame without
  /// placeholders).
  static void ReleasePrepared();

 private:
  void MakePixels();
  /// `now`: the picture is being drawn (ahead of pictures only made ahead of need).
  void StartMaking(bool now);
  void Upload();
  int boundWrap_ = 0;
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::RGBA8;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  Maker maker_;
  std::future<std::vector<std::uint8_t>> pending_;
  Color placeholder_;
  bool placeholderUploaded_ = false;
  bool makeInBackground_ = false;
  Worker worker_ = Worker::Art;
  bool pixelsReady_ = false;  // pixels_ holds the picture (made textures drop it after upload)
  bool made_ = false;
  std::uint64_t version_ = 0;
  unsigned glName_ = 0;
  std::uint64_t glGeneration_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
