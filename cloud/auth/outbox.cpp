#include "cloud/auth/outbox.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cloud/config/file_io.h"

namespace cloud {
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Lower(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::vector<OutboxMail> Outbox::Mails(const std::string& cloud_dir) {
  std::vector<OutboxMail> mails;
  for (const auto& file : FilesIn(fs::path(cloud_dir) / "outbox" / "mail", ".eml")) {
    auto text = FileIo::ReadAll(file);
    if (!text.ok()) continue;
    OutboxMail mail;
    mail.file = file.string();
    std::istringstream in(text.value());
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!body) {
        if (line.empty())
          body = true;
        else if (line.starts_with("To: "))
          mail.to = line.substr(4);
        else if (line.starts_with("Subject: "))
          mail.subject = line.substr(9);
      } else if (mail.link.empty() && line.starts_with("https://")) {
        mail.link = line;
      }
    }
    mails.push_back(std::move(mail));
  }
  return mails;
}

std::vector<OutboxSms> Outbox::Messages(const std::string& cloud_dir) {
  std::vector<OutboxSms> messages;
  for (const auto& file : FilesIn(fs::path(cloud_dir) / "outbox" / "sms", ".json")) {
    auto text = FileIo::ReadAll(file);
    if (!text.ok()) continue;
    auto json = nlohmann::json::parse(text.value(), nullptr, false);
    if (!json.is_object()) continue;
    messages.push_back(
        {file.string(), json.value("to", ""), json.value("code", ""), json.value("time", "")});
  }
  return messages;
}

std::optional<OutboxMail> Outbox::LatestMailTo(const std::string& cloud_dir,
                                               const std::string& email) {
  auto mails = Mails(cloud_dir);
  for (auto it = mails.rbegin(); it != mails.rend(); ++it)
    if (Lower(it->to) == Lower(email)) return *it;
  return std::nullopt;
}

std::optional<OutboxSms> Outbox::LatestSmsTo(const std::string& cloud_dir,
                                             const std::string& number) {
  auto messages = Messages(cloud_dir);
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->to == number) return *it;
  return std::nullopt;
}

}  // namespace cloud
