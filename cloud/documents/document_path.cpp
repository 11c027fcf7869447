/*
 * Paths are text split at slashes, and the number of segments tells their kind: odd for a
 * collection, even for a document. CheckDocument and CheckCollection share CheckPath, which tests
 * the segments and then the count. Segments, Parent, Id and Join do no checking, and the views
 * that the first three return point into the caller's text, which must outlive them.
 */
#include "cloud/documents/document_path.h"

namespace cloud {
namespace {

engine::Error Invalid(std::string message) {
  return engine::Error(engine::ErrorKind::kInvalidArgument, std::move(message));
}

engine::Status CheckPath(std::string_view path, bool document) {
  const char* what = document ? "document path" : "collection path";
  if (path.empty()) return Invalid(std::string("empty ") + what);
  auto segments = DocumentPath::Segments(path);
  // Empty segments, as in users//u1 or users/, are caught here before the count is looked at.
  for (auto s : segments) {
    engine::Status checked = DocumentPath::CheckSegment(
        s, document ? "document id or collection name" : "collection name or document id");
    if (!checked.ok()) return Invalid(checked.Message() + " in " + std::string(path));
  }
  // users has 1 segment and is a collection; users/u1 has 2 and is a document.
  bool even = segments.size() % 2 == 0;
  if (even != document) return Invalid(std::string(path).append(" is not a ").append(what));
  return engine::Ok();
}

}  // namespace

engine::Status DocumentPath::CheckSegment(std::string_view segment, std::string_view what) {
  if (segment.empty()) return Invalid("empty " + std::string(what));
  if (segment == "." || segment == "..") {
    std::string message(segment);  // built by appending: GCC 12 misreads "x" + string here
    message.append(" is not a valid ").append(what);
    return Invalid(message);
  }
  // Cannot fire for segments cut by CheckPath; it matters when a single id is checked on its own.
  if (segment.find('/') != std::string_view::npos)
    return Invalid(std::string(what).append(" ").append(segment).append(" contains /"));
  return engine::Ok();
}

engine::Status DocumentPath::CheckDocument(std::string_view path) {
  return CheckPath(path, true);
}
engine::Status DocumentPath::CheckCollection(std::string_view path) {
  return CheckPath(path, false);
}

// Yields at least one segment: an empty path gives one empty segment, so the first element exists
// for callers such as AccessRules.
std::vector<std::string_view> DocumentPath::Segments(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      out.push_back(path.substr(start));
      return out;
    }
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

std::string_view DocumentPath::Parent(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view DocumentPath::Id(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An empty parent adds no slash, since a leading one would make an empty first segment.
std::string DocumentPath::Join(std::string_view parent, std::string_view child) {
  std::string out(parent);
  if (!out.empty()) out += '/';
  out += child;
  return out;
}

}  // namespace cloud
