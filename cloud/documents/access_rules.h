// Who may read and write what. A request runs as a signed-in user id, as
// nobody (""), or as the server (functions, tools), which may do anything.
//   - "users/{uid}" and everything below it: its own user, fully.
//   - another user's "users/{id}": readable as its public fields only
//     ("displayName", "score", "profilePicUrl", "userTag"); queries of
//     "users" may filter and order on those fields only.
//   - "directMessages/{a}_{b}" and its "messages": the users a and b; a
//     message written must carry "senderId" = the writer's id.
//   - everything else: nobody.
// A refusal is "permission-denied".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cloud/documents/query_criteria.h"
#include "cloud/documents/value.h"
#include "engine/core/result.h"

namespace cloud {

struct Caller {
  std::string uid;      // "" for nobody
  bool server = false;  // bypasses the rules
};

class AccessRules {
 public:
  enum class Read { Denied, Full, PublicFields };

  static Read ReadAccess(const Caller& caller, std::string_view document_path);
  // For a query: Denied, Full, or PublicFields when the collection is
  // "users" (each document then gets ReadAccess of its own path).
  static engine::Status CheckQuery(const Caller& caller, const QueryCriteria& query);
  // `after` is the document the write leaves (nullopt for a delete),
  // `before` the one it finds.
  static engine::Status CheckWrite(const Caller& caller, std::string_view document_path,
                                   const std::optional<Map>& before,
                                   const std::optional<Map>& after);

  static bool IsPublicProfileField(std::string_view field);
  static Map PublicFields(const Map& fields);
  // Whether uid is one of the two users a conversation id names.
  static bool InConversation(std::string_view uid, std::string_view conversation);

  // The "permission-denied" error of a refused request.
  static engine::Error Denied(std::string_view what, std::string_view path);
};

}  // namespace cloud
