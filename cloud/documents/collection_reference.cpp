/*
 * Uses the criteria_.collection text held by Query as the collection's path and derives the
 * parent, the id and child documents from it. The constructor checks the path once and hands the
 * status to Query instead of throwing. AddAsync is the method that starts a write, through
 * DocumentReference::Write.
 */
#include "cloud/documents/collection_reference.h"

#include <sodium.h>

#include <cstdlib>

#include "cloud/documents/document_path.h"
#include "cloud/documents/document_write.h"
#include "cloud/documents/documents_client.h"

namespace cloud {

// path is copied, not moved, because CheckCollection reads it in the same argument list and the
// order of evaluation is unspecified.
CollectionReference::CollectionReference(std::shared_ptr<DocumentsClient> client, bool server,
                                         std::string path)
    : Query(std::move(client), server, path, DocumentPath::CheckCollection(path)) {}

std::string CollectionReference::Id() const {
  return std::string(DocumentPath::Id(criteria_.collection));
}

std::optional<DocumentReference> CollectionReference::Parent() const {
  // users has no parent; directMessages/a_b/messages gives directMessages/a_b.
  auto parent = DocumentPath::Parent(criteria_.collection);
  if (parent.empty()) return std::nullopt;
  return DocumentReference(client_, server_, std::string(parent));
}

DocumentReference CollectionReference::Document(std::string_view id) const {
  return DocumentReference(client_, server_, DocumentPath::Join(criteria_.collection, id));
}

DocumentReference CollectionReference::Document() const {
  return Document(GenerateId());
}

std::string CollectionReference::GenerateId() {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  if (sodium_init() < 0) std::abort();
  std::string id(20, 'A');
  // 62 is the number of characters in kAlphabet without its NUL; the two must change together.
  for (auto& c : id) c = kAlphabet[randombytes_uniform(62)];
  return id;
}

engine::Task<DocumentReference> CollectionReference::AddAsync(Map data) const {
  DocumentReference doc = Document();
  DocumentWrite w;
  w.kind = DocumentWrite::Kind::Set;
  w.data = std::move(data);
  auto written = doc.Write("documents.add", std::move(w), criteria_.collection);
  engine::TaskCompletionSource<DocumentReference> source;
  // Each of the three endings settles source, or the returned task would stay pending; doc is
  // handed out only once the write has succeeded.
  written.OnComplete([written, source, doc] {
    if (written.IsCompletedSuccessfully())
      source.SetResult(doc);
    else if (written.IsFaulted())
      source.SetError(written.Exception());
    else
      source.SetCanceled();
  });
  return source.GetTask();
}

}  // namespace cloud
