// The device's web worker: one thread running every transfer of the program
// through libcurl's multi interface (http and https only, redirects
// followed, loopback never proxied), and reading file addresses from disk.
// Results are handed to the main thread; a released request is dropped at
// once. Closing the client cancels what is in flight and joins the worker.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "device/device_settings.h"
#include "device/web_request.h"

namespace device {

struct WebClientCore;

class WebClient {
 public:
  explicit WebClient(const DeviceSettings& settings);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  WebRequest Get(const std::string& url, WebRequestOptions options = {});
  // Transfers submitted and not yet finished or released.
  int InFlight() const;

 private:
  std::shared_ptr<WebClientCore> core_;
  double timeout_seconds_;
  std::size_t max_bytes_;
  std::thread worker_;
};

}  // namespace device
