/*
 * Reads a cloud folder's outbox for the two inspection commands, and can follow the newest
 * verification link in it. Both commands refuse a missing folder first, then print to the streams
 * they are given. Following a link opens the sign-in service on a throwaway device folder, waits
 * for its answer and clears the folder away again.
 */
#include "app/outbox_commands.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "cloud/auth/auth.h"
#include "cloud/auth/outbox.h"
#include "cloud/config/cloud_config.h"

namespace app {
namespace {

// Waits for a task the auth worker completes; false when it took too long.
template <class T>
bool Await(const engine::Task<T>& task) {
  // The steady clock keeps the 30 seconds right even when the system time is changed; the task is
  // polled every millisecond.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// False, having said so, when there is no cloud folder to read.
bool IsCloudFolder(const std::string& cloud_dir, std::ostream& err) {
  // With the error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_directory(cloud_dir, ec)) return true;
  err << "trailhunt: no cloud folder at " << cloud_dir << "\n";
  return false;
}

}  // namespace

int OutboxCommands::Mail(const std::string& cloud_dir, const std::string& follow, std::ostream& out,
                         std::ostream& err) {
  if (!IsCloudFolder(cloud_dir, err)) return 2;
  if (follow.empty()) {
    auto mails = cloud::Outbox::Mails(cloud_dir);
    // An empty outbox is a valid finding, so the exit code stays 0.
    if (mails.empty()) out << "No mail in " << cloud_dir << "/outbox/mail\n";
    for (const auto& m : mails)
      out << std::filesystem::path(m.file).filename().string() << "  to " << m.to << ": "
          << m.subject << (m.link.empty() ? "" : "  (with a verification link)") << "\n";
    return 0;
  }
  auto mail = cloud::Outbox::LatestMailTo(cloud_dir, follow);
  // Only the newest mail counts: when it has no link, older ones are not tried.
  if (!mail || mail->link.empty()) {
    err << "trailhunt: no verification mail to " << follow << " in " << cloud_dir << "\n";
    return 1;
  }
  auto config = cloud::CloudConfig::Load(cloud_dir);
  if (!config.ok()) {
    err << "trailhunt: " << config.error().Message() << "\n";
    return 1;
  }
  // Following a link needs no session; this tool keeps none.
  std::error_code ec;
  // The process id keeps two runs at the same time from sharing a folder.
  auto scratch =
      std::filesystem::temp_directory_path(ec) / ("trailhunt-mail-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch, ec);
  cloud::AuthSettings settings;
  settings.cloud_dir = cloud_dir;
  settings.device_dir = scratch.string();
  settings.config = config.value();
  // Stays 1 unless the link verifies, so each failure below only has to print its reason.
  int code = 1;
  auto auth = cloud::Auth::Open(settings);
  if (!auth.ok()) {
    err << "trailhunt: " << auth.error().Message() << "\n";
  } else {
    auto task = auth.value()->FollowLink(mail->link);
    if (!Await(task)) {
      err << "trailhunt: the sign-in service did not answer\n";
    } else if (task.IsCompletedSuccessfully()) {
      out << "Verified " << mail->to << " ("
          << std::filesystem::path(mail->file).filename().string() << ")\n";
      code = 0;
    } else {
      err << "trailhunt: the link to " << follow
          << " did not verify: " << (task.IsCanceled() ? "cancelled" : task.Exception().Message())
          << "\n";
    }
    // Closed after a time-out too, and before the folder it was opened on is removed.
    auth.value()->Close();
  }
  std::filesystem::remove_all(scratch, ec);
  return code;
}

int OutboxCommands::Sms(const std::string& cloud_dir, std::ostream& out, std::ostream& err) {
  if (!IsCloudFolder(cloud_dir, err)) return 2;
  auto messages = cloud::Outbox::Messages(cloud_dir);
  if (messages.empty()) out << "No SMS in " << cloud_dir << "/outbox/sms\n";
  for (const auto& m : messages) out << m.time << "  to " << m.to << ": " << m.code << "\n";
  return 0;
}

}  // namespace app
