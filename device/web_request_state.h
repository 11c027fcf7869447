// What a WebRequest handle and the web worker share about one request.
// Internal to the device's web code.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "device/web_request.h"

namespace device {

struct WebClientCore;

struct WebRequestState {
  std::string url;
  WebRequestOptions options;  // resolved: no zeros
  std::atomic<bool> released{false};
  std::atomic<bool> finished{false};  // the worker is done with it
  engine::TaskCompletionSource<WebResponse> source;
  std::weak_ptr<WebClientCore> client;
};

}  // namespace device
