// A web request for a picture or other bytes, as the game holds it: http and
// https through libcurl, file addresses from disk. It runs on the device's
// web worker and completes on the main thread (IsDone, Completion), with the
// bytes, the status, the content type and, on failure, an error text.
// Releasing the request (or destroying the handle) before it is done
// cancels it: the transfer stops and Completion() reads cancelled.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"

namespace device {

// Decoded RGBA, 8 bits a channel, rows in file order (top row first).
struct WebImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

struct WebResponse {
  long responseCode = 0;  // the HTTP status; 0 for file addresses and failures to connect
  std::string contentType;
  std::vector<unsigned char> bytes;
  // Empty on success; else "HTTP error 404 Not Found", "Request timeout",
  // "Network error: ...", "Response is larger than N bytes",
  // "Cannot decode the image", "Cannot read the file ...",
  // "Unsupported address".
  std::string error;
  WebImage image;  // texture requests only
  bool Succeeded() const { return error.empty(); }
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
  // Also decodes the answer as an image; bytes that are no image fail with
  // "Cannot decode the image".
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
