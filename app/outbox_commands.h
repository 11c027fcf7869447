// `trailhunt mail` and `trailhunt sms`: what the sign-in service of a cloud
// folder sent, for a person inspecting a run. `mail --follow ADDRESS`
// follows the newest verification link to that address, as the player
// clicking it would, so that a later run finds the account verified.
// Mail links are single-use credentials and are never printed; SMS codes
// are shown, as on the phone's screen. Each returns the exit code (2 for a
// cloud folder that does not exist: nothing is made).
#pragma once

#include <ostream>
#include <string>

namespace app {

class OutboxCommands {
 public:
  static int Mail(const std::string& cloud_dir, const std::string& follow, std::ostream& out,
                  std::ostream& err);
  static int Sms(const std::string& cloud_dir, std::ostream& out, std::ostream& err);
};

}  // namespace app
