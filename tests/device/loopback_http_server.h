// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for web request
// tests: fixed replies by path, optionally late or chunked. Each connection
// is served on its own thread; the server stops when destroyed, and by
// itself after a bounded lifetime and number of connections.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

  explicit LoopbackHttpServer(std::map<std::string, Reply> routes);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Listening() const { return fd_ >= 0; }
  std::string Url(const std::string& path) const;
  int Connections() const { return connections_; }
  // Connections whose reply could not be sent whole (the client went away).
  int Broken() const { return broken_; }

 private:
  void Accept();
  void Serve(int client);
  bool WaitOrStop(double seconds);

  std::map<std::string, Reply> routes_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> broken_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};
