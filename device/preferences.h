// The phone's key-value preferences: typed int, float and text entries kept
// between runs in one JSON file of the device folder. Entries live in memory;
// Save() writes them all atomically (a temporary file, flushed to disk, then
// renamed over the old one), so a crash loses only what was not saved and
// never leaves half a file. A missing file is an empty store; a damaged one
// is logged as an error with its path and read as empty, never a crash.
// Keys and texts are kept byte for byte (UTF-8; invalid UTF-8 bytes are
// written as U+FFFD). Reading an entry under another type gives the default.
//
// Current() is the store the game uses. The program opens it on the device
// folder (OpenCurrent, through its start-up's Layer) and calls Close() on a
// normal quit, which saves it.
// Until it is opened, Current() is an in-memory store that cannot be saved.
// Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/startup_layer.h"

namespace device {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // In memory only: Save() writes nothing and returns false.
  Preferences() = default;
  // Loads the entries of file, if it exists.
  explicit Preferences(std::filesystem::path file);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void SetInt(const std::string& key, int value);
  int GetInt(const std::string& key, int default_value = 0) const;
  void SetFloat(const std::string& key, float value);
  float GetFloat(const std::string& key, float default_value = 0.0f) const;
  void SetString(const std::string& key, std::string value);
  std::string GetString(const std::string& key, std::string_view default_value = {}) const;

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // True when every entry is on disk. A failure is logged with the path.
  bool Save();

  const std::filesystem::path& file() const { return file_; }

  static Preferences& Current();
  // Makes <device_folder>/preferences.json the current store. A store that
  // was current is saved and closed first.
  static Preferences& OpenCurrent(const std::filesystem::path& device_folder);
  // Saves the current store and closes it; the next Current() is a fresh
  // in-memory store until OpenCurrent is called again.
  static void Close();
  // The current store on the device folder as a start-up layer: opened by
  // OpenCurrent, closed (and saved) by Close.
  static engine::StartupLayer Layer(std::filesystem::path device_folder);

 private:
  using Entry = std::variant<int, float, std::string>;

  void Load();

  std::filesystem::path file_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace device
