// How a set writes into an existing document: replace it whole (the
// default), merge every given field (nested maps merged, arrays and other
// values replaced), or replace only the named top-level fields.
#pragma once

#include <string>
#include <vector>

namespace cloud {

class SetOptions {
 public:
  enum class Mode { Overwrite, MergeAll, MergeFields };

  static SetOptions Overwrite() { return SetOptions(Mode::Overwrite, {}); }
  static SetOptions MergeAll() { return SetOptions(Mode::MergeAll, {}); }
  static SetOptions MergeFields(std::vector<std::string> fields) {
    return SetOptions(Mode::MergeFields, std::move(fields));
  }

  Mode mode() const { return mode_; }
  const std::vector<std::string>& fields() const { return fields_; }

 private:
  SetOptions(Mode mode, std::vector<std::string> fields)
      : mode_(mode), fields_(std::move(fields)) {}
  Mode mode_;
  std::vector<std::string> fields_;
};

}  // namespace cloud
