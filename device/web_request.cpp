/*
 * Each handle works through the state it shares with the worker. A handle without one
 * (default-made, moved from or released) reads as not done, with an empty response and a cancelled
 * task.
 */
#include "device/web_request.h"

#include "device/device.h"
#include "device/web_client.h"
#include "device/web_request_state.h"

namespace device {

void WakeWebClient(const std::weak_ptr<WebClientCore>& client);  // web_client.cpp

WebRequest::~WebRequest() {
  Release();
}

WebRequest::WebRequest(WebRequest&& other) noexcept : state_(std::move(other.state_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Cancels the request held so far before taking over the other's; without the self check,
    // assigning a handle to itself would cancel its own request.
    Release();
    state_ = std::move(other.state_);
  }
  return *this;
}

WebRequest WebRequest::Get(const std::string& url, WebRequestOptions options) {
  return Device::Instance().Web().Get(url, options);
}

WebRequest WebRequest::GetTexture(const std::string& url, WebRequestOptions options) {
  options.decodeImage = true;
  return Get(url, options);
}

bool WebRequest::IsDone() const {
  return state_ && state_->source.GetTask().IsCompleted();
}

const WebResponse& WebRequest::Response() const {
  static const WebResponse empty;
  if (!state_) return empty;
  auto task = state_->source.GetTask();
  if (!task.IsCompletedSuccessfully()) return empty;
  return task.Result();
}

engine::Task<WebResponse> WebRequest::Completion() const {
  if (!state_) return engine::Task<WebResponse>::FromCanceled();
  return state_->source.GetTask();
}

void WebRequest::Release() {
  if (!state_) return;
  if (!state_->source.GetTask().IsCompleted()) {
    // Set before the wake-up, so a woken worker can already see it. A completed request skips all
    // this and only drops the state.
    state_->released = true;
    state_->source.SetCanceled();
    WakeWebClient(state_->client);
  }
  state_.reset();
}

}  // namespace device
