/*
 * Hooks into document commits and copies a changed points total from a user's progress document
 * into that user's profile.
 */
#include "cloud/functions/functions.h"

#include "cloud/documents/document_path.h"
#include "engine/core/log.h"

namespace cloud {

void Functions::Register(Documents& documents) {
  documents.AddCommitHook("functions.score", &Functions::OnProgressChanged);
}

void Functions::OnProgressChanged(const DocumentChange& change, const Documents& server) {
  auto s = DocumentPath::Segments(change.path);
  // The profile written below has only two segments, so its own commit stops here and does not
  // trigger another write.
  if (s.size() != 4 || s[0] != "users" || s[2] != "userData" || s[3] != "mainData") return;
  const Value* after = change.after ? change.after->Find("totalPoints") : nullptr;
  if (!after) return;
  const Value* before = change.before ? change.before->Find("totalPoints") : nullptr;
  // Equality includes the kind, so going from integer 1 to double 1.0 counts as a change.
  if (before && *before == *after) return;
  std::string profile = "users/" + std::string(s[1]);
  server.Document(profile)
      .SetAsync(Map{{"score", *after}}, SetOptions::MergeAll())
      .ContinueWith([profile](const engine::Task<void>& t) {
        if (t.IsFaulted())
          engine::Debug::LogError("Score update of " + profile +
                                  " failed: " + t.Exception().FullText());
      });
}

}  // namespace cloud
