/*
 * Accepts connections on a background thread and answers them with what the handler returns for
 * the requested target. Run waits for a client and passes it to Serve, which reads the request
 * head, records the target, waits out the reply's delay and sends the response. The targets are
 * shared with the test's thread under mutex_, and stop_ ends the waiting loops so that the
 * destructor can join promptly.
 */
#include "tests/maps/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace maps_testing {

LoopbackServer::LoopbackServer(Handler handler, int lifetime_ms) : handler_(std::move(handler)) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return;
  }
  listen_fd_ = fd;
  port_ = ntohs(addr.sin_port);
  // Started last, because the thread reads listen_fd_, which must be set by then.
  thread_ = std::thread([this, lifetime_ms] { Run(lifetime_ms); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Join before closing, so the thread never polls a closed descriptor.
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string LoopbackServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackServer::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

void LoopbackServer::Run(int lifetime_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime_ms);
  while (!stop_ && std::chrono::steady_clock::now() < deadline) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int client = ::accept(listen_fd_, nullptr, nullptr);
    if (client < 0) continue;
    Serve(client);
    ::close(client);
  }
}

void LoopbackServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (request.find("\r\n\r\n") == std::string::npos && !stop_ &&
         std::chrono::steady_clock::now() < give_up) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET <target> HTTP/1.1"
  const size_t first = request.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from index
  // 4.
  const size_t second = request.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  const std::string target = request.substr(first + 1, second - first - 1);
  {
    std::lock_guard lock(mutex_);
    targets_.push_back(target);
  }
  // The lock is already released, so a slow handler does not block Targets().
  Reply reply = handler_(target);
  const auto answer_at =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delay_ms);
  while (!stop_ && std::chrono::steady_clock::now() < answer_at)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stop_) return;
  std::string response =
      "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n" +
      "Content-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
      "\r\nConnection: close\r\n\r\n" + reply.body;
  size_t sent = 0;
  while (sent < response.size()) {
    // MSG_NOSIGNAL turns a client that has hung up into a failed send; without it SIGPIPE could
    // end the test process.
    ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace maps_testing
