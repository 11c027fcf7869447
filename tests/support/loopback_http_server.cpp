/*
 * Accepts on one thread and answers each client on its own worker, one request per connection.
 * Accept hands a client to Serve, which reads the header, records the target, calls the handler
 * and sends the reply. The mutex guards the target list and pairs with wake_ to cut delays short.
 * The handler runs outside it, on several threads at once if clients overlap, so state it shares
 * needs its own lock.
 */
#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace testing_support {
namespace {

constexpr int kMaxConnections = 64;
constexpr auto kLifetime = std::chrono::seconds(30);

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed client into
    // an error instead of a SIGPIPE, which by default ends the process.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Routes routes)
    : LoopbackHttpServer([routes = std::move(routes)](const std::string& target) {
        auto route = routes.find(target);
        return route != routes.end() ? route->second
                                     : Reply{404, "Not Found", "text/plain", "no such path"};
      }) {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // On a failure here or below, fd_ stays -1, Listening() is false and no thread starts.
  if (fd < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname reads back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // stop_ is atomic, yet set under the lock: otherwise a waiter could test it, miss the
    // notification and sleep out its whole delay.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The acceptor goes first, as it alone adds to workers_, and the socket is closed last, when
  // nothing polls it.
  if (acceptor_.joinable()) acceptor_.join();
  for (auto& w : workers_) w.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string LoopbackHttpServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

bool LoopbackHttpServer::WaitOrStop(double seconds) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                         [this] { return stop_.load(); });
}

void LoopbackHttpServer::Accept() {
  auto deadline = std::chrono::steady_clock::now() + kLifetime;
  while (!stop_ && std::chrono::steady_clock::now() < deadline && connections_ < kMaxConnections) {
    pollfd p{fd_, POLLIN, 0};
    // The 50 ms limit lets the loop notice a stop or the deadline while no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    ++connections_;
    workers_.emplace_back([this, client] { Serve(client); });
  }
}

void LoopbackHttpServer::Serve(int client) {
  std::string request;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (request.find("\r\n\r\n") == std::string::npos && !stop_ &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET <target> HTTP/1.1"
  const size_t first = request.find(' ');
  const size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
  // No full request line came: nothing is recorded or answered, and broken_ is not raised.
  if (second == std::string::npos) {
    ::close(client);
    return;
  }
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so this takes 6 characters from 4:
  // /a?b=1.
  const std::string target = request.substr(first + 1, second - first - 1);
  {
    std::lock_guard lock(mutex_);
    targets_.push_back(target);
  }
  Reply reply = handler_(target);
  bool sent = true;
  if (reply.delaySeconds > 0 && !WaitOrStop(reply.delaySeconds)) sent = false;
  if (sent) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason +
                       "\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    head += reply.chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                          : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
    sent = SendAll(client, head.data(), head.size());
    if (!reply.chunked) {
      sent = sent && SendAll(client, reply.body.data(), reply.body.size());
    } else {
      const size_t chunk = 64 * 1024;
      // A body of 150000 bytes goes out as 65536, 65536 and 18928, each led by its size in hex
      // (10000, 10000, 49f0).
      for (size_t at = 0; sent && at < reply.body.size(); at += chunk) {
        size_t n = std::min(chunk, reply.body.size() - at);
        char size_line[32];
        int len = std::snprintf(size_line, sizeof size_line, "%zx\r\n", n);
        sent = SendAll(client, size_line, static_cast<size_t>(len)) &&
               SendAll(client, reply.body.data() + at, n) && SendAll(client, "\r\n", 2);
      }
      sent = sent && SendAll(client, "0\r\n\r\n", 5);
    }
  }
  if (!sent) ++broken_;
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
}

}  // namespace testing_support
