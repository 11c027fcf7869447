// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for tests of web
// requests and map services: each request is answered by a handler, or by
// fixed replies by target (404 for any other), optionally late or chunked,
// and every request target is recorded. Each connection is served on its
// own thread; the server stops when destroyed (a late reply is cut short),
// and by itself after a bounded lifetime and number of connections.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string reason = "OK";
    std::string contentType = "application/octet-stream";
    std::string body;
    bool chunked = false;     // no Content-Length, body in chunks
    double delaySeconds = 0;  // wait before answering (cut short when stopping)
  };
  // Answers a request for `target` (the path with its query).
  using Handler = std::function<Reply(const std::string& target)>;
  // A reply for each target.
  using Routes = std::map<std::string, Reply>;

  explicit LoopbackHttpServer(Handler handler);
  explicit LoopbackHttpServer(Routes routes);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Listening() const { return fd_ >= 0; }
  std::string Address() const;  // "http://127.0.0.1:<port>"
  std::string Url(const std::string& path) const { return Address() + path; }
  // The targets requested so far, in the order they arrived.
  std::vector<std::string> Targets() const;
  int Connections() const { return connections_; }
  // Connections whose reply could not be sent whole (the client went away).
  int Broken() const { return broken_; }

 private:
  void Accept();
  void Serve(int client);
  bool WaitOrStop(double seconds);

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> broken_{0};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> targets_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testing_support
