// Field transforms, placed as values in the map of a write: the store applies
// them to the stored value inside the write's transaction, so concurrent
// increments and unions never lose each other.
#pragma once

#include <cstdint>

#include "cloud/documents/value.h"

namespace cloud {

class FieldValue {
 public:
  // Adds each element that is not yet an element; creates the array when
  // the field is missing or not an array.
  static Value ArrayUnion(Array elements);
  // Adds to the stored number; a missing or non-number field starts from 0.
  // An integer increment of an integer stays an integer; a double on either
  // side gives a double.
  static Value Increment(int64_t amount);
  static Value Increment(int32_t amount) { return Increment(static_cast<int64_t>(amount)); }
  static Value Increment(double amount);
  // The store's commit time.
  static Value ServerTimestamp();
  // Removes the field (with a merge or an update).
  static Value Delete();
};

}  // namespace cloud
