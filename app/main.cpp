// trailhunt: plays the game headlessly and inspects what a run left in its
// cloud folder. See `trailhunt --help`.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/document_printer.h"
#include "app/host.h"
#include "app/outbox_commands.h"
#include "app/play_command.h"
#include "game/data/content/wardrobe_id_assigner.h"

namespace {

// "WxH" in pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &used) != 3 || x != 'x' ||
      used != static_cast<int>(text.size()) || w <= 0 || h <= 0)
    return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"trailhunt: a location-based treasure hunt, played headlessly"};
  cli.require_subcommand(1);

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
  auto* seed_opt = play_cmd->add_option("--seed", seed, "Seed of the game's random numbers");
  play_cmd->add_option("--culture", play.host.culture, "The device's culture, e.g. fr-FR");
  play_cmd->add_option("--screen", screen, "Screen size in pixels, WxH (default 1080x1920)");
  // Set by the program itself when a scenario restarts the app.
  play_cmd->add_option("--continue-at", play.continue_at)->group("");
  auto* clock_opt = play_cmd->add_option("--clock-ms", clock_ms)->group("");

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
      "assign-ids", "Give every wardrobe item without an id a new random one, written into its file");
  assign_cmd->add_option("dir", content_dir, "Content folder (default: the source tree's content/)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  // Nothing thrown below may end the program without saying why.
  try {
    if (play_cmd->parsed()) {
      if (!screen.empty() &&
          !ParseScreen(screen, play.host.screen_width, play.host.screen_height)) {
        std::cerr << "trailhunt: --screen must be WxH in pixels, e.g. 1080x1920\n";
        return 2;
      }
      if (seed_opt->count()) play.host.seed = seed;
      if (clock_opt->count()) play.host.clock_unix_ms = clock_ms;
      return app::PlayCommand::Run(play);
    }
    if (mail_cmd->parsed())
      return app::OutboxCommands::Mail(mail_cloud, follow, std::cout, std::cerr);
    if (sms_cmd->parsed()) return app::OutboxCommands::Sms(sms_cloud, std::cout);
    if (get_cmd->parsed())
      return app::DocumentPrinter::Get(doc_cloud, doc_path, std::cout, std::cerr);
    if (assign_cmd->parsed()) {
      if (content_dir.empty()) content_dir = app::Host::SourceDir() + "/content";
      auto result = game::AssignWardrobeIds(content_dir);
      for (const auto& error : result.errors) std::cerr << "trailhunt: " << error << "\n";
      return result.errors.empty() ? 0 : 1;
    }
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "trailhunt: " << e.what() << "\n";
    return 1;
  }
}
