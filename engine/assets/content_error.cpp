/*
 * Joins the parts of a fault into one line: items.json, entry "e1": missing field.
 */
#include "engine/assets/content_error.h"

namespace engine {

std::string ContentError::Text() const {
  std::string text = file;
  if (!entry.empty()) text += ", entry \"" + entry + "\"";
  if (!field.empty()) text += ", field \"" + field + "\"";
  return text + ": " + message;
}

}  // namespace engine
