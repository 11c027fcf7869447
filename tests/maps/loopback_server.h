// A one-thread HTTP server on 127.0.0.1 for the map services' tests. It
// answers each connection through a handler, one at a time, and stops by
// itself after a bounded lifetime or when destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace maps_testing {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int delay_ms = 0;  // before answering (for time-outs)
  };
  using Handler = std::function<Reply(const std::string& target)>;

  explicit LoopbackServer(Handler handler, int lifetime_ms = 10000);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Ok() const { return listen_fd_ >= 0; }
  std::string Address() const;  // "http://127.0.0.1:<port>"
  std::vector<std::string> Targets() const;

 private:
  void Run(int lifetime_ms);
  void Serve(int fd);

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

}  // namespace maps_testing
