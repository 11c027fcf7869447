/*
 * Decides access from the path's segments, the caller's uid and, for message writes, the
 * document's contents. Classify reduces a path to an Owner, and ReadAccess, CheckQuery and
 * CheckWrite each turn that into their own answer; server callers skip this. A path that Classify
 * does not recognise is Owner::None, which all three refuse, so a new kind of path stays closed
 * until it is added there.
 */
#include "cloud/documents/access_rules.h"

#include "cloud/documents/document_path.h"

namespace cloud {

// This one list decides both what PublicFields copies and which fields CheckQuery lets a query of
// users name, so adding a field opens it to both.
bool AccessRules::IsPublicProfileField(std::string_view field) {
  return field == "displayName" || field == "score" || field == "profilePicUrl" ||
         field == "userTag";
}

Map AccessRules::PublicFields(const Map& fields) {
  Map out;
  for (const auto& [k, v] : fields)
    if (IsPublicProfileField(k)) out.Set(k, v);
  return out;
}

bool AccessRules::InConversation(std::string_view uid, std::string_view conversation) {
  // User ids carry no '_', so a conversation names exactly two: one '_'
  // with an id on each side. Anything else would let a third id in.
  size_t bar = conversation.find('_');
  // For uid a, a_b passes; _b, a_ and a_b_c are refused whatever the uid.
  if (uid.empty() || bar == 0 || bar == std::string_view::npos || bar + 1 == conversation.size() ||
      conversation.find('_', bar + 1) != std::string_view::npos)
    return false;
  return conversation.substr(0, bar) == uid || conversation.substr(bar + 1) == uid;
}

engine::Error AccessRules::Denied(std::string_view what, std::string_view path) {
  return engine::Error(
      engine::ErrorKind::kPermissionDenied,
      "missing or insufficient permissions to " + std::string(what) + " " + std::string(path));
}

namespace {

enum class Owner { None, Self, OtherProfile, Conversation };

// Who the path belongs to, as seen by uid. A path of n segments.
Owner Classify(std::string_view uid, const std::vector<std::string_view>& s) {
  if (uid.empty() || s.size() < 2) return Owner::None;
  if (s[0] == "users") {
    if (s[1] == uid) return Owner::Self;
    // Of another user only the profile document is visible: users/u2 is OtherProfile,
    // users/u2/items/i1 is None.
    return s.size() == 2 ? Owner::OtherProfile : Owner::None;
  }
  if (s[0] == "directMessages" && AccessRules::InConversation(uid, s[1])) {
    if (s.size() == 2) return Owner::Conversation;
    // Allows three segments (the messages collection) or four (one message); anything deeper falls
    // through to None.
    if (s[2] == "messages" && s.size() <= 4) return Owner::Conversation;
  }
  return Owner::None;
}

bool IsMessage(const std::vector<std::string_view>& s) {
  return s.size() == 4 && s[0] == "directMessages" && s[2] == "messages";
}

}  // namespace

AccessRules::Read AccessRules::ReadAccess(const Caller& caller, std::string_view path) {
  if (caller.server) return Read::Full;
  switch (Classify(caller.uid, DocumentPath::Segments(path))) {
    case Owner::Self:
    case Owner::Conversation:
      return Read::Full;
    case Owner::OtherProfile:
      return Read::PublicFields;
    case Owner::None:
      return Read::Denied;
  }
  return Read::Denied;
}

engine::Status AccessRules::CheckQuery(const Caller& caller, const QueryCriteria& query) {
  if (caller.server) return engine::Ok();
  auto s = DocumentPath::Segments(query.collection);
  if (s.size() == 1 && s[0] == "users" && !caller.uid.empty()) {
    // A filter on a private field would reveal its value by which documents match, even with the
    // field stripped from the result.
    for (const auto& [field, value] : query.equal_filters)
      if (!IsPublicProfileField(field)) return Denied("filter other players' profiles on", field);
    if (query.order_field && !IsPublicProfileField(*query.order_field))
      return Denied("order other players' profiles by", *query.order_field);
    return engine::Ok();
  }
  // Any other collection: the caller must own every document it could hold.
  s.push_back("x");
  // The added segment stands in for a document id. For u1, users/u1/items becomes users/u1/items/x
  // and is Self; directMessages becomes directMessages/x, which names no pair, and is refused.
  auto owner = Classify(caller.uid, s);
  if (owner == Owner::Self || owner == Owner::Conversation) return engine::Ok();
  return Denied("query", query.collection);
}

engine::Status AccessRules::CheckWrite(const Caller& caller, std::string_view path,
                                       const std::optional<Map>& before,
                                       const std::optional<Map>& after) {
  if (caller.server) return engine::Ok();
  auto s = DocumentPath::Segments(path);
  auto owner = Classify(caller.uid, s);
  if (owner == Owner::Self) return engine::Ok();
  if (owner != Owner::Conversation) return Denied("write", path);
  // The conversation document itself may be written by either of its users, with no sender test.
  if (!IsMessage(s)) return engine::Ok();
  // A message is its sender's: only they write it, and only as themselves.
  auto sender_is_caller = [&](const std::optional<Map>& doc) {
    const Value* sender = doc ? doc->Find("senderId") : nullptr;
    return sender && sender->IsText() && sender->AsText() == caller.uid;
  };
  // A create has only after, a delete only before and a change has both, so a sender cannot pass a
  // message off as someone else's by changing senderId.
  if (before && !sender_is_caller(before)) return Denied("change another player's message", path);
  if (after && !sender_is_caller(after))
    return Denied("write a message whose senderId is not the signed-in user", path);
  return engine::Ok();
}

}  // namespace cloud
