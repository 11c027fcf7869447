// `trailhunt cloud get PATH`: one document of a cloud folder as JSON, read
// as a server tool does (no access rules), never creating anything. Returns
// the exit code: 0 printed, 1 missing or unreadable, 2 for a path that is
// not a document path or a cloud folder that does not exist.
#pragma once

#include <ostream>
#include <string>

namespace app {

class DocumentPrinter {
 public:
  static int Get(const std::string& cloud_dir, const std::string& path, std::ostream& out,
                 std::ostream& err);
};

}  // namespace app
