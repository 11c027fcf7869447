/*
 * Gives a random uniqueID to wardrobe items that lack one and writes it back into their JSON
 * files. Run walks the files found by ContentFiles, edits each parsed document in memory, and
 * saves it through WriteAtomically only if something changed. Failures are gathered per file, so
 * one bad file does not stop the rest. The ordered JSON type keeps the fields in their written
 * order.
 */
#include "game/data/content/wardrobe_id_assigner.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kType = "WardrobeItemSO";

// As the content loader: .json files in subfolders, media folders left out.
std::vector<fs::path> ContentFiles(const fs::path& root, std::vector<std::string>& errors) {
  // Compared with the path relative to the root, and only at the top level, so a deeper folder
  // called "clips" is still searched.
  static const std::set<std::string> media = {"sprites", "clips", "fonts"};
  std::vector<fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, ec), end;
  if (ec) {
    errors.push_back(root.string() + ": " + ec.message());
    return files;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path relative = it->path().lexically_relative(root);
    if (it.depth() == 0 && it->is_directory() && media.count(relative.string())) {
      it.disable_recursion_pending();
      continue;
    }
    // Depth 0 means the file lies directly in the root; such files are skipped, as are symbolic
    // links.
    if (it.depth() == 0 || it->is_symlink() || !it->is_regular_file() ||
        it->path().extension() != ".json")
      continue;
    files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes the files take their numbers from the random
  // source in a repeatable order.
  std::sort(files.begin(), files.end());
  return files;
}

// Writes a neighbour file first and renames it over the target, so a failed write leaves the old
// content in place. The ".tmp" file sits in the same folder because a rename cannot cross file
// systems.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string& error) {
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Tested after the flush, so that bytes still held in the buffer count as a failure too, for
    // example on a full disk.
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = "cannot replace " + path.string();
    return false;
  }
  return true;
}

}  // namespace

WardrobeIdAssignment WardrobeIdAssigner::Run(const fs::path& content_dir, engine::Random& random) {
  WardrobeIdAssignment result;
  for (const auto& path : ContentFiles(content_dir, result.errors)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns exceptions off; broken JSON comes back as a discarded value and the
    // file is skipped.
    Json doc = Json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") ||
        !doc["entries"].is_array())
      continue;
    const bool file_type = doc.value("type", Json()).is_string() && doc["type"] == kType;

    std::vector<std::string> lines;
    for (auto& entry : doc["entries"]) {
      if (!entry.is_object()) continue;
      // An entry's own type wins over the type given once for the whole file, which applies just
      // to entries without one.
      const bool is_item = entry.contains("type") ? entry["type"] == kType : file_type;
      if (!is_item) continue;
      const auto id = entry.find("uniqueID");
      // Missing, null and "" all count as unset. Any other value is kept, even one that is not
      // text.
      if (id != entry.end() && !(id->is_string() && id->get<std::string>().empty()) &&
          !id->is_null())
        continue;
      const std::string unique_id = std::to_string(random.Range(100000, 999999));
      entry["uniqueID"] = unique_id;
      std::string name;
      if (entry.contains("name") && entry["name"].is_string())
        name = entry["name"].get<std::string>();
      else if (entry.contains("id") && entry["id"].is_string())
        name = entry["id"].get<std::string>();
      lines.push_back("Assigned new UniqueID " + unique_id + " to WardrobeItemSO: " + name);
    }
    // Without a new id the file is not rewritten, so its formatting stays untouched.
    if (lines.empty()) continue;

    std::string error;
    if (!WriteAtomically(path, doc.dump(2) + "\n", error)) {
      result.errors.push_back(error);
      engine::Debug::LogError("Could not assign wardrobe ids: " + error);
      continue;
    }
    // Logged and counted only after the file was replaced, so the numbers match what is on disk.
    for (const auto& line : lines) engine::Debug::Log(line);
    result.assigned += static_cast<int>(lines.size());
  }
  return result;
}

}  // namespace game
