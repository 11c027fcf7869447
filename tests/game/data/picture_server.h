// A tiny HTTP server on 127.0.0.1 for picture downloads: one fixed answer
// per path (404 for any other), served one connection at a time on its own
// thread until the server is destroyed.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace game_testing {

class PictureServer {
 public:
  struct Answer {
    int status = 200;
    std::string reason = "OK";
    std::string contentType = "image/png";
    std::string body;
  };

  explicit PictureServer(std::map<std::string, Answer> answers);
  ~PictureServer();
  PictureServer(const PictureServer&) = delete;
  PictureServer& operator=(const PictureServer&) = delete;

  bool Listening() const { return fd_ >= 0; }
  std::string Url(const std::string& path) const;

 private:
  void Serve();
  void Reply(int client);

  std::map<std::string, Answer> answers_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace game_testing
