// What the availability check finds on this phone, as configured through
// ArSettings.
#pragma once

namespace device {

enum class ArAvailability { Supported, Unsupported, NeedsInstall };

}  // namespace device
