// trailhunt: plays the game headlessly and inspects what a run left in its
// cloud folder. See `trailhunt --help`.
#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/document_printer.h"
#include "app/host.h"
#include "app/outbox_commands.h"
#include "app/play_command.h"
#include "app/scenario.h"
#include "engine/render/screen.h"
#include "game/data/content/wardrobe_id_assigner.h"

namespace {

// "WxH" in pixels, each side 1 to the screen's largest; the empty text, or
// what is wrong.
std::string ParseScreen(const std::string& text, int& width, int& height) {
  // Shared by the shape errors below; a side that is a number but too large or out of range gets
  // its own message.
  const std::string usage = "--screen must be WxH in pixels, e.g. 1080x1920";
  // Splits at the first x: "1080x1920" gives "1080" and "1920", while "1080x19x2" leaves "19x2",
  // which fails the whole-text check below.
  size_t x = text.find('x');
  if (x == std::string::npos) return usage;
  int sides[2] = {0, 0};
  std::string_view parts[2] = {std::string_view(text).substr(0, x),
                               std::string_view(text).substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    // from_chars takes no leading spaces or plus sign and stops at the first character that is no
    // digit, so `end` must be compared with the end of the part to refuse trailing text.
    auto [end, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), sides[i]);
    // Tested before the general error, because a side such as 99999999999 is well written and only
    // does not fit an int.
    if (ec == std::errc::result_out_of_range)
      return "--screen: " + std::string(parts[i]) + " is too large a number of pixels";
    if (ec != std::errc() || end != parts[i].data() + parts[i].size() || parts[i].empty())
      return usage;
    // A minus sign does parse, so "-5x100" gets this far and is refused here.
    if (sides[i] < 1 || sides[i] > engine::Screen::kMaxSide)
      return "--screen: each side must be 1 to " + std::to_string(engine::Screen::kMaxSide) +
             " pixels, found " + text;
  }
  // Written only when both sides are sound; on an error the caller's width and height keep their
  // values.
  width = sides[0];
  height = sides[1];
  return {};
}

// "IN,OUT": the descriptors of a phone's line to its conductor.
bool ParseLine(const std::string& text, int& in, int& out) {
  // "5,6" gives in 5 and out 6. Both numbers must fill their part exactly, so "5,6,7" and "5, 6"
  // are refused, and both must be above 2, as 0 to 2 are the standard streams. The outputs may
  // already be written when the result is false.
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  auto a = std::from_chars(text.data(), text.data() + comma, in);
  auto b = std::from_chars(text.data() + comma + 1, text.data() + text.size(), out);
  return a.ec == std::errc() && a.ptr == text.data() + comma && b.ec == std::errc() &&
         b.ptr == text.data() + text.size() && in > 2 && out > 2;
}

// The list of kinds comes from the table the scenario loader checks against, so a new kind shows
// up in the help by itself; the lines on each kind's fields are plain text and have to be edited
// by hand.
std::string PlayHelpFooter() {
  std::string kinds;
  for (const auto& k : app::Scenario::Kinds()) kinds += (kinds.empty() ? "" : ", ") + k;
  return R"(A scenario is JSON: {"name", "settings", "players", "steps": [{"kind": ...}]}.
Settings: start_location {lat, lon}, start_time (UTC), culture, seed, permissions,
apple_account, ar_available. Steps take an optional timeout, note and (with
"players") player; ${name} in a step's text is a value a remember step kept,
${uid} the signed-in player's id.
Step kinds: )" +
         kinds + R"(.
tap: "object" (an interface or world object) or "at" [x, y]; look_at: "object";
pinch: "from" and "to" distances, "at", "seconds"; include: "file" (relative to
the including file); cloud_merge: "path", "fields"; remember: "name", "from"
("user_id", or "log" with "pattern"); expect_share: "subject", "text", "file".
README.md describes every step and setting.)";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"trailhunt: a location-based treasure hunt, played headlessly"};
  cli.require_subcommand(1);

  // The options below are bound to these variables by reference and cli.parse fills them in, so
  // they have to live until the command has run.
  app::PlayArguments play;
  std::string screen;
  uint64_t seed = 0;
  int64_t clock_ms = 0;
  auto* play_cmd = cli.add_subcommand(
      "play",
      "Play a scenario (the bundled demo when none is given) and print the game's log, "
      "notifications and shares. Exit 0 passed, 1 failed, 2 bad arguments or scenario.");
  play_cmd->add_option("scenario", play.scenario, "Scenario JSON file");
  play_cmd->add_option(
      "--cloud", play.host.cloud_dir,
      "Cloud folder (kept; default: a fresh folder under the temporary directory)");
  play_cmd->add_option(
      "--device", play.host.device_dir,
      "Device folder (kept; default: a fresh folder under the temporary directory)");
  play_cmd->add_option("--screenshots", play.host.screenshots_dir, "Folder for screenshot steps");
  play_cmd->add_flag("--realtime", play.host.realtime,
                     "Run in real time at 60 frames a second (default: fixed 1/60 s steps, as fast "
                     "as the machine goes)");
  // The option itself is kept because the value cannot tell "--seed 0" from no --seed at all; its
  // count can. The same goes for --clock-ms below.
  auto* seed_opt = play_cmd->add_option(
      "--seed", seed, "Seed of the game's random numbers (wins over the scenario's \"seed\")");
  play_cmd->add_option("--culture", play.host.culture, "The device's culture, e.g. fr-FR");
  play_cmd->add_option("--screen", screen, "Screen size in pixels, WxH (default 1080x1920)");
  play_cmd->footer(PlayHelpFooter());
  // Set by the program itself when a scenario restarts the app, and for the
  // phones of a scenario with several players.
  play_cmd->add_option("--continue-at", play.continue_at)->group("");
  // An empty group hides an option from the help. PlayCommand::CommandLine writes these hidden
  // options, so their names and formats must match it.
  auto* clock_opt = play_cmd->add_option("--clock-ms", clock_ms)->group("");
  std::string line, values;
  play_cmd->add_option("--player", play.player)->group("");
  play_cmd->add_option("--lockstep", line)->group("");
  play_cmd->add_option("--values", values)->group("");

  std::string mail_cloud, follow;
  auto* mail_cmd = cli.add_subcommand("mail", "List the mail outbox of a cloud folder");
  mail_cmd->add_option("--cloud", mail_cloud, "Cloud folder")->required();
  mail_cmd->add_option("--follow", follow, "Follow the newest verification link to this address");

  std::string sms_cloud;
  auto* sms_cmd = cli.add_subcommand("sms", "List the SMS codes sent from a cloud folder");
  sms_cmd->add_option("--cloud", sms_cloud, "Cloud folder")->required();

  std::string doc_cloud, doc_path;
  auto* cloud_cmd = cli.add_subcommand("cloud", "Read a cloud folder's documents");
  cloud_cmd->require_subcommand(1);
  auto* get_cmd = cloud_cmd->add_subcommand("get", "Print a document as JSON");
  get_cmd->add_option("path", doc_path, "Document path, e.g. users/UID/userData/mainData")
      ->required();
  get_cmd->add_option("--cloud", doc_cloud, "Cloud folder")->required();

  std::string content_dir;
  auto* content_cmd = cli.add_subcommand("content", "Work on the content pack");
  content_cmd->require_subcommand(1);
  auto* assign_cmd = content_cmd->add_subcommand(
      "assign-ids",
      "Give every wardrobe item without an id a new random one, written into its file");
  assign_cmd->add_option("dir", content_dir,
                         "Content folder (default: the source tree's content/)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // cli.exit prints the help or the error. It returns 0 for --help, which stays 0; the library's
    // various error codes all become 2, the code for bad arguments.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  // Nothing thrown below may end the program without saying why.
  try {
    if (play_cmd->parsed()) {
      // An empty text means that --screen was not given, and the host options keep their own
      // defaults.
      if (!screen.empty()) {
        std::string why = ParseScreen(screen, play.host.screen_width, play.host.screen_height);
        if (!why.empty()) {
          std::cerr << "trailhunt: " << why << "\n";
          return 2;
        }
      }
      // Set only when given, so that PlayCommand::Run can fall back on the scenario's seed.
      if (seed_opt->count()) play.host.seed = seed;
      if (clock_opt->count()) play.host.clock_unix_ms = clock_ms;
      // A phone cannot run without its conductor, so a player's name with a missing or malformed
      // line is refused before anything opens. Without --player the line is not looked at.
      if (!play.player.empty() && !ParseLine(line, play.lockstep_in, play.lockstep_out)) {
        std::cerr << "trailhunt: --player needs its --lockstep line\n";
        return 2;
      }
      if (!values.empty()) {
        // With exceptions off, text that is not JSON yields a discarded value, which is no object
        // either, so one test covers both mistakes.
        auto kept = nlohmann::json::parse(values, nullptr, false);
        if (!kept.is_object()) {
          std::cerr << "trailhunt: --values must be a JSON object of texts\n";
          return 2;
        }
        for (const auto& [name, value] : kept.items())
          if (value.is_string()) play.values[name] = value.get<std::string>();
      }
      return app::PlayCommand::Run(play);
    }
    if (mail_cmd->parsed())
      return app::OutboxCommands::Mail(mail_cloud, follow, std::cout, std::cerr);
    if (sms_cmd->parsed()) return app::OutboxCommands::Sms(sms_cloud, std::cout, std::cerr);
    // "cloud" and "content" each require a subcommand of their own, so it is enough to test the
    // inner commands here.
    if (get_cmd->parsed())
      return app::DocumentPrinter::Get(doc_cloud, doc_path, std::cout, std::cerr);
    if (assign_cmd->parsed()) {
      if (content_dir.empty()) content_dir = app::Host::SourceDir() + "/content";
      // Every error is printed, not just the first, and a single one is enough for exit code 1.
      auto result = game::AssignWardrobeIds(content_dir);
      for (const auto& error : result.errors) std::cerr << "trailhunt: " << error << "\n";
      return result.errors.empty() ? 0 : 1;
    }
    // Not reached in a normal run, since the parser insists on one subcommand; a new subcommand
    // without a branch above would end here.
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "trailhunt: " << e.what() << "\n";
    return 1;
  }
}
