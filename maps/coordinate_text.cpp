/*
 * Splits a text at its single comma and gives both halves to the invariant number parser;
 * formatting joins two numbers in the same order.
 */
#include "maps/coordinate_text.h"

#include "device/invariant.h"

namespace maps {

std::optional<LatLon> CoordinateText::TryParse(std::string_view text) {
  const size_t comma = text.find(',');
  // A second comma is refused, so "33,5, -7,6" with decimal commas fails rather than yielding a
  // wrong position.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
    return std::nullopt;
  auto latitude = device::Invariant::TryParseDouble(text.substr(0, comma));
  auto longitude = device::Invariant::TryParseDouble(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  return LatLon{*latitude, *longitude};
}

std::string CoordinateText::Format(const LatLon& position) {
  return Format(position.latitude, position.longitude);
}

std::string CoordinateText::Format(double latitude, double longitude) {
  return device::Invariant::Format(latitude) + ", " + device::Invariant::Format(longitude);
}

}  // namespace maps
