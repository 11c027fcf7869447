// The hosted document database as the game reaches it: documents and
// collections by path, on one store in the cloud folder. A Documents value
// is a handle; copies share the same store and settings.
//
// DefaultInstance() is the process-wide database the game uses; the
// composition root opens it on the cloud folder. Until then, and after a
// failed open, every request fails ("unavailable", or "data-loss" for a
// damaged file). Requests run as the user the identity source names ("" for
// nobody) under AccessRules; AsServer() gives a handle that bypasses them
// and cloud::Faults, for server-side functions and tools, never for game
// code. Every other request asks cloud::Faults first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cloud/documents/collection_reference.h"
#include "cloud/documents/document_reference.h"
#include "cloud/documents/document_store.h"
#include "cloud/documents/field_value.h"
#include "cloud/documents/query.h"
#include "cloud/documents/set_options.h"
#include "engine/core/error.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace cloud {

class DocumentsClient;

class Documents {
 public:
  Documents();  // a new database handle, closed

  // Registers its reset (closed, settings cleared) with engine::ProcessState.
  static Documents& DefaultInstance();

  // Opens folder/"documents.sqlite" (creating it); closes any store open
  // before. A write waits up to busy_ms for another process holding the
  // file's lock, then fails "unavailable".
  engine::Status Open(const std::string& folder, int busy_ms = 5000);
  // Joins the worker; queued requests complete as cancelled, listeners end.
  void Close();
  bool IsOpen() const;

  // Returns the signed-in user's id, or "" for nobody; asked on the calling
  // thread at each request.
  void SetIdentitySource(std::function<std::string()> source);
  // The store's clock for server timestamps (system clock by default).
  void SetServerClock(std::function<Timestamp()> clock);
  // Server-side triggers: run on the worker after committed changes (see
  // DocumentStore::AddCommitHook), with a server handle of this database to
  // write with. Adding a hook under a name already added replaces it, so a
  // composition root may register its triggers at every open.
  void AddCommitHook(std::string name,
                     std::function<void(const DocumentChange&, const Documents& server)> hook);

  Documents AsServer() const;

  DocumentReference Document(std::string_view path) const;
  CollectionReference Collection(std::string_view path) const;

  // Runs fn on the worker with the open store's table (tests, benchmark).
  engine::Task<std::string> Inspect(std::function<std::string(DocumentTable&)> fn) const;

 private:
  Documents(std::shared_ptr<DocumentsClient> client, bool server)
      : client_(std::move(client)), server_(server) {}

  std::shared_ptr<DocumentsClient> client_;
  bool server_ = false;
};

}  // namespace cloud
