// Server-side triggers of the hosted services, run after a commit as the
// hosted service would run them, with server rights:
//   - a progress document "users/{id}/userData/mainData" whose
//     "totalPoints" changed gives the profile "users/{id}" the field
//     "score" = that value (merged; the profile is created if missing).
//     This is what fills the leaderboard.
#pragma once

#include "cloud/documents/documents.h"

namespace cloud {

class Functions {
 public:
  // Installs every trigger on the database; registering again (at each
  // open) replaces them rather than adding copies.
  static void Register(Documents& documents);

  // The trigger itself, for tests.
  static void OnProgressChanged(const DocumentChange& change, const Documents& server);
};

}  // namespace cloud
