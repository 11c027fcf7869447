/*
 * Builds short quotations by walking a JSON value and appending to one string, looking at the room
 * left as it goes. Strings are cut before they are escaped, and a mark shows where something was
 * left out. Plain text takes a shorter way, with the same cut but no escaping.
 */
#include "app/excerpt.h"

namespace app {
namespace {

constexpr int kMaxLevels = 4;
constexpr const char* kCut = "…";

// The bytes of text up to about `room`, not ending inside a UTF-8 sequence.
std::string_view Head(std::string_view text, size_t room) {
  // Room is counted in bytes. If the cut falls on a continuation byte (10xxxxxx), it moves back to
  // the start of that character: a two-byte "é" with room 1 gives an empty text, not half a
  // letter.
  if (text.size() <= room) return text;
  size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string QuoteJson(std::string_view text, size_t room) {
  std::string_view head = Head(text, room);
  std::string out = nlohmann::json(std::string(head))
                        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The last character of out is the closing quote, so the mark goes inside the quotes.
  if (head.size() < text.size()) out.insert(out.size() - 1, kCut);
  return out;
}

// Appends the value to out while out has room; deeper levels become "…".
void Put(const nlohmann::json& v, std::string& out, int level) {
  if (out.size() >= Excerpt::kMaxChars) return;
  size_t room = Excerpt::kMaxChars - out.size();
  if (v.is_string()) {
    out += QuoteJson(v.get_ref<const std::string&>(), room);
    return;
  }
  if (!v.is_structured()) {
    out += v.dump();
    return;
  }
  const bool object = v.is_object();
  out += object ? '{' : '[';
  // The outermost value is level 0, so levels 0 to 3 show their elements and a filled array at
  // level 4 prints as "[…]". An empty one prints as "[]", since nothing is left out.
  if (level >= kMaxLevels && !v.empty()) {
    out += kCut;
  } else {
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (out.size() >= Excerpt::kMaxChars) {
        out += kCut;
        break;
      }
      if (!first) out += ", ";
      first = false;
      if (object) {
        out += QuoteJson(it.key(), Excerpt::kMaxChars - out.size());
        out += ": ";
      }
      Put(*it, out, level + 1);
    }
  }
  out += object ? '}' : ']';
}

}  // namespace

std::string Excerpt::Of(const nlohmann::json& value) {
  std::string out;
  Put(value, out, 0);
  return out;
}

std::string Excerpt::Quoted(std::string_view text) {
  std::string_view head = Head(text, kMaxChars);
  return "\"" + std::string(head) + (head.size() < text.size() ? kCut : "") + "\"";
}

}  // namespace app
