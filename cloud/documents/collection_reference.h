// A collection by path ("users", "directMessages/a_b/messages"). As a query
// it sees only its own documents, never those of sub-collections.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cloud/documents/document_reference.h"
#include "cloud/documents/query.h"

namespace cloud {

class CollectionReference : public Query {
 public:
  CollectionReference(std::shared_ptr<DocumentsClient> client, bool server, std::string path);

  const std::string& Path() const { return criteria_.collection; }
  std::string Id() const;
  // The document that holds this collection; none for a top-level one.
  std::optional<DocumentReference> Parent() const;

  DocumentReference Document(std::string_view id) const;
  // A new document with a generated 20-character id.
  DocumentReference Document() const;
  // Writes a new document with a generated id; the task gives its reference.
  engine::Task<DocumentReference> AddAsync(Map data) const;

  static std::string GenerateId();
};

}  // namespace cloud
