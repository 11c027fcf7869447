// Reads what the sign-in service sent: the verification mails in the cloud
// folder's outbox/mail/ and the SMS codes in outbox/sms/, oldest first. The
// scenario player, the `trailhunt mail` command and tests use it to follow
// a link or type a code as a player would.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cloud {

struct OutboxMail {
  std::string file;
  std::string to;
  std::string subject;
  std::string link;  // the first https link of the body
};

struct OutboxSms {
  std::string file;
  std::string to;
  std::string code;
  std::string time;  // UTC, ISO 8601
};

class Outbox {
 public:
  static std::vector<OutboxMail> Mails(const std::string& cloud_dir);
  static std::vector<OutboxSms> Messages(const std::string& cloud_dir);
  // The newest one to that address (e-mail compared without case).
  static std::optional<OutboxMail> LatestMailTo(const std::string& cloud_dir,
                                                const std::string& email);
  static std::optional<OutboxSms> LatestSmsTo(const std::string& cloud_dir,
                                              const std::string& number);
};

}  // namespace cloud
