/*
 * Turns calls on one document path into requests to the document store. The path is checked once,
 * when the reference is built, and the outcome is kept in valid_; reads, writes and listens pass
 * it to DocumentsClient::Admit, which either refuses or supplies the store, caller and hold to go
 * on with. The four writing methods only fill in a DocumentWrite and leave the rest to Write.
 */
#include "cloud/documents/document_reference.h"

#include "cloud/documents/collection_reference.h"
#include "cloud/documents/document_path.h"
#include "cloud/documents/document_write.h"
#include "cloud/documents/documents_client.h"
#include "engine/core/main_thread.h"

namespace cloud {

// The check reads path_, since path has been moved from by then, and so relies on path_ being
// declared before valid_. A bad path does not fail here but when an operation is started.
DocumentReference::DocumentReference(std::shared_ptr<DocumentsClient> client, bool server,
                                     std::string path)
    : client_(std::move(client)),
      server_(server),
      path_(std::move(path)),
      valid_(DocumentPath::CheckDocument(path_)) {}

std::string DocumentReference::Id() const {
  return std::string(DocumentPath::Id(path_));
}

CollectionReference DocumentReference::Parent() const {
  return CollectionReference(client_, server_, std::string(DocumentPath::Parent(path_)));
}

CollectionReference DocumentReference::Collection(std::string_view name) const {
  return CollectionReference(client_, server_, DocumentPath::Join(path_, name));
}

engine::Task<DocumentSnapshot> DocumentReference::GetSnapshotAsync() const {
  auto a = client_->Admit("documents.get", path_, valid_, server_);
  if (a.Refused()) return DocumentsClient::Refuse<DocumentSnapshot>(a);
  return a.store->Get(a.caller, path_, a.hold);
}

engine::Task<void> DocumentReference::Write(const char* op, DocumentWrite write,
                                            std::string_view fault_path) const {
  write.path = path_;
  // CheckData runs only when the path is valid, so with both a bad path and bad data the caller
  // gets the path's error.
  engine::Status valid = valid_.ok() ? write.CheckData() : valid_;
  auto a = client_->Admit(op, fault_path.empty() ? path_ : fault_path, valid, server_);
  if (a.Refused()) return DocumentsClient::Refuse<void>(a);
  return a.store->Commit(a.caller, std::move(write), a.hold);
}

engine::Task<void> DocumentReference::SetAsync(Map data, SetOptions options) const {
  DocumentWrite w;
  w.data = std::move(data);
  switch (options.mode()) {
    case SetOptions::Mode::Overwrite:
      w.kind = DocumentWrite::Kind::Set;
      break;
    case SetOptions::Mode::MergeAll:
      w.kind = DocumentWrite::Kind::MergeAll;
      break;
    case SetOptions::Mode::MergeFields:
      w.kind = DocumentWrite::Kind::MergeFields;
      w.fields = options.fields();
      break;
  }
  return Write("documents.set", std::move(w));
}

engine::Task<void> DocumentReference::UpdateAsync(Map fields) const {
  DocumentWrite w;
  w.kind = DocumentWrite::Kind::Update;
  w.data = std::move(fields);
  return Write("documents.update", std::move(w));
}

engine::Task<void> DocumentReference::CreateAsync(Map data) const {
  DocumentWrite w;
  w.kind = DocumentWrite::Kind::Create;
  w.data = std::move(data);
  return Write("documents.create", std::move(w));
}

engine::Task<void> DocumentReference::DeleteAsync() const {
  DocumentWrite w;
  w.kind = DocumentWrite::Kind::Delete;
  return Write("documents.delete", std::move(w));
}

ListenerRegistration DocumentReference::Listen(
    std::function<void(const DocumentSnapshot&)> on_snapshot,
    std::function<void(const engine::Error&)> on_error) const {
  auto a = client_->Admit("documents.listen", path_, valid_, server_);
  // The state is filled in before StartListener, because from then on it is shared with other
  // threads. is_query stays false, which makes the store match changes by document_path.
  auto state = std::make_shared<ListenerState>();
  state->on_document = std::move(on_snapshot);
  state->on_error = std::move(on_error);
  state->document_path = path_;
  return DocumentsClient::StartListener(a, std::move(state));
}

}  // namespace cloud
