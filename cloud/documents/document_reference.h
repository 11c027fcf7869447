// A document by path ("users/uid/userData/mainData"). The document need not
// exist; sub-collections may sit under a missing document. Every operation
// is atomic, runs on the store's worker and completes a task; a bad path
// fails with "invalid-argument".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/documents/document_snapshot.h"
#include "cloud/documents/listener_registration.h"
#include "cloud/documents/set_options.h"
#include "cloud/documents/value.h"
#include "engine/core/error.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace cloud {

class CollectionReference;
class DocumentsClient;
struct DocumentWrite;

class DocumentReference {
 public:
  DocumentReference(std::shared_ptr<DocumentsClient> client, bool server, std::string path);

  const std::string& Path() const { return path_; }
  std::string Id() const;
  CollectionReference Parent() const;
  CollectionReference Collection(std::string_view name) const;

  engine::Task<DocumentSnapshot> GetSnapshotAsync() const;
  // Whole document by default; see SetOptions for merges. A missing document
  // is created.
  engine::Task<void> SetAsync(Map data, SetOptions options = SetOptions::Overwrite()) const;
  // Replaces the named top-level fields (transforms apply); fails with
  // "not-found" when the document is missing.
  engine::Task<void> UpdateAsync(Map fields) const;
  // Fails with "already-exists" when the document exists, changing nothing.
  engine::Task<void> CreateAsync(Map data) const;
  // Deleting a missing document succeeds.
  engine::Task<void> DeleteAsync() const;

  ListenerRegistration Listen(std::function<void(const DocumentSnapshot&)> on_snapshot,
                              std::function<void(const engine::Error&)> on_error = {}) const;

 private:
  friend class CollectionReference;
  // Faults are matched against fault_path, the document path by default.
  engine::Task<void> Write(const char* op, DocumentWrite write,
                           std::string_view fault_path = {}) const;

  std::shared_ptr<DocumentsClient> client_;
  bool server_ = false;
  std::string path_;
  engine::Status valid_;  // whether the path names a document
};

}  // namespace cloud
