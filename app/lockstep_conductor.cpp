/*
 * Plays a scenario by starting one copy of this program per player and driving them over pipes,
 * one request and one answer at a time. The phones start in turn; then each step is begun on its
 * owner's phone and ticked until it ends, with one frame on every phone between ticks. Named
 * values from the answers are collected here and sent along with each new step, which is how one
 * player's step can use another's result. The first failure is kept for the final message, and all
 * started phones are stopped whatever the outcome. The code is 2 when a phone does not start, 1
 * when a step fails or a phone is lost.
 */
#include "app/lockstep_conductor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "app/lockstep_channel.h"

namespace app {
namespace {

// A phone that takes longer than this to answer is taken for lost.
constexpr auto kAnswerBound = std::chrono::seconds(120);
// Time a phone gets to quit before it is killed.
constexpr auto kQuitBound = std::chrono::seconds(20);

// Our side of one player's program: its process and the channel to it. The line owns our two pipe
// ends.
struct Phone {
  std::string player;
  pid_t pid = -1;
  std::unique_ptr<LockstepChannel> line;
};

// How a phone's program ended, for a message.
std::string HowItEnded(pid_t pid) {
  int status = 0;
  // WNOHANG returns at once, with 0 while the phone still runs, and then there is nothing to tell.
  // A pid returned here is also reaped, so its status can be read just once.
  if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) return "";
  if (WIFEXITED(status)) return " (it exited with " + std::to_string(WEXITSTATUS(status)) + ")";
  if (WIFSIGNALED(status))
    return " (it was ended by signal " + std::to_string(WTERMSIG(status)) + ")";
  return "";
}

// Starts the program of one player's phone, its line on two new pipes.
engine::Result<Phone> Start(PlayArguments arguments) {
  int to_phone[2], from_phone[2];
  // Close-on-exec keeps these ends out of phones started later. A copy held by another phone would
  // keep the pipe open after its owner ended, and the reader would never see the end.
  if (pipe2(to_phone, O_CLOEXEC) != 0)
    return engine::Error(engine::ErrorKind::kIo, std::string("no pipe: ") + std::strerror(errno));
  if (pipe2(from_phone, O_CLOEXEC) != 0) {
    // Kept because the two closes may overwrite errno.
    int e = errno;
    ::close(to_phone[0]);
    ::close(to_phone[1]);
    return engine::Error(engine::ErrorKind::kIo, std::string("no pipe: ") + std::strerror(e));
  }
  // The phone learns its descriptors' numbers from its command line; the copy of the arguments is
  // ours to change.
  arguments.lockstep_in = to_phone[0];
  arguments.lockstep_out = from_phone[1];
  std::vector<std::string> args = PlayCommand::CommandLine(arguments);
  // These pointers lead into args, which must stay unchanged until exec. All is built before the
  // fork, so the child has only a few system calls to make.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The phones write to the same output, so what we printed so far must go out ahead of their
  // lines.
  std::cout.flush();
  std::cerr.flush();
  pid_t pid = fork();
  if (pid == 0) {
    // The phone's ends stay open across exec; every other descriptor of
    // ours closes there.
    fcntl(to_phone[0], F_SETFD, 0);
    fcntl(from_phone[1], F_SETFD, 0);
    // Runs the same executable again. It returns only on failure; then _exit leaves without
    // running the parent's exit handlers, and the phone shows up as "it exited with 127".
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  // Saved before the closes below. Those are needed too: while we held the phone's writing end,
  // its death would not end our reads.
  int fork_errno = errno;
  ::close(to_phone[0]);
  ::close(from_phone[1]);
  if (pid < 0) {
    ::close(to_phone[1]);
    ::close(from_phone[0]);
    return engine::Error(engine::ErrorKind::kIo,
                         std::string("cannot start a program: ") + std::strerror(fork_errno));
  }
  Phone phone;
  phone.player = arguments.player;
  phone.pid = pid;
  // Seen from here: we read what comes from the phone and write what goes to it.
  phone.line = std::make_unique<LockstepChannel>(from_phone[0], to_phone[1]);
  return phone;
}

// Tells every phone to quit and waits for them, killing the ones that do
// not end in time.
void StopAll(std::vector<Phone>& phones) {
  // A failed send is ignored, since a phone that is already gone still has to be waited for below.
  for (auto& phone : phones) (void)phone.line->Send({{"do", "quit"}});
  // One deadline for all phones together, so three that hang cost about 20 s, not 60.
  auto deadline = std::chrono::steady_clock::now() + kQuitBound;
  for (auto& phone : phones) {
    int status = 0;
    // 0 means still running. A phone already reaped by HowItEnded gives -1, which ends the loop as
    // well, so no signal goes to its old pid.
    while (waitpid(phone.pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(phone.pid, SIGKILL);
        waitpid(phone.pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    phone.line.reset();
  }
}

class Conductor {
 public:
  Conductor(const PlayArguments& arguments, const Scenario& scenario)
      : arguments_(arguments), scenario_(scenario) {}

  int Run() {
    std::cout << "Scenario \"" << scenario_.name << "\": players";
    for (const auto& p : scenario_.players) std::cout << " " << p;
    std::cout << std::endl;
    int code = StartPhones();
    if (code == 0) code = PlaySteps();
    // Also after a failed start, for the phones that did open.
    StopAll(phones_);
    if (code == 0) std::cout << "Scenario \"" << scenario_.name << "\" passed" << std::endl;
    if (code != 0 && !failure_.empty()) {
      std::cout << "Scenario \"" << scenario_.name << "\" failed: " << failure_ << std::endl;
      std::cerr << "trailhunt: " << failure_ << "\n";
    }
    return code;
  }

 private:
  // One after the other, each open before the next starts; the first
  // one's cloud folder (a fresh one, unless given) is every phone's.
  int StartPhones() {
    std::string cloud = arguments_.host.cloud_dir;
    for (const auto& player : scenario_.players) {
      PlayArguments phone = arguments_;
      phone.player = player;
      phone.host.cloud_dir = cloud;
      // Each player gets a folder of its own: "out" becomes "out/a" for player a. An empty name
      // stays empty, so that the phone chooses its own default.
      auto below = [&](const std::string& dir) {
        return dir.empty() ? std::string() : (std::filesystem::path(dir) / player).string();
      };
      phone.host.device_dir = below(arguments_.host.device_dir);
      phone.host.screenshots_dir = below(arguments_.host.screenshots_dir);
      auto started = Start(phone);
      if (!started.ok()) return Fail("the phone of player " + player + ": " + started.Message(), 2);
      // Listed before its answer is awaited, so that StopAll also ends a phone that fails to open.
      phones_.push_back(std::move(*started));
      auto ready = Await(phones_.back());
      if (!ready.ok()) return Fail(ready.Message(), 2);
      if (ready->contains("failed"))
        return Fail("the phone of player " + player + ": " + ready->value("failed", ""), 2);
      // Just the first phone can find this empty; the ones after it are given the folder it
      // reported.
      if (cloud.empty()) cloud = ready->value("cloud", "");
    }
    return 0;
  }

  int PlaySteps() {
    for (size_t i = 0; i < scenario_.steps.size(); ++i) {
      const ScenarioStep& step = scenario_.steps[i];
      Phone& owner = PhoneOf(step.player);
      if (!Ask(owner, {{"do", "begin"}, {"step", i}, {"values", values_}})) return 1;
      for (;;) {
        auto answer = Ask(owner, {{"do", "tick"}});
        if (!answer) return 1;
        const std::string state = answer->value("state", "");
        // Taken over before the state is looked at, so values that come with "passed" are not
        // lost. A later value replaces an earlier one of the same name.
        if (answer->contains("values") && (*answer)["values"].is_object())
          for (const auto& [name, value] : (*answer)["values"].items())
            if (value.is_string()) values_[name] = value.get<std::string>();
        if (state == "passed") break;
        if (state == "failed") return Fail(answer->value("message", step.Label() + " failed"), 1);
        // The phone starts itself anew and reports ready a second time without being asked. The
        // step is then done, so the next one begins with no further tick.
        if (state == "restart") {
          auto ready = Await(owner);
          if (!ready.ok()) return Fail(ready.Message(), 1);
          if (ready->contains("failed"))
            return Fail("the phone of player " + owner.player + ": " + ready->value("failed", ""),
                        1);
          break;
        }
        if (state != "running")
          return Fail(step.Label() + ": a phone's answer " + answer->dump(), 1);
        // Game time moves on for all phones, not just the owner, since a step may wait for
        // something another phone does.
        if (!FrameAll()) return 1;
      }
    }
    return 0;
  }

  // Every phone runs one frame, all at once.
  bool FrameAll() {
    // All requests go out before any answer is read; otherwise the phones would run their frames
    // one after another.
    for (auto& phone : phones_)
      if (!phone.line->Send({{"do", "frame"}}).ok()) return Lost(phone, "is gone");
    bool all = true;
    for (auto& phone : phones_) {
      auto answer = phone.line->Receive(kAnswerBound);
      // The other answers are still read after a loss, but only the first loss is reported.
      if (!answer.ok() && all) all = Lost(phone, answer.Message());
    }
    return all;
  }

  std::optional<nlohmann::json> Ask(Phone& phone, const nlohmann::json& message) {
    if (!phone.line->Send(message).ok()) {
      Lost(phone, "is gone");
      return std::nullopt;
    }
    auto answer = phone.line->Receive(kAnswerBound);
    if (!answer.ok()) {
      Lost(phone, answer.Message());
      return std::nullopt;
    }
    return *answer;
  }

  // The phone's "ready" (or {"failed": why}).
  engine::Result<nlohmann::json> Await(Phone& phone) {
    auto ready = phone.line->Receive(kAnswerBound);
    if (!ready.ok())
      return engine::Error(ready.error().Kind(), "the phone of player " + phone.player +
                                                     " did not open: " + ready.Message() +
                                                     HowItEnded(phone.pid));
    return ready;
  }

  Phone& PhoneOf(const std::string& player) {
    for (auto& phone : phones_)
      if (phone.player == player) return phone;
    return phones_.front();  // the loader gave every step one of the players
  }

  // Always false, so that callers can return it directly. Without the pause, a phone whose pipe
  // has just closed might not have ended yet, and the message would lack its exit status.
  bool Lost(const Phone& phone, const std::string& why) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it finish ending
    Fail("the phone of player " + phone.player + ": " + why + HowItEnded(phone.pid), 1);
    return false;
  }

  int Fail(std::string message, int code) {
    // The first reason stays; later failures are often just its consequences.
    if (failure_.empty()) failure_ = std::move(message);
    return code;
  }

  // References, not copies: both must outlive the conductor, which lives only for the one call in
  // Run.
  const PlayArguments& arguments_;
  const Scenario& scenario_;
  std::vector<Phone> phones_;
  std::map<std::string, std::string> values_;
  std::string failure_;
};

}  // namespace

// Ignoring the signal holds for the whole process and stays in force after this returns; the
// phones inherit it through exec.
int LockstepConductor::Run(const PlayArguments& arguments, const Scenario& scenario) {
  // A phone that ends closes its line: writing to it must fail, not end us.
  signal(SIGPIPE, SIG_IGN);
  return Conductor(arguments, scenario).Run();
}

}  // namespace app
