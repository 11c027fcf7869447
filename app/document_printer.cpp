/*
 * Reads one document and prints it, checking the cheap things first: the form of the path, then
 * the folder, then the database file, and only then opening the store. The read is a task that is
 * polled until it completes or a time limit passes. Messages go to err and the JSON to out, so out
 * holds nothing but the document.
 */
#include "app/document_printer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/document_json.h"
#include "cloud/documents/document_path.h"
#include "cloud/documents/documents.h"

namespace app {

int DocumentPrinter::Get(const std::string& cloud_dir, const std::string& path, std::ostream& out,
                         std::ostream& err) {
  if (engine::Status bad = cloud::DocumentPath::CheckDocument(path); !bad.ok()) {
    err << "trailhunt: " << path << ": " << bad.Message() << "\n";
    return 2;
  }
  // With an error code these calls do not throw; a folder that cannot be examined counts as
  // absent.
  std::error_code ec;
  if (!std::filesystem::is_directory(cloud_dir, ec)) {
    err << "trailhunt: no cloud folder at " << cloud_dir << "\n";
    return 2;
  }
  // Reading never makes a database: a folder without one holds no document.
  if (!std::filesystem::exists(std::filesystem::path(cloud_dir) / "documents.sqlite", ec)) {
    err << "trailhunt: no document at " << path << " (" << cloud_dir << " holds no documents)\n";
    return 1;
  }
  cloud::Documents documents;
  if (engine::Status opened = documents.Open(cloud_dir); !opened.ok()) {
    err << "trailhunt: cannot open the documents of " << cloud_dir << ": " << opened.Message()
        << "\n";
    return 1;
  }
  auto task = documents.AsServer().Document(path).GetSnapshotAsync();
  // The steady clock keeps the 30 s limit true even if the system time is changed meanwhile.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  int code = 0;
  if (!task.IsCompleted()) {
    err << "trailhunt: the document store did not answer\n";
    code = 1;
  } else if (!task.IsCompletedSuccessfully()) {
    auto read = task.ToResult("cancelled");
    err << "trailhunt: " << path << ": " << read.Message() << "\n";
    // An invalid argument gets 2, like the path check above; other failed reads get 1.
    code = read.Is(engine::ErrorKind::kInvalidArgument) ? 2 : 1;
  } else if (!task.Result().Exists()) {
    err << "trailhunt: no document at " << path << "\n";
    code = 1;
  } else {
    // Text that is not valid UTF-8 prints with replacement characters.
    out << DocumentJson::ToJson(task.Result().Fields())
               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
  }
  // Every outcome after a successful open comes through here, so the store is closed before the
  // code is returned.
  documents.Close();
  return code;
}

}  // namespace app
