/*
 * Each factory packs a kind, plus an operand where the kind takes one, into a Transform and wraps
 * it in a Value, so a transform can sit in a map beside plain data.
 */
#include "cloud/documents/field_value.h"

namespace cloud {

Value FieldValue::ArrayUnion(Array elements) {
  Transform t;
  t.kind = Transform::Kind::ArrayUnion;
  t.elements = std::move(elements);
  return Value(std::move(t));
}

Value FieldValue::Increment(int64_t amount) {
  Transform t;
  t.kind = Transform::Kind::Increment;
  t.amount = amount;
  return Value(std::move(t));
}

Value FieldValue::Increment(double amount) {
  Transform t;
  t.kind = Transform::Kind::Increment;
  t.amount = amount;
  return Value(std::move(t));
}

Value FieldValue::ServerTimestamp() {
  Transform t;
  // No clock is read here; the value carries only the request.
  t.kind = Transform::Kind::ServerTimestamp;
  return Value(std::move(t));
}

Value FieldValue::Delete() {
  Transform t;
  t.kind = Transform::Kind::Delete;
  return Value(std::move(t));
}

}  // namespace cloud
