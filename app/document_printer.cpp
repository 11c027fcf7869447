#include "app/document_printer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "cloud/documents/documents.h"

namespace app {

nlohmann::json DocumentPrinter::ToJson(const cloud::Map& fields) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : fields) out[key] = ToJson(value);
  return out;
}

nlohmann::json DocumentPrinter::ToJson(const cloud::Value& v) {
  using K = cloud::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      return nullptr;
    case K::Bool:
      return v.AsBool();
    case K::Integer:
      return v.AsInteger();
    case K::Double:
      return v.AsDouble();
    case K::Text:
      return v.AsText();
    case K::Timestamp: {
      cloud::Timestamp t = v.AsTimestamp();
      std::time_t seconds = static_cast<std::time_t>(t.seconds);
      std::tm tm{};
      gmtime_r(&seconds, &tm);
      char text[64];
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09dZ", tm.tm_year + 1900,
                    tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, t.nanos);
      return text;
    }
    case K::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& e : v.AsArray()) out.push_back(ToJson(e));
      return out;
    }
    case K::Map:
      return ToJson(v.AsMap());
    case K::Transform:
      return nullptr;  // never read back from the store
  }
  return nullptr;
}

int DocumentPrinter::Get(const std::string& cloud_dir, const std::string& path, std::ostream& out,
                         std::ostream& err) {
  cloud::Documents documents;
  if (engine::Status opened = documents.Open(cloud_dir); !opened.ok()) {
    err << "trailhunt: cannot open the documents of " << cloud_dir << ": " << opened.Message()
        << "\n";
    return 1;
  }
  auto task = documents.AsServer().Document(path).GetSnapshotAsync();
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
    code = read.Is(engine::ErrorKind::kInvalidArgument) ? 2 : 1;
  } else if (!task.Result().Exists()) {
    err << "trailhunt: no document at " << path << "\n";
    code = 1;
  } else {
    out << ToJson(task.Result().Fields()).dump(2) << "\n";
  }
  documents.Close();
  return code;
}

}  // namespace app
