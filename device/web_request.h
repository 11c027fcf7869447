// A web request for a picture or other bytes, as the game holds it: http and
// https through libcurl, file addresses from disk. It runs on the device's
// web worker and completes on the main thread (IsDone, Completion), with the
// bytes, the status, the content type and the request's result. Releasing
// the request (or destroying the handle) before it is done cancels it: the
// transfer stops and Completion() reads cancelled.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/task.h"
#include "engine/render/image_codec.h"

namespace device {

struct WebResponse {
  long responseCode = 0;  // the HTTP status; 0 for file addresses and failures to connect
  std::string contentType;
  std::vector<unsigned char> bytes;
  // Success, or why not; the error's message is one of "HTTP error 404 Not
  // Found" ("not-found"; other statuses "unavailable"), "Request timeout",
  // "Network error: ..." ("unavailable"), "Response is larger than N bytes"
  // ("quota-exceeded"), "Cannot decode the image" ("invalid-data"), "Cannot
  // read the file ..." ("not-found" or "io"), "Unsupported address"
  // ("invalid-argument").
  engine::Status result;
  // Texture requests only: the picture as the engine's one decoder gives it
  // (PNG or JPEG, rows bottom-up as textures hold them).
  engine::ImageCodec::Image image;
  bool Succeeded() const { return result.ok(); }
};

struct WebRequestOptions {
  double timeoutSeconds = 0;  // 0: the device's setting
  std::size_t maxBytes = 0;   // 0: the device's setting (10 MiB)
  bool decodeImage = false;
  // False for addresses that came from outside (a cloud document, content):
  // then only http and https are fetched, never a local file.
  bool allowFiles = true;
};

struct WebRequestState;

class WebRequest {
 public:
  WebRequest() = default;
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Sent at once on the open device's web worker.
  static WebRequest Get(const std::string& url, WebRequestOptions options = {});
  // Also decodes the answer as an image; bytes that are no PNG or JPEG
  // picture (or one too large to hold) fail with "Cannot decode the image".
  static WebRequest GetTexture(const std::string& url, WebRequestOptions options = {});

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const;
  // The response once done; an empty response before.
  const WebResponse& Response() const;
  engine::Task<WebResponse> Completion() const;
  // Cancels the request when it is not done yet, and lets go of it.
  void Release();

 private:
  friend class WebClient;
  explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}
  std::shared_ptr<WebRequestState> state_;
};

}  // namespace device
