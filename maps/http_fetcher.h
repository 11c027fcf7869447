// HTTP GETs for the map services, through libcurl on one worker thread that
// runs all transfers side by side (a pan gesture may have many in flight).
// Only http and https, no redirects, a time-out and a size cap per transfer.
// Tasks complete on the worker thread: callers hop to the main thread
// themselves. Any HTTP status is an answer; failing to get one is an Error
// ("unavailable"), and transfers still running when the fetcher is destroyed
// fault with "cancelled". The address with its secrets is never logged or
// put in an Error: callers give a display form for that.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/task.h"

namespace maps {

struct HttpResponse {
  long status = 0;
  std::string body;
};

struct HttpOptions {
  std::chrono::milliseconds timeout{10000};
  size_t max_body_bytes = 4 * 1024 * 1024;
};

class HttpFetcher {
 public:
  explicit HttpFetcher(HttpOptions options = {});
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  engine::Task<HttpResponse> Get(std::string url, std::string display_url);

  struct Transfer;  // one request in flight, defined with the worker

 private:
  void Run();

  HttpOptions options_;
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, owned by the worker's lifetime
  std::thread worker_;
};

}  // namespace maps
