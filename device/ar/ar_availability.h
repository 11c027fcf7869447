// What the availability check finds on this phone. Configured through
// ArSettings; once AR support has been installed the phone counts as
// supported for the rest of the run.
#pragma once

namespace device {

enum class ArAvailability { Supported, Unsupported, NeedsInstall };

}  // namespace device
