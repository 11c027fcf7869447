/*
 * Turns a content folder into definitions in two passes. The first reads the files in path order
 * and builds each entry with the factory registered for its type; the second points the collected
 * references at their targets, once all ids are known. One ContentLoad carries the pending
 * references and the faults through both. Types must be registered before Load, as an entry
 * without a matching factory is left out.
 */
#include "engine/assets/asset_database.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "engine/assets/content_load.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

// Folders of the content folder that hold media, not definitions.
const char* const kMediaFolders[] = {"sprites", "clips", "fonts"};

bool IsMediaFolder(const std::filesystem::path& top) {
  return std::any_of(std::begin(kMediaFolders), std::end(kMediaFolders),
                     [&](const char* name) { return top == name; });
}

}  // namespace

// The reset is registered once, on first use. It assigns a new database to the same object, so
// references to it stay valid, but the factories go too and have to be registered again.
AssetDatabase& AssetDatabase::Main() {
  static AssetDatabase database;
  static bool registered = [] {
    ProcessState::Register("engine::AssetDatabase", [] { database = AssetDatabase(); });
    return true;
  }();
  (void)registered;
  return database;
}

std::shared_ptr<const AssetDefinition> AssetDatabase::Find(const std::string& id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

// Drops the definitions and ids of the earlier load but keeps the factories.
const std::vector<ContentError>& AssetDatabase::Load(const std::filesystem::path& root) {
  definitions_.clear();
  by_id_.clear();
  ContentLoad load;
  load.root = root;

  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    load.errors.push_back({root.generic_string(), {}, {}, "no content folder"});
  } else {
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const auto relative = it->path().lexically_relative(root);
      if (it->is_directory(ec)) {
        // Tested at depth 0 only: "sprites" is skipped, while "trails/sprites" is still walked.
        if (it.depth() == 0 && IsMediaFolder(relative)) it.disable_recursion_pending();
        continue;
      }
      // Depth 0 is the content folder itself, whose files are not read. The extension must match
      // exactly, so "a.JSON" is passed over.
      if (it.depth() > 0 && it->path().extension() == ".json" && it->is_regular_file(ec))
        files.push_back(relative);
    }
    // A listing error ends the walk, yet the files found up to then are still loaded.
    if (ec) load.errors.push_back({root.generic_string(), {}, {}, "cannot list: " + ec.message()});
  }
  // Directory order is unspecified; sorting fixes the load order, and with it which of two entries
  // with the same id is kept.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) LoadFile(load, file);
  Resolve(load);

  errors_ = std::move(load.errors);
  for (const auto& error : errors_) Debug::LogError("Content error: " + error.Text());
  loaded_ = true;
  return errors_;
}

void AssetDatabase::LoadFile(ContentLoad& load, const std::filesystem::path& relative) {
  const std::string file = relative.generic_string();
  std::ifstream in(load.root / relative, std::ios::binary);
  if (!in) {
    load.errors.push_back({file, {}, {}, "cannot open the file"});
    return;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    load.errors.push_back({file, {}, {}, std::string("not valid JSON: ") + e.what()});
    return;
  }
  const auto entries = json.is_object() ? json.find("entries") : json.end();
  if (!json.is_object() || entries == json.end() || !entries->is_array()) {
    load.errors.push_back({file, {}, {}, "expected an object with an \"entries\" list"});
    return;
  }
  // Stays null when the file's type is absent or not text; then each entry without its own type
  // reports a missing field.
  nlohmann::json file_type;
  if (auto type = json.find("type"); type != json.end()) {
    if (type->is_string())
      file_type = *type;
    else
      load.errors.push_back({file, {}, "type", "expected text"});
  }
  // An unknown field is only reported; the entries are read all the same.
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "type" && it.key() != "entries")
      load.errors.push_back({file, {}, it.key(), "unknown field"});
  for (size_t i = 0; i < entries->size(); ++i) LoadEntry(load, file, (*entries)[i], i, file_type);
}

void AssetDatabase::LoadEntry(ContentLoad& load, const std::string& file,
                              const nlohmann::json& entry, size_t index,
                              const nlohmann::json& file_type) {
  // The lambda below holds the label by reference, so faults read "entries[2]" for the third entry
  // until its id is known, and the id from then on.
  std::string label = "entries[" + std::to_string(index) + "]";
  auto fail = [&](const std::string& field, const std::string& message) {
    load.errors.push_back({file, label, field, message});
  };
  if (!entry.is_object()) {
    fail({}, "expected an object");
    return;
  }
  const auto id = entry.find("id");
  if (id == entry.end() || id->is_null()) {
    fail("id", "missing field");
    return;
  }
  if (!id->is_string() || id->get<std::string>().empty()) {
    fail("id", id->is_string() ? "empty id" : "expected text");
    return;
  }
  label = id->get<std::string>();

  nlohmann::json type = file_type;
  // An explicit null counts as no type of its own and falls back to the file's.
  if (auto own = entry.find("type"); own != entry.end() && !own->is_null()) type = *own;
  if (type.is_null()) {
    fail("type", "missing field");
    return;
  }
  if (!type.is_string()) {
    fail("type", "expected text");
    return;
  }
  const auto factory = factories_.find(type.get<std::string>());
  if (factory == factories_.end()) {
    fail("type", "unknown type \"" + type.get<std::string>() + "\"");
    return;
  }
  // Checked before the factory runs, so a duplicate adds no references and the first entry keeps
  // the id.
  if (auto existing = by_id_.find(label); existing != by_id_.end()) {
    fail("id", "id already used in " + existing->second->file);
    return;
  }
  std::string name = label;
  if (auto n = entry.find("name"); n != entry.end() && !n->is_null()) {
    if (n->is_string())
      name = n->get<std::string>();
    else
      fail("name", "expected text");
  }

  ContentReader reader(load, file, label, entry, {});
  // References of an entry left out are not resolved (nor reported twice).
  const size_t refs_before = load.refs.size();
  std::shared_ptr<AssetDefinition> definition;
  try {
    definition = factory->second(reader);
  } catch (const std::exception& e) {
    fail({}, std::string("could not be read: ") + e.what());
  }
  // Reached by a null result and by an exception alike. With 3 references pending before and 2
  // added by the factory, the list shrinks back to 3.
  if (!definition) {
    load.refs.resize(refs_before);
    return;
  }
  // These three are read straight from the entry above, not through the reader, so they are named
  // here.
  reader.ReportUnread({"id", "name", "type"});
  definition->id = label;
  definition->name = std::move(name);
  definition->type = type.get<std::string>();
  definition->file = file;
  // Both containers share one object: the list keeps load order for All(), the map serves lookups
  // by id.
  definitions_.push_back(definition);
  by_id_[label] = definition;
}

// Writes each target into the slot that copies of a reference share, so definitions already stored
// see it. On a fault the slot keeps its id and its target stays empty, which reads as absent.
void AssetDatabase::Resolve(ContentLoad& load) {
  for (auto& pending : load.refs) {
    auto target = Find(pending.slot->id);
    ContentError error = pending.where;
    if (!target) {
      error.message = "no entry has the id \"" + pending.slot->id + "\"";
      load.errors.push_back(std::move(error));
    } else if (!pending.check(*target)) {
      error.message = "\"" + pending.slot->id + "\" is a " + target->type +
                      ", which this field cannot refer to";
      load.errors.push_back(std::move(error));
    } else {
      pending.slot->target = target;
    }
  }
}

}  // namespace engine
