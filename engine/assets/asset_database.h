// The content of the game: every definition read from the content folder,
// read-only and shared by reference for the run.
//
// Content format. Definitions live in .json files anywhere in the content
// folder's subfolders (trails/, collectibles/, ...), read in path order;
// sprites/, clips/ and fonts/ hold media and are not read, nor are the
// files directly in the content folder (the gazetteer, the readme). A file
// is one object:
//   {"type": "Cassette",
//    "entries": [{"id": "cassette-koutoubia", "name": "Koutoubia", ...fields}]}
// "type" names the registered definition type of its entries; an entry may
// carry its own "type" instead. "id" is required and unique across the
// folder; "name" (the asset name) defaults to the id. Fields are the type's
// own: sprites and clips are paths relative to the content folder
// ("sprites/cassettes/koutoubia.png", "clips/intro.wav"), references to
// other definitions are their ids, template and asset-reference fields are
// keys.
//
// Faults. Loading never stops at the first fault: each is reported with its
// file, entry and field, logged as one error line ("Content error: " and
// the fault), and kept in errors(). An entry of an unknown type, without an
// id, with an id already used, or that is not an object is left out; an
// entry with a bad field is kept, the field at its default (empty, zero,
// absent), as an unfilled field would read. A reference to an id that does
// not exist, or to an entry of the wrong type, reads as absent.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_definition.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_folder.h"
#include "engine/assets/content_reader.h"

namespace engine {

class AssetDatabase {
 public:
  // Reads the fields of one entry into a new definition. Returning nullptr
  // leaves the entry out (say why with reader.Fail). id, name, type and file
  // are filled in by the database afterwards.
  template <class T>
  using Factory = std::function<std::shared_ptr<T>(ContentReader&)>;

  // The game's database, process-wide; reset between tests.
  static AssetDatabase& Main();

  // Registering a type name again replaces its factory.
  template <class T>
  requires std::is_base_of_v<AssetDefinition, T>
  void RegisterType(const std::string& type, Factory<T> factory);

  // Reads the folder, replacing whatever an earlier load held; returns the
  // faults found (also in errors()).
  const std::vector<ContentError>& Load(const std::filesystem::path& root = ContentFolder::Root());
  bool loaded() const { return loaded_; }
  const std::vector<ContentError>& errors() const { return errors_; }

  // nullptr when no definition has the id or it is not a T.
  std::shared_ptr<const AssetDefinition> Find(const std::string& id) const;
  template <class T>
  std::shared_ptr<const T> Get(const std::string& id) const {
    return std::dynamic_pointer_cast<const T>(Find(id));
  }
  // Every definition that is a T, in load order (files by path, entries in order).
  template <class T>
  std::vector<std::shared_ptr<const T>> All() const;

 private:
  using AnyFactory = std::function<std::shared_ptr<AssetDefinition>(ContentReader&)>;

  void LoadFile(struct ContentLoad& load, const std::filesystem::path& path);
  void LoadEntry(struct ContentLoad& load, const std::string& file, const nlohmann::json& entry,
                 size_t index, const nlohmann::json& file_type);
  void Resolve(struct ContentLoad& load);

  std::map<std::string, AnyFactory> factories_;
  std::vector<std::shared_ptr<const AssetDefinition>> definitions_;
  std::map<std::string, std::shared_ptr<const AssetDefinition>> by_id_;
  std::vector<ContentError> errors_;
  bool loaded_ = false;
};

template <class T>
requires std::is_base_of_v<AssetDefinition, T>
void AssetDatabase::RegisterType(const std::string& type, Factory<T> factory) {
  factories_[type] = [factory = std::move(factory)](ContentReader& reader) {
    return std::shared_ptr<AssetDefinition>(factory(reader));
  };
}

template <class T>
std::vector<std::shared_ptr<const T>> AssetDatabase::All() const {
  std::vector<std::shared_ptr<const T>> out;
  for (const auto& definition : definitions_)
    if (auto typed = std::dynamic_pointer_cast<const T>(definition)) out.push_back(typed);
  return out;
}

}  // namespace engine
