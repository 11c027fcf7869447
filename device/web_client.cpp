/*
 * Fetches web addresses, and local files where a request allows them, on one worker thread. Get
 * queues a request under the core's mutex and wakes the worker; Run takes it up, drives network
 * transfers through one libcurl multi handle and hands results to Deliver, which posts them to the
 * main thread. A request released early is dropped without a result. The destructor sets stop,
 * wakes the worker and joins it, and what is then still queued or in transfer is cancelled.
 */
#include "device/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "device/web_request_state.h"
#include "engine/core/main_thread.h"
#include "engine/render/image_codec.h"

namespace device {

// Shared by the client and its worker. The mutex guards stop, incoming and changes to multi once
// the worker runs; in_flight is atomic because InFlight() reads it without the lock.
struct WebClientCore {
  std::mutex mutex;
  CURLM* multi = nullptr;
  bool stop = false;
  std::deque<std::shared_ptr<WebRequestState>> incoming;
  std::atomic<int> in_flight{0};

  void Wake() {
    // Run frees the multi handle and nulls the pointer under this same lock, so a wake-up cannot
    // reach a freed handle.
    std::lock_guard lock(mutex);
    if (multi) curl_multi_wakeup(multi);
  }
};

void WakeWebClient(const std::weak_ptr<WebClientCore>& client) {
  if (auto core = client.lock()) core->Wake();
}

namespace {

// One network transfer. libcurl holds raw pointers to this object and its error buffer, so it must
// stay at one address and outlive its easy handle; Run therefore keeps it in a unique_ptr.
struct Transfer {
  std::shared_ptr<WebRequestState> state;
  CURL* easy = nullptr;
  std::vector<unsigned char> body;
  std::string status_line;
  bool over_cap = false;
  bool out_of_memory = false;
  char errors[CURL_ERROR_SIZE] = {};
};

engine::Error Failure(std::string_view kind, std::string message) {
  return engine::Error(kind, std::move(message));
}
engine::Error OverCap(std::size_t cap) {
  return Failure(engine::ErrorKind::kQuotaExceeded,
                 "Response is larger than " + std::to_string(cap) + " bytes");
}
engine::Error Unsupported() {
  return Failure(engine::ErrorKind::kInvalidArgument, "Unsupported address");
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Returning anything but n makes libcurl abort the transfer, and the two flags tell Finished the
// real cause. With a cap of 100 and 90 bytes held, a block of 10 is accepted and one of 11 is
// refused.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->state->options.maxBytes) {
    t->over_cap = true;
    return 0;  // stops the transfer
  }
  try {
    t->body.insert(t->body.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    t->out_of_memory = true;
    return 0;  // no exception may cross libcurl
  }
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // Every response in a redirect chain sends a status line, so the last one is what remains.
  // Losing it to a lack of memory costs only the reason text in a message.
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    try {
      t->status_line = line;
    } catch (const std::bad_alloc&) {
      t->status_line.clear();
    }
  }
  return size * count;
}

// "HTTP/1.1 404 Not Found" -> "Not Found".
std::string Reason(const std::string& status_line) {
  size_t first = status_line.find(' ');
  if (first == std::string::npos) return {};
  // An HTTP/2 status line has no reason text; the result is then empty and the error message ends
  // with the number.
  size_t second = status_line.find(' ', first + 1);
  if (second == std::string::npos) return {};
  return status_line.substr(second + 1);
}

int FromHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// file:///path or file://localhost/path; nothing else is local.
bool FilePath(const std::string& url, std::string& path) {
  if (Lower(url.substr(0, 7)) != "file://") return false;
  std::string rest = url.substr(7);
  if (Lower(rest.substr(0, 9)) == "localhost") rest = rest.substr(9);
  // Also refuses hosts that merely begin with "localhost": "localhostx/a" leaves "x/a", which has
  // no leading slash.
  if (rest.empty() || rest[0] != '/') return false;
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    // "%41" becomes 4 * 16 + 1 = 65, 'A'. A '%' without two hex digits after it is copied as it
    // stands. Only a literal '?' or '#' ends the path; "%3F" puts a question mark into the file
    // name.
    if (rest[i] == '%' && i + 2 < rest.size() && FromHex(rest[i + 1]) >= 0 &&
        FromHex(rest[i + 2]) >= 0) {
      char c = static_cast<char>(FromHex(rest[i + 1]) * 16 + FromHex(rest[i + 2]));
      // A zero byte would cut the path short where the system reads it as a C string.
      if (c == '\0') return false;
      path += c;
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      break;
    } else {
      path += rest[i];
    }
  }
  return true;
}

std::string ContentTypeOf(const std::filesystem::path& path) {
  std::string ext = Lower(path.extension().string());
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

WebResponse ReadFile(const WebRequestState& state) {
  WebResponse response;
  std::string path;
  if (!FilePath(state.url, path)) {
    response.result = Unsupported();
    return response;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    response.result = Failure(engine::ErrorKind::kNotFound, "Cannot read the file " + path);
    return response;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    response.result = Failure(engine::ErrorKind::kIo, "Cannot read the file " + path);
    return response;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > state.options.maxBytes) {
    response.result = OverCap(state.options.maxBytes);
    return response;
  }
  std::ifstream in(path, std::ios::binary);
  response.bytes.resize(static_cast<size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(response.bytes.data()), static_cast<long>(size));
  // Covers a failed open as well as a short read, since both set the stream's fail bit.
  if (!in) {
    response.bytes.clear();
    response.result = Failure(engine::ErrorKind::kIo, "Cannot read the file " + path);
    return response;
  }
  response.contentType = ContentTypeOf(path);
  return response;
}

engine::Error Undecodable() {
  return Failure(engine::ErrorKind::kInvalidData, "Cannot decode the image");
}

void Decode(WebResponse& response) {
  auto decoded = engine::ImageCodec::Decode(response.bytes);
  if (!decoded.ok()) {
    response.result = Undecodable();
    return;
  }
  response.image = std::move(decoded).value();
}

// Runs on the worker thread, so image decoding does not hold up the main thread. The count drops
// before the result is posted: InFlight() can be 0 while a result still waits for the main thread.
void Deliver(WebClientCore& core, const std::shared_ptr<WebRequestState>& state,
             WebResponse response) {
  if (state->options.decodeImage && response.Succeeded() && !state->released) {
    try {
      Decode(response);
    } catch (const std::bad_alloc&) {
      response.image = {};
      response.result = Undecodable();
    }
  }
  state->finished = true;
  --core.in_flight;
  engine::MainThread::Post([state, response = std::move(response)]() mutable {
    // Checked again because the request can be released between the post and this call.
    if (state->released) return;
    state->source.SetResult(std::move(response));
  });
}

// Must run before the easy handle is cleaned up: it queries the handle, and the content type it
// gets points into the handle's memory.
WebResponse Finished(Transfer& t, CURLcode code) {
  WebResponse response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  response.responseCode = status;
  char* type = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    response.contentType = type;
  const auto cap = t.state->options.maxBytes;
  const auto unavailable = engine::ErrorKind::kUnavailable;
  // The flags are tested before the general code check, because a transfer stopped by OnBody ends
  // with a write error that would otherwise be reported as a network error.
  if (t.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
    response.result = OverCap(cap);
  } else if (t.out_of_memory) {
    response.result = Failure(unavailable, "Network error: out of memory");
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.result = Failure(unavailable, "Request timeout");
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    response.result = Unsupported();
  } else if (code != CURLE_OK) {
    response.result = Failure(unavailable, std::string("Network error: ") +
                                               (t.errors[0] ? t.errors : curl_easy_strerror(code)));
  } else if (status >= 400) {
    std::string reason = Reason(t.status_line);
    response.result =
        Failure(status == 404 ? engine::ErrorKind::kNotFound : unavailable,
                "HTTP error " + std::to_string(status) + (reason.empty() ? "" : " " + reason));
  }
  // The body of an HTTP error page is kept alongside the failure, so the caller can read it.
  if (response.Succeeded() || status >= 400) response.bytes = std::move(t.body);
  return response;
}

CURL* MakeEasy(Transfer& t) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  const auto& o = t.state->options;
  // At least 1 ms, because libcurl takes 0 as no limit. 1.5 s gives 1500, and 0.0004 s gives 1.
  auto timeout_ms = static_cast<long>(std::max(1.0, o.timeoutSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_URL, t.state->url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, so a server cannot send the transfer on to a file
  // address.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  // Stops a transfer whose announced size is over the cap; OnBody enforces the cap when no size is
  // announced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "trailhunt-device/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errors);
  return easy;
}

// The worker's loop. It takes the core by value, which keeps it alive until the thread ends. Only
// this thread touches the transfers, so they need no lock.
void Run(std::shared_ptr<WebClientCore> core) {
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  auto drop = [&](std::map<CURL*, std::unique_ptr<Transfer>>::iterator it) {
    // The handle is detached and cleaned up before erase frees the Transfer it points to.
    curl_multi_remove_handle(core->multi, it->first);
    curl_easy_cleanup(it->first);
    return transfers.erase(it);
  };
  for (;;) {
    std::deque<std::shared_ptr<WebRequestState>> fresh;
    {
      std::lock_guard lock(core->mutex);
      if (core->stop) break;
      // The queue is swapped out under the lock and worked on outside it, so Get does not wait for
      // a file read or a decode.
      fresh.swap(core->incoming);
    }
    for (auto& state : fresh) {
      if (state->released) {
        state->finished = true;
        --core->in_flight;
        continue;
      }
      // Without a colon the whole address counts as the scheme, so "example.com/a" is refused as
      // unsupported.
      std::string scheme = Lower(state->url.substr(0, state->url.find(':')));
      if (scheme == "file" && state->options.allowFiles) {
        WebResponse response;
        try {
          response = ReadFile(*state);
        } catch (const std::exception& e) {
          response = {};
          response.result =
              Failure(engine::ErrorKind::kIo, std::string("Cannot read the file: ") + e.what());
        }
        Deliver(*core, state, std::move(response));
        continue;
      }
      if (scheme != "http" && scheme != "https") {
        WebResponse response;
        response.result = Unsupported();
        Deliver(*core, state, std::move(response));
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->state = state;
      CURL* easy = MakeEasy(*t);
      if (!easy) {
        WebResponse response;
        response.result =
            Failure(engine::ErrorKind::kUnavailable, "Network error: cannot start a transfer");
        Deliver(*core, state, std::move(response));
        continue;
      }
      t->easy = easy;
      curl_multi_add_handle(core->multi, easy);
      transfers.emplace(easy, std::move(t));
    }
    for (auto it = transfers.begin(); it != transfers.end();) {
      // Released requests are cancelled here and nothing is posted for them.
      if (it->second->state->released) {
        it->second->state->finished = true;
        --core->in_flight;
        it = drop(it);
      } else {
        ++it;
      }
    }
    int running = 0;
    curl_multi_perform(core->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(core->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers.find(msg->easy_handle);
      if (it == transfers.end()) continue;
      // The state is copied and the message's result read before drop, which frees the Transfer
      // and invalidates the message.
      auto state = it->second->state;
      WebResponse response = Finished(*it->second, msg->data.result);
      drop(it);
      Deliver(*core, state, std::move(response));
    }
    // Waits for network activity or a wake-up, 200 ms at most. A wake-up sent before the wait
    // starts is not lost; it makes the wait return at once.
    curl_multi_poll(core->multi, nullptr, 0, 200, nullptr);
  }
  // Closing: what is still in flight is cancelled.
  for (auto it = transfers.begin(); it != transfers.end();) {
    it->second->state->finished = true;
    it->second->state->source.SetCanceled();
    it = drop(it);
  }
  // Requests queued since the last swap never became transfers and are cancelled separately.
  std::deque<std::shared_ptr<WebRequestState>> rest;
  {
    std::lock_guard lock(core->mutex);
    rest.swap(core->incoming);
    curl_multi_cleanup(core->multi);
    core->multi = nullptr;
  }
  for (auto& state : rest) state->source.SetCanceled();
  core->in_flight = 0;
}

}  // namespace

WebClient::WebClient(const DeviceSettings& settings)
    : core_(std::make_shared<WebClientCore>()),
      timeout_seconds_(settings.webTimeoutSeconds > 0 ? settings.webTimeoutSeconds : 30),
      max_bytes_(settings.webMaxBytes > 0 ? settings.webMaxBytes : std::size_t{10} << 20) {
  // A static local runs this once per process, however many clients are made, and before the first
  // multi handle is created.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  core_->multi = curl_multi_init();
  // Without a multi handle there is no worker, and Get cancels each request immediately.
  if (core_->multi) worker_ = std::thread(Run, core_);
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
    if (core_->multi) curl_multi_wakeup(core_->multi);
  }
  // Destroying a thread that is still joinable would end the program. The join also means the
  // worker has finished its cancelling when the destructor returns.
  if (worker_.joinable()) worker_.join();
}

WebRequest WebClient::Get(const std::string& url, WebRequestOptions options) {
  auto state = std::make_shared<WebRequestState>();
  state->url = url;
  if (options.timeoutSeconds <= 0) options.timeoutSeconds = timeout_seconds_;
  if (options.maxBytes == 0) options.maxBytes = max_bytes_;
  state->options = options;
  state->client = core_;
  {
    std::lock_guard lock(core_->mutex);
    // Tested under the same lock as the push, so no request joins the queue after the worker has
    // emptied it for the last time.
    if (core_->stop || !core_->multi) {
      state->source.SetCanceled();
      return WebRequest(state);
    }
    core_->incoming.push_back(state);
    // Raised before the lock is released, so the worker cannot take the request and lower the
    // count first.
    ++core_->in_flight;
    curl_multi_wakeup(core_->multi);
  }
  return WebRequest(state);
}

int WebClient::InFlight() const {
  return core_->in_flight;
}

}  // namespace device
