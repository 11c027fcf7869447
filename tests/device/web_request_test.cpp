/*
 * Checks web requests from the address to the finished response, using files in a temporary folder
 * and a local HTTP server. A worker does the transfer, and the result is handed over through the
 * main thread's queue, so a test must pump that queue before a request counts as done. Failures
 * arrive as a response with a message, while releasing the request or closing the device cancels
 * its completion task. The fixture lowers the size limit to keep the limit tests quick.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "device/web_request.h"
#include "tests/device/device_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace {

using device::WebRequest;
using device::WebResponse;
using testing_support::LoopbackHttpServer;
using testing_support::PumpMainThreadUntil;

// A 3 x 2 PNG: red, green, blue / white, black, half-transparent grey.
std::string Png() {
  // Four bytes per pixel (red, green, blue, alpha), top row first.
  const unsigned char pixels[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                  255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // The writer may hand over its output in several pieces, so each is appended rather than
        // assigned.
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
      },
      &out, 3, 2, 4, pixels, 3 * 4);
  return out;
}

class WebRequestTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    device::DeviceSettings settings;
    settings.webMaxBytes = kCap;
    Open(settings);
  }

  // Waits for the worker, then for the main thread to hand the result over.
  static const WebResponse& Finish(WebRequest& request) {
    // The queue is pumped while waiting; blocking the main thread instead would keep the result
    // from being delivered. The returned reference belongs to the request, so the request must
    // outlive it.
    EXPECT_TRUE(PumpMainThreadUntil([&] { return request.IsDone(); }, 10000)) << "never finished";
    return request.Response();
  }

  static constexpr std::size_t kCap = 1 << 20;  // the device's 10 MiB works the same, slower
  const std::string png = Png();
};

TEST_F(WebRequestTest, FileAddressesAreReadFromDisk) {
  auto path = dir.path() / "cache" / "pic ture.png";
  std::ofstream(path, std::ios::binary) << png;
  // The space in the file name is written as %20, so the address has to be decoded before the file
  // is opened.
  auto request =
      WebRequest::GetTexture("file://" + (dir.path() / "cache").string() + "/pic%20ture.png");
  const auto& r = Finish(request);
  ASSERT_TRUE(r.Succeeded()) << r.result.Message();
  EXPECT_EQ(r.bytes.size(), png.size());
  EXPECT_EQ(r.contentType, "image/png");
  EXPECT_EQ(r.image.width, 3);
  EXPECT_EQ(r.image.height, 2);
  // 3 x 2 pixels of 4 bytes each.
  ASSERT_EQ(r.image.rgba.size(), 24u);
  // Rows bottom-up, as textures hold them: the file's top row comes last.
  EXPECT_EQ(r.image.rgba[4 * (3 + 2) + 2], 255) << "top row, third pixel is blue";
  // Byte 11 is the alpha of the third pixel in the first stored row, the file's bottom row, where
  // the grey has 128. Blue above is byte 22: one row of 3 pixels, then 2 more, then the third
  // channel.
  EXPECT_EQ(r.image.rgba[4 * 2 + 3], 128) << "alpha kept";
  EXPECT_TRUE(r.image.hasAlpha);

  auto missing = WebRequest::Get("file://" + (dir.path() / "nope.png").string());
  EXPECT_EQ(Finish(missing).result.Message(),
            "Cannot read the file " + (dir.path() / "nope.png").string());
  // A host name after the two slashes means another machine, which is not read from disk.
  auto remote = WebRequest::Get("file://server/share/x.png");
  EXPECT_EQ(Finish(remote).result.Message(), "Unsupported address");
  device::WebRequestOptions web_only;
  web_only.allowFiles = false;
  // The same file was read successfully above, so the option alone causes this refusal.
  auto refused = WebRequest::Get("file://" + path.string(), web_only);
  EXPECT_EQ(Finish(refused).result.Message(), "Unsupported address");
  // An unknown scheme, a file address without a path, one with a single slash, and plain text are
  // refused alike.
  for (const char* odd : {"ftp://127.0.0.1/x.png", "file:", "file:/etc/hostname", "nonsense"}) {
    auto request = WebRequest::Get(odd);
    EXPECT_EQ(Finish(request).result.Message(), "Unsupported address") << odd;
  }
}

TEST_F(WebRequestTest, CompletesOnlyWhenTheMainThreadTakesIt) {
  auto path = dir.path() / "a.bin";
  std::ofstream(path) << "abc";
  auto request = WebRequest::Get("file://" + path.string());
  bool continued_on_main = false;
  request.Completion().ContinueWith(
      [&](const auto&) { continued_on_main = engine::MainThread::IsMainThread(); });
  // Wait for the worker without draining the queue.
  for (int i = 0; i < 5000 && engine::MainThread::Pending() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A queued entry shows that the worker has finished its part, which gives the next check its
  // meaning: the result exists but is not yet visible.
  ASSERT_GT(engine::MainThread::Pending(), 0);
  EXPECT_FALSE(request.IsDone());
  engine::MainThread::Drain();
  ASSERT_TRUE(request.IsDone());
  EXPECT_TRUE(continued_on_main);
  EXPECT_EQ(std::string(request.Response().bytes.begin(), request.Response().bytes.end()), "abc");
}

struct HttpCase {
  const char* name;
  const char* path;
  bool texture;
  // The status received, or 0 when the request ended before any answer arrived.
  long code;
  const char* error;  // prefix; empty: success
  const char* kind = "";
};

class WebHttpTest : public WebRequestTest, public ::testing::WithParamInterface<HttpCase> {
 protected:
  // The body size alone matters here. Chunked replies announce no length, so the limit has to be
  // noticed while the bytes come in.
  static LoopbackHttpServer::Reply Big(std::size_t size, bool chunked) {
    LoopbackHttpServer::Reply r;
    r.body.assign(size, 'x');
    r.chunked = chunked;
    return r;
  }
};

// One loopback server per case; every request is bounded by a short time-out.
TEST_P(WebHttpTest, AnswersAndFailuresBecomeResponses) {
  const auto& c = GetParam();
  LoopbackHttpServer server({
      {"/image.png", {200, "OK", "image/png", png}},
      {"/missing.png", {404, "Not Found", "text/plain", "nothing here"}},
      {"/broken.png", {500, "Internal Server Error", "text/plain", "oops"}},
      {"/text", {200, "OK", "text/plain", "not a picture"}},
      {"/slow.png", {200, "OK", "image/png", png, false, 3.0}},
      {"/big", Big(kCap + 1, false)},
      {"/big-chunked", Big(kCap + 1, true)},
      {"/at-cap", Big(kCap, true)},
  });
  ASSERT_TRUE(server.Listening());
  device::WebRequestOptions options;
  // Well under the 3 s delay of /slow.png, so that case times out, while the other replies come at
  // once.
  options.timeoutSeconds = 0.5;
  options.decodeImage = c.texture;
  auto request = device::Device::Instance().Web().Get(server.Url(c.path), options);
  const auto& r = Finish(request);
  EXPECT_EQ(r.responseCode, c.code);
  if (std::string(c.error).empty()) {
    EXPECT_TRUE(r.Succeeded()) << r.result.Message();
  } else {
    EXPECT_TRUE(r.result.Message().starts_with(c.error)) << r.result.Message();
  }
}

// The limit is inclusive: 1048576 bytes pass and 1048577 fail, with or without an announced
// length. Replies over the limit still report 200, because the status came before the body was
// refused. The same text reply succeeds as bytes and fails when an image is wanted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebHttpTest,
    ::testing::Values(
        HttpCase{"Image", "/image.png", true, 200, ""},
        HttpCase{"NotFound", "/missing.png", true, 404, "HTTP error 404 Not Found", "not-found"},
        HttpCase{"ServerError", "/broken.png", false, 500, "HTTP error 500 Internal Server Error",
                 "unavailable"},
        HttpCase{"NotAnImage", "/text", true, 200, "Cannot decode the image", "invalid-data"},
        HttpCase{"BytesOfText", "/text", false, 200, ""},
        HttpCase{"Slow", "/slow.png", true, 0, "Request timeout", "unavailable"},
        HttpCase{"OverCapByLength", "/big", false, 200, "Response is larger than 1048576 bytes",
                 "quota-exceeded"},
        HttpCase{"OverCapChunked", "/big-chunked", false, 200,
                 "Response is larger than 1048576 bytes", "quota-exceeded"},
        HttpCase{"AtCap", "/at-cap", false, 200, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, HttpImageCarriesBytesTypeAndPixels) {
  LoopbackHttpServer server({{"/image.png", {200, "OK", "image/png", png}}});
  auto request = WebRequest::GetTexture(server.Url("/image.png"));
  const auto& r = Finish(request);
  ASSERT_TRUE(r.Succeeded()) << r.result.Message();
  EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), png);
  EXPECT_EQ(r.contentType, "image/png");
  EXPECT_EQ(r.image.width, 3);
}

TEST_F(WebRequestTest, NothingListeningIsANetworkError) {
  int port = 0;
  {
    LoopbackHttpServer gone(LoopbackHttpServer::Routes{});
    port = std::stoi(gone.Url("").substr(17));
  }
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
  const auto& r = Finish(request);
  EXPECT_TRUE(r.result.Message().starts_with("Network error: ")) << r.result.Message();
  // No server answered, so there is no status to report.
  EXPECT_EQ(r.responseCode, 0);
}

TEST_F(WebRequestTest, ReleasingCancelsTheTransfer) {
  LoopbackHttpServer server({{"/slow.png", {200, "OK", "image/png", png, false, 5.0}}});
  auto request = WebRequest::GetTexture(server.Url("/slow.png"));
  // Taken before Release, since the handle is no longer valid afterwards.
  auto completion = request.Completion();
  // Waiting for the connection makes sure a running transfer is cancelled, not one that has yet to
  // start.
  ASSERT_TRUE(PumpMainThreadUntil([&] { return server.Connections() == 1; }, 5000));
  request.Release();
  EXPECT_TRUE(completion.IsCanceled());
  EXPECT_FALSE(request.Valid());
  auto& web = device::Device::Instance().Web();
  // The 2 s limit is shorter than the server's 5 s delay, so reaching zero in time proves that the
  // transfer was cut off.
  EXPECT_TRUE(PumpMainThreadUntil([&] { return web.InFlight() == 0; }, 2000))
      << "the worker dropped it without waiting for the answer";

  // Dropping the handle does the same.
  auto dropped = [&] { return WebRequest::Get(server.Url("/slow.png")).Completion(); }();
  // The request was a temporary inside the lambda and was destroyed on return; the completion task
  // outlives it and reports the cancellation.
  EXPECT_TRUE(dropped.IsCanceled());
}

TEST_F(WebRequestTest, ClosingTheDeviceCancelsWhatIsInFlight) {
  LoopbackHttpServer server({{"/slow.png", {200, "OK", "image/png", png, false, 5.0}}});
  auto request = WebRequest::Get(server.Url("/slow.png"));
  ASSERT_TRUE(PumpMainThreadUntil([&] { return server.Connections() == 1; }, 5000));
  device::Device::Close();
  // The handle can still be asked after the device is gone, and it reports a cancellation rather
  // than staying unfinished.
  EXPECT_TRUE(request.Completion().IsCanceled());
}

}  // namespace
