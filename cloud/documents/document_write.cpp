/*
 * Checks the data of a write and computes the document that results from it, touching neither
 * storage nor clock. CheckData looks at the shape of the data without the stored document; Apply
 * then combines data and stored fields by the kind of write. Apply relies on CheckData having
 * passed, since it does not look for transforms inside arrays itself. Transforms are turned into
 * plain values by Resolve and ApplyTransform, where nullopt means that the field is to be absent.
 */
#include "cloud/documents/document_write.h"

#include <algorithm>
#include <limits>

namespace cloud {
namespace {

engine::Error Invalid(std::string message) {
  return engine::Error(engine::ErrorKind::kInvalidArgument, std::move(message));
}

// Each element is compared with the growing result, so repeats within `add` are dropped too, while
// repeats already in `base` stay: [1, 1] with [2, 2] gives [1, 1, 2].
Array Union(Array base, const Array& add) {
  for (const auto& e : add) {
    bool present = std::any_of(base.begin(), base.end(),
                               [&](const Value& x) { return Value::Compare(x, e) == 0; });
    if (!present) base.push_back(e);
  }
  return base;
}

// A sum overflows just when both numbers have the same sign, so the sign of b tells which end was
// passed: the maximum plus 1 stays the maximum, the minimum plus -1 the minimum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}

// The new value of a field that holds `current` (null when missing) after
// the transform; nullopt for Delete.
std::optional<Value> ApplyTransform(const Transform& t, const Value* current, Timestamp now) {
  switch (t.kind) {
    case Transform::Kind::Delete:
      return std::nullopt;
    case Transform::Kind::ServerTimestamp:
      // `now` is handed down unchanged, so all server timestamps of one write are equal.
      return Value(now);
    case Transform::Kind::ArrayUnion:
      // A missing field or one that is not an array counts as empty, so a union of [1] onto a text
      // leaves [1].
      return Value(Union(current && current->IsArray() ? current->AsArray() : Array{}, t.elements));
    case Transform::Kind::Increment: {
      bool int_amount = std::holds_alternative<int64_t>(t.amount);
      // Without a number to add to, the amount itself becomes the value and keeps its type,
      // replacing whatever was there.
      if (!current || !current->IsNumber()) {
        if (int_amount) return Value(std::get<int64_t>(t.amount));
        return Value(std::get<double>(t.amount));
      }
      if (current->IsInteger() && int_amount)
        return Value(SaturatingAdd(current->AsInteger(), std::get<int64_t>(t.amount)));
      // As soon as either side is a double the sum is a double: 5 plus 0.5 gives 5.5. Clamping
      // applies to the all-integer case above.
      double amount = int_amount ? static_cast<double>(std::get<int64_t>(t.amount))
                                 : std::get<double>(t.amount);
      return Value(current->AsDouble() + amount);
    }
  }
  return std::nullopt;
}

// A value written where nothing was merged into: transforms apply to a
// missing field, nested maps are resolved the same way.
std::optional<Value> Resolve(const Value& v, const Value* current, Timestamp now) {
  // `current` serves a transform at this level alone; those inside a map get null below, so an
  // increment of 2 nested in a replaced map gives 2.
  if (v.IsTransform()) return ApplyTransform(v.AsTransform(), current, now);
  if (v.IsMap()) {
    Map out;
    for (const auto& [k, e] : v.AsMap())
      if (auto r = Resolve(e, nullptr, now)) out.Set(k, std::move(*r));
    return Value(std::move(out));
  }
  // Arrays are returned as they are, without a search for transforms, because CheckValue refuses
  // those.
  return v;
}

// Maps merge key by key at any depth: {a: {x: 1, y: 2}} with {a: {y: 3}} gives {a: {x: 1, y: 3}},
// and an empty map merged into a map changes nothing. When either side is not a map, the new value
// replaces the old one.
void MergeInto(Map& target, const Map& data, Timestamp now) {
  for (const auto& [k, v] : data) {
    Value* current = target.Find(k);
    if (v.IsMap() && current && current->IsMap()) {
      Map nested = current->AsMap();
      MergeInto(nested, v.AsMap(), now);
      *current = Value(std::move(nested));
      continue;
    }
    auto r = Resolve(v, current, now);
    if (r)
      target.Set(k, std::move(*r));
    else
      target.Erase(k);
  }
}

// Arrays are not searched; CheckData calls CheckValue first, which has already refused a transform
// inside one.
bool HasDelete(const Value& v) {
  if (v.IsTransform()) return v.AsTransform().kind == Transform::Kind::Delete;
  if (v.IsMap())
    for (const auto& [k, e] : v.AsMap())
      if (HasDelete(e)) return true;
  return false;
}

// `in_array` stays true through maps nested in an array, so a transform is refused at any depth
// below one. The elements of a transform count as array contents for the same reason.
engine::Status CheckValue(const Value& v, bool in_array) {
  if (v.IsTransform()) {
    if (in_array) return Invalid("a field transform cannot sit inside an array");
    for (const auto& e : v.AsTransform().elements)
      if (engine::Status checked = CheckValue(e, true); !checked.ok()) return checked;
    return engine::Ok();
  }
  if (v.IsArray())
    for (const auto& e : v.AsArray())
      if (engine::Status checked = CheckValue(e, true); !checked.ok()) return checked;
  if (v.IsMap())
    for (const auto& [k, e] : v.AsMap()) {
      if (k.empty()) return Invalid("empty field name");
      if (engine::Status checked = CheckValue(e, in_array); !checked.ok()) return checked;
    }
  return engine::Ok();
}

}  // namespace

// The three kinds of set share one name, so callers cannot tell a merge from a plain set by it.
const char* DocumentWrite::OperationName(Kind kind) {
  switch (kind) {
    case Kind::Set:
    case Kind::MergeAll:
    case Kind::MergeFields:
      return "documents.set";
    case Kind::Update:
      return "documents.update";
    case Kind::Create:
      return "documents.create";
    case Kind::Delete:
      return "documents.delete";
  }
  return "documents.set";
}

engine::Status DocumentWrite::CheckData() const {
  for (const auto& [k, v] : data) {
    if (k.empty()) return Invalid("empty field name");
    if (engine::Status checked = CheckValue(v, false); !checked.ok()) return checked;
    // Set and Create build the document from nothing, so there is no stored field that a delete
    // could remove.
    if ((kind == Kind::Set || kind == Kind::Create) && HasDelete(v))
      return Invalid("a field delete needs a merge or an update: \"" + k + "\"");
  }
  for (const auto& f : fields)
    if (f.empty()) return Invalid("empty field name");
  return engine::Ok();
}

// Preconditions on the stored document are tested here, so `before` should come from the
// transaction that stores the result. Create shares the code of Set once it has found no document.
engine::Result<std::optional<Map>> DocumentWrite::Apply(const std::optional<Map>& before,
                                                        Timestamp now) const {
  switch (kind) {
    case Kind::Delete:
      return std::optional<Map>();
    case Kind::Create:
      if (before)
        return engine::Error(engine::ErrorKind::kAlreadyExists,
                             "document " + path + " already exists");
      [[fallthrough]];
    // The stored fields are ignored, even by transforms: setting an increment of 5 over a stored
    // 10 gives 5.
    case Kind::Set: {
      Map m;
      for (const auto& [k, v] : data)
        if (auto r = Resolve(v, nullptr, now)) m.Set(k, std::move(*r));
      return std::optional<Map>(std::move(m));
    }
    // A missing document is merged into as an empty one, so a merge can create it.
    case Kind::MergeAll: {
      Map m = before.value_or(Map{});
      MergeInto(m, data, now);
      return std::optional<Map>(std::move(m));
    }
    // The listed names decide: a listed field absent from the data is erased, and data that is not
    // listed is ignored. A listed map replaces the stored one whole, unlike in MergeAll.
    case Kind::MergeFields: {
      Map m = before.value_or(Map{});
      for (const auto& f : fields) {
        const Value* v = data.Find(f);
        std::optional<Value> r = v ? Resolve(*v, m.Find(f), now) : std::nullopt;
        if (r)
          m.Set(f, std::move(*r));
        else
          m.Erase(f);
      }
      return std::optional<Map>(std::move(m));
    }
    // Fields not named in the data are kept, but a named map is replaced, not merged: {a: {x: 1,
    // y: 2}} updated with {a: {y: 3}} gives {a: {y: 3}}.
    case Kind::Update: {
      if (!before)
        return engine::Error(engine::ErrorKind::kNotFound, "no document to update: " + path);
      Map m = *before;
      for (const auto& [k, v] : data) {
        auto r = Resolve(v, m.Find(k), now);
        if (r)
          m.Set(k, std::move(*r));
        else
          m.Erase(k);
      }
      return std::optional<Map>(std::move(m));
    }
  }
  return std::optional<Map>();
}

}  // namespace cloud
