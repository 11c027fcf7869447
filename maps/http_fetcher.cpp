/*
 * Runs HTTP GETs on a single worker thread through one libcurl multi handle. Get queues a Transfer
 * under the mutex and wakes the worker; Run takes the queue, gives each transfer an easy handle,
 * drives them together and completes their tasks. The mutex guards the incoming queue and the stop
 * flag, while the map of active transfers belongs to the worker alone. Destruction sets the flag,
 * wakes and joins the worker, and then frees the multi handle.
 */
#include "maps/http_fetcher.h"

#include <curl/curl.h>

#include <map>
#include <vector>

namespace maps {

// libcurl keeps raw pointers to this object and its error buffer, so it lives on the heap and must
// stay there until its easy handle is cleaned up. Moving the owning unique_ptr does not move the
// object.
struct HttpFetcher::Transfer {
  std::string url;
  std::string display_url;
  engine::TaskCompletionSource<HttpResponse> source;
  std::string body;
  size_t max_bytes = 0;
  bool too_big = false;
  char error_text[CURL_ERROR_SIZE] = {};
};

namespace {

// Called by libcurl for each piece of the body. With a cap of 4194304 and 4194000 bytes held, 304
// more fit exactly, while 400 more set too_big and stop the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<HttpFetcher::Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.max_bytes) {
    transfer.too_big = true;
    return 0;  // aborts the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

}  // namespace

HttpFetcher::HttpFetcher(HttpOptions options) : options_(options) {
  // Global set-up is done once per process, however many fetchers are made.
  static std::once_flag global_init;
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Started last, because Run reads multi_ as soon as it begins.
  if (multi_) worker_ = std::thread([this] { Run(); });
}

HttpFetcher::~HttpFetcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Without the wake-up the join could wait for the worker's poll to time out.
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

engine::Task<HttpResponse> HttpFetcher::Get(std::string url, std::string display_url) {
  auto transfer = std::make_unique<Transfer>();
  transfer->url = std::move(url);
  transfer->display_url = std::move(display_url);
  transfer->max_bytes = options_.max_body_bytes;
  // Taken before the transfer is queued: afterwards the worker owns it and may already have
  // finished and freed it.
  auto task = transfer->source.GetTask();
  {
    std::lock_guard lock(mutex_);
    // Without a multi handle there is no worker, so the fault is set here, on the caller's thread.
    if (stopping_ || !multi_) {
      transfer->source.SetError(engine::Error(engine::ErrorKind::kUnavailable,
                                              "no HTTP client for " + transfer->display_url));
      return task;
    }
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return task;
}

void HttpFetcher::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  std::deque<std::unique_ptr<Transfer>> unstarted;
  const long timeout_ms = static_cast<long>(options_.timeout.count());
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> added;
    bool stopping = false;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short, so Get does not wait for network work.
      added.swap(incoming_);
      stopping = stopping_;
    }
    if (stopping) {
      // Requests taken in this very round were never started; they are kept so that their tasks
      // can be faulted below.
      unstarted.swap(added);
      break;
    }
    for (auto& t : added) {
      CURL* easy = curl_easy_init();
      if (!easy) {
        t->source.SetError(engine::Error(engine::ErrorKind::kUnavailable,
                                         "cannot start a request to " + t->display_url));
        continue;
      }
      curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect is therefore delivered as an ordinary answer with its 3xx status.
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      // Signals are process-wide, so libcurl must not use them for time-outs on this thread.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
      // Stops a transfer early when its declared size is too large; Collect counts what actually
      // arrives.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->max_bytes));
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "trailhunt-maps/1");
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error_text);
      curl_multi_add_handle(multi, easy);
      active.emplace(easy, std::move(t));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The handle and result are copied out first, because the message is no longer valid once
      // the handle is removed.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      auto found = active.find(easy);
      curl_multi_remove_handle(multi, easy);
      if (found == active.end()) {
        curl_easy_cleanup(easy);
        continue;
      }
      std::unique_ptr<Transfer> t = std::move(found->second);
      active.erase(found);
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_cleanup(easy);
      // An abort by Collect reaches here as a write error, so too_big is tested before the general
      // failure.
      if (t->too_big || result == CURLE_FILESIZE_EXCEEDED) {
        t->source.SetError(engine::Error(
            engine::ErrorKind::kUnavailable,
            t->display_url + ": answer larger than " + std::to_string(t->max_bytes) + " bytes"));
      } else if (result != CURLE_OK) {
        // The buffer starts zeroed; an empty one means libcurl gave no detail, and the generic
        // text for the code is used.
        std::string why = t->error_text[0] ? t->error_text : curl_easy_strerror(result);
        t->source.SetError(
            engine::Error(engine::ErrorKind::kUnavailable, t->display_url + ": " + why));
      } else {
        t->source.SetResult(HttpResponse{status, std::move(t->body)});
      }
    }
    // Sleeps until there is socket activity, a wake-up from Get or the destructor, or at most 1000
    // ms.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  const std::string shut = ": the map services were shut down";
  // Every task still open is faulted, so no caller is left waiting on a stopped worker.
  for (auto& [easy, t] : active) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    t->source.SetError(engine::Error(engine::ErrorKind::kCancelled, t->display_url + shut));
  }
  for (auto& t : unstarted)
    t->source.SetError(engine::Error(engine::ErrorKind::kCancelled, t->display_url + shut));
}

}  // namespace maps
