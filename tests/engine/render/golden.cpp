/*
 * Encodes the rendered pixels as a PNG, then either stores it as the expected image or decodes the
 * stored one and counts the pixels that differ. The overloads for RenderTexture and Texture2D pass
 * size and bytes on to the span overload, which does the work. The environment variable is read
 * again on each call, so a test can switch modes while it runs. In compare mode a mismatch goes
 * through one lambda, which writes the actual PNG and builds the message.
 */
#include "tests/engine/render/golden.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/render/image_codec.h"
#include "tests/support/temp_dir.h"

namespace render_testing {

namespace {

// A failure to create the directory is not reported by itself: the open then fails too, the write
// does nothing, and the stream's state makes the result false.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Without a readable /proc/self/exe the current directory stands in for the program's.
std::filesystem::path ActualPath(const std::string& name) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
  return dir / "golden" / (name + ".actual.png");
}

// Only the exact value 1 counts; 0, true or an empty value leave the comparison on.
bool UpdateRequested() {
  const char* v = std::getenv("TRAILHUNT_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

}  // namespace

std::filesystem::path GoldenDir() {
  auto dir = testing_support::SourceDir() / "tests" / "golden";
  if (std::filesystem::is_directory(dir)) return dir;
  // Run by hand from the build tree: find the source tree above the program.
  std::error_code ec;
  // If the link cannot be read, ec is set before the condition is first tested and the loop body
  // never runs. A program at /a/build/t tries /a/build, then /a, and stops at the root, which has
  // no relative path.
  for (auto p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
       !ec && p.has_relative_path(); p = p.parent_path())
    if (std::filesystem::is_directory(p / "tests" / "golden")) return p / "tests" / "golden";
  // Still the first choice, though it does not exist: update mode can then create it through
  // WriteFile.
  return dir;
}

testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                       std::span<const std::uint8_t> rgba,
                                       const GoldenOptions& options) {
  const auto expectedPath =
      (options.directory.empty() ? GoldenDir() : options.directory) / (name + ".png");
  const auto actualPng = engine::ImageCodec::EncodePng(width, height, rgba);
  if (actualPng.empty()) return testing::AssertionFailure() << name << ": cannot encode the image";
  if (UpdateRequested()) {
    if (!WriteFile(expectedPath, actualPng))
      return testing::AssertionFailure() << "cannot write " << expectedPath;
    if (options.directory.empty())
      std::cout << "golden image updated: " << expectedPath.string() << "\n";
    return testing::AssertionSuccess();
  }
  auto fail = [&](const std::string& why) {
    const auto actualPath = ActualPath(name);
    WriteFile(actualPath, actualPng);
    return testing::AssertionFailure()
           << name << ": " << why << "\n  expected " << expectedPath.string() << "\n  actual   "
           << actualPath.string() << "\n  (TRAILHUNT_UPDATE_GOLDEN=1 makes the actual expected)";
  };

  std::ifstream in(expectedPath, std::ios::binary);
  if (!in) return fail("no expected image");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto decoded = engine::ImageCodec::Decode(bytes);
  if (!decoded.ok()) return fail("expected image unreadable: " + decoded.Message());
  const engine::ImageCodec::Image& expected = *decoded;
  // Must come before the loop, which uses one index for both buffers.
  if (expected.width != width || expected.height != height) {
    std::ostringstream why;
    why << "size " << width << "x" << height << ", expected " << expected.width << "x"
        << expected.height;
    return fail(why.str());
  }
  long differing = 0;
  int worst = 0;
  long firstAt = -1;
  const long pixels = static_cast<long>(width) * height;
  for (long i = 0; i < pixels; ++i) {
    int diff = 0;
    for (int c = 0; c < 4; ++c)
      diff = std::max(diff, std::abs(int{rgba[i * 4 + c]} - int{expected.rgba[i * 4 + c]}));
    worst = std::max(worst, diff);
    if (diff > options.tolerance) {
      if (firstAt < 0) firstAt = i;
      ++differing;
    }
  }
  // 64x64 pixels at the default 0.002 allow 8.192, so 8 differing pixels pass and 9 fail.
  if (static_cast<double>(differing) > options.maxDifferingFraction * static_cast<double>(pixels)) {
    std::ostringstream why;
    // The index runs row by row: 70 in an image 64 wide is x=6 y=1.
    why << differing << " of " << pixels << " pixels differ by more than " << options.tolerance
        << " (worst " << worst << ", first at x=" << firstAt % width << " y=" << firstAt / width
        << ")";
    return fail(why.str());
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult MatchesGolden(const std::string& name, const engine::RenderTexture& image,
                                       const GoldenOptions& options) {
  return MatchesGolden(name, image.width(), image.height(), image.colorBuffer(), options);
}

testing::AssertionResult MatchesGolden(const std::string& name, const engine::Texture2D& image,
                                       const GoldenOptions& options) {
  return MatchesGolden(name, image.width(), image.height(), image.data(), options);
}

}  // namespace render_testing
