#include "device/permission_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "device/atomic_file.h"
#include "engine/core/log.h"

namespace device {

PermissionService::PermissionService(std::filesystem::path file, const DeviceSettings& settings)
    : file_(std::move(file)), policy_(settings.permissionAnswers) {
  auto text = AtomicFile::Read(file_);
  if (!text.ok()) return;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Debug::LogWarning("Damaged permissions file " + file_.string() + ": starting empty");
    return;
  }
  for (const auto& [name, value] : json.items()) {
    auto answer =
        value.is_string() ? PermissionAnswerFromName(value.get<std::string>()) : std::nullopt;
    if (answer)
      answers_[name] = *answer;
    else
      engine::Debug::LogWarning("Damaged permissions file " + file_.string() + ": entry " + name +
                                " ignored");
  }
}

const std::vector<std::string>& PermissionService::Declared() {
  static const std::vector<std::string> declared{kFineLocation, kCamera, kReadStorage,
                                                 kWriteStorage, kPostNotifications};
  return declared;
}

bool PermissionService::Has(const std::string& name) const {
  auto it = answers_.find(name);
  return it != answers_.end() && it->second == PermissionAnswer::Granted;
}

std::optional<PermissionAnswer> PermissionService::LastAnswer(const std::string& name) const {
  auto it = answers_.find(name);
  if (it == answers_.end()) return std::nullopt;
  return it->second;
}

engine::Task<PermissionAnswer> PermissionService::Request(const std::string& name) {
  for (const auto& p : pending_)
    if (p.name == name) return p.source.GetTask();
  bool declared = std::find(Declared().begin(), Declared().end(), name) != Declared().end();
  if (!declared) engine::Debug::LogWarning("Permission not declared by the app: " + name);
  bool dialog = declared && !Has(name);
  pending_.push_back({name, dialog, {}});
  if (dialog) shown_.push_back(name);
  return pending_.back().source.GetTask();
}

void PermissionService::SetPolicy(const std::string& name, PermissionAnswer answer) {
  policy_[name] = answer;
}

void PermissionService::HoldDialogs(const std::string& name, bool hold) {
  std::erase(holds_, name);
  if (hold) holds_.push_back(name);
}

bool PermissionService::IsHeld(const std::string& name) const {
  return std::find(holds_.begin(), holds_.end(), name) != holds_.end() ||
         std::find(holds_.begin(), holds_.end(), "") != holds_.end();
}

bool PermissionService::Answer(const std::string& name, PermissionAnswer answer) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Pending& p) { return p.name == name && p.dialog; });
  if (it == pending_.end()) return false;
  auto source = it->source;
  pending_.erase(it);
  Store(name, answer);
  source.SetResult(answer);
  return true;
}

void PermissionService::Set(const std::string& name, PermissionAnswer answer) {
  Store(name, answer);
}

std::vector<std::string> PermissionService::OpenDialogs() const {
  std::vector<std::string> open;
  for (const auto& p : pending_)
    if (p.dialog) open.push_back(p.name);
  return open;
}

void PermissionService::Tick() {
  // Answering may run continuations that request again; those wait a frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->dialog && IsHeld(it->name)) {
      ++it;
      continue;
    }
    due.push_back(std::move(*it));
    it = pending_.erase(it);
  }
  for (auto& p : due) {
    PermissionAnswer answer;
    if (!p.dialog) {
      answer = Has(p.name) ? PermissionAnswer::Granted : PermissionAnswer::Denied;
    } else {
      auto policy = policy_.find(p.name);
      answer = policy == policy_.end() ? PermissionAnswer::Granted : policy->second;
      Store(p.name, answer);
    }
    p.source.SetResult(answer);
  }
}

void PermissionService::Store(const std::string& name, PermissionAnswer answer) {
  auto it = answers_.find(name);
  if (it != answers_.end() && it->second == answer) return;
  answers_[name] = answer;
  Save();
}

void PermissionService::Save() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, answer] : answers_)
    json[name] = std::string(PermissionAnswerName(answer));
  if (engine::Status saved = AtomicFile::Write(file_, json.dump(2) + "\n"); !saved.ok())
    engine::Debug::LogError("Cannot save the permissions: " + saved.Message());
}

}  // namespace device
