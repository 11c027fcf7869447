/*
 * Answers HTTP requests from a fixed table over a loopback socket. The constructor opens the
 * socket and starts a thread, which accepts one client, replies, closes it and then takes the
 * next. The table, socket and port are set before the thread starts and stay unchanged while it
 * runs, so only the stop flag is atomic.
 */
#include "tests/game/data/picture_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace game_testing {

PictureServer::PictureServer(std::map<std::string, PictureServer::Answer> answers)
    : answers_(std::move(answers)) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // On failure fd_ stays -1 and no thread starts, so Listening() returns false.
  if (fd < 0) return;
  // The port stays zero, so the system picks a free one; getsockname() reads it back for Url().
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

PictureServer::~PictureServer() {
  // The order matters: the thread polls fd_ until it sees the flag, so the socket is closed only
  // after the join.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string PictureServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void PictureServer::Serve() {
  while (!stop_) {
    pollfd waiting{fd_, POLLIN, 0};
    // The 20 ms timeout lets an idle loop notice stop_ soon.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    Reply(client);
    ::close(client);
  }
}

void PictureServer::Reply(int client) {
  std::string request;
  char buffer[2048];
  // A request may arrive in pieces, so this reads up to the blank line that ends the headers, with
  // a size limit. A client silent for two seconds gets no reply.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, 2000) <= 0) return;
    ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
  }
  // "GET /path HTTP/1.1"
  size_t start = request.find(' ');
  size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  // For "GET /a.png HTTP/1.1" the spaces are at 3 and 10, so this takes 6 characters from 4:
  // "/a.png".
  std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
  auto found = answers_.find(path);
  PictureServer::Answer answer =
      found != answers_.end() ? found->second
                              : PictureServer::Answer{404, "Not Found", "text/plain", "none"};
  std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason +
                      "\r\nContent-Type: " + answer.contentType +
                      "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + answer.body;
  size_t sent = 0;
  while (sent < reply.size()) {
    // send() may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace game_testing
