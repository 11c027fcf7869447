/*
 * Converts between PNG or JPEG bytes and RGBA pixels, flipping the rows both ways. Decode checks
 * the signature, the byte length and the header's dimensions, in that order, before stb decodes
 * any pixels. The encoders check the buffer with SizeOk, build top-down rows with FileRows and
 * gather stb's output through Append; a failure leaves them with an empty vector.
 */
#include "engine/render/image_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// stb may call this several times for one image, each time with the next piece of the file, so it
// appends. `context` is the encoder's output vector.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Rows bottom-up in, rows top-down out, with `channels` bytes per pixel.
std::vector<std::uint8_t> FileRows(int width, int height, std::span<const std::uint8_t> rgba,
                                   int channels) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    // Output row y comes from source row height - 1 - y: at height 3, row 0 reads row 2. The
    // source steps 4 bytes per pixel even when 3 are written, which drops alpha.
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    std::uint8_t* dst = rows.data() + static_cast<std::size_t>(y) * width * channels;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) dst[x * channels + c] = src[x * 4 + c];
  }
  return rows;
}

bool SizeOk(int width, int height, std::span<const std::uint8_t> rgba) {
  // The signs are checked before the sizes are multiplied, because a negative side would become
  // huge as size_t. The exact match keeps FileRows within the buffer.
  return width > 0 && height > 0 && width <= ImageCodec::kMaxSide &&
         height <= ImageCodec::kMaxSide &&
         rgba.size() == static_cast<std::size_t>(width) * height * 4;
}

}  // namespace

Result<ImageCodec::Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
  auto fail = [](const std::string& message) {
    return Error(ErrorKind::kInvalidData, message, "ImageCodec");
  };
  if (!IsPng(bytes) && !IsJpeg(bytes)) return fail("not a PNG or JPEG image");
  // stb takes the length as an int, so a longer buffer could not be described to it.
  if (bytes.size() > 0x7FFFFFFF) return fail("image data is too large");
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads only the header, so an oversized image is refused before memory is allocated for its
  // pixels.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    return fail(std::string("cannot read the image header: ") + stbi_failure_reason());
  // Both limits matter: 16384 x 16384 passes the side check but has 268435456 pixels, over the
  // limit of 67108864.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long>(w) * h > kMaxPixels)
    return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " is too large");
  // The final 4 makes stb deliver RGBA whatever the file holds, while `channels` still reports the
  // file's own count, which hasAlpha needs.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("cannot decode the image: ") + stbi_failure_reason());
  Image out;
  out.width = w;
  out.height = h;
  // Two channels are grey with alpha, four are RGBA.
  out.hasAlpha = IsPng(bytes) && (channels == 2 || channels == 4);
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * row,
                pixels + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(pixels);
  return out;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(int width, int height,
                                                std::span<const std::uint8_t> rgba, bool alpha) {
  std::vector<std::uint8_t> file;
  if (!SizeOk(width, height, rgba)) return file;
  const int channels = alpha ? 4 : 3;
  auto rows = FileRows(width, height, rgba, channels);
  if (!stbi_write_png_to_func(Append, &file, width, height, channels, rows.data(),
                              width * channels))
    file.clear();
  return file;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpg(int width, int height,
                                                std::span<const std::uint8_t> rgba, int quality) {
  std::vector<std::uint8_t> file;
  if (!SizeOk(width, height, rgba)) return file;
  auto rows = FileRows(width, height, rgba, 3);
  // Quality out of range is clamped, not refused: 0 becomes 1 and 150 becomes 100.
  if (!stbi_write_jpg_to_func(Append, &file, width, height, 3, rows.data(),
                              std::clamp(quality, 1, 100)))
    file.clear();
  return file;
}

}  // namespace engine
