// UserData: the in-memory copy of a player's progress document
// ("users/{uid}/userData/mainData"). Its field names are the document's keys,
// in the document's order, so a field written by name can be mirrored here.
// A new record holds zeros and empty lists; only a load fills it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/documents/document_snapshot.h"
#include "cloud/documents/value.h"
#include "engine/core/result.h"

namespace game {

struct UserData {
  int32_t level = 0;
  int32_t currentXP = 0;
  int32_t totalPoints = 0;
  std::vector<std::string> trajetCompleted;
  std::vector<int32_t> Devuvuvs;
  std::vector<int32_t> Letters;
  std::vector<int32_t> Fragments;
  float distanceTraveled = 0;
  std::map<std::string, bool> achievements;
  std::map<std::string, bool> WardrobeItems;

  // The record a progress document holds, with the defaults for absent
  // fields (level 1, zeros, empty lists and maps). A map entry that is not a
  // boolean reads as false. Fails ("invalid-argument", naming the field and
  // the document) when a present field cannot be read as its type, an
  // integer outside 32 bits included.
  static engine::Result<UserData> FromDocument(const cloud::DocumentSnapshot& snapshot);

  // Sets the field named exactly `name` to `value`: true when set, false
  // when the record has no such field. Fails ("invalid-argument"), leaving
  // the field as it was, when the value is not of the field's type (an
  // integer must fit 32 bits; lists and maps must hold elements of their
  // type).
  engine::Result<bool> SetField(std::string_view name, const cloud::Value& value);

  bool operator==(const UserData&) const = default;
};

}  // namespace game
