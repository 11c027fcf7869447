/*
 * Builds an error's printable text, omitting an empty kind or trace.
 */
#include "engine/core/error.h"

namespace engine {

std::string Error::FullText() const {
  std::string text = kind_.empty() ? message_ : kind_ + ": " + message_;
  if (!trace_.empty()) text += "\n" + trace_;
  return text;
}

}  // namespace engine
