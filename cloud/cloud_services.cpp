#include "cloud/cloud_services.h"

#include "cloud/auth/auth.h"
#include "cloud/config/app_options.h"
#include "cloud/config/cloud_config.h"
#include "cloud/documents/documents.h"
#include "cloud/functions/functions.h"
#include "cloud/storage/storage.h"
#include "engine/core/process_state.h"

namespace cloud {
namespace {
bool g_open = false;
}

engine::Status CloudServices::Open(const std::string& cloud_dir, const std::string& device_dir) {
  Close();
  engine::ProcessState::Register("cloud::CloudServices", [] { CloudServices::Close(); });
  auto config = CloudConfig::LoadOrCreate(cloud_dir);
  if (!config.ok()) return config.error();
  AppOptions::SetDefault(AppOptions::FromConfig(config.value()));
  Documents& documents = Documents::DefaultInstance();
  if (engine::Status opened = documents.Open(cloud_dir); !opened.ok()) return opened;
  documents.SetIdentitySource([] {
    Auth* auth = Auth::DefaultInstance();
    return auth ? auth->CurrentUserId() : std::string();
  });
  Functions::Register(documents);
  AuthSettings auth;
  auth.cloud_dir = cloud_dir;
  auth.device_dir = device_dir;
  auth.config = config.value();
  if (auto opened = Auth::OpenDefault(auth); !opened.ok()) {
    documents.Close();
    return opened.error();
  }
  StorageSettings storage;
  storage.cloud_dir = cloud_dir;
  if (auto opened = Storage::OpenDefault(storage); !opened.ok()) {
    Auth::CloseDefault();
    documents.Close();
    return opened.error();
  }
  g_open = true;
  return engine::Ok();
}

void CloudServices::Close() {
  if (!g_open) return;
  g_open = false;
  Storage::CloseDefault();
  Auth::CloseDefault();
  Documents::DefaultInstance().Close();
}

bool CloudServices::IsOpen() {
  return g_open;
}

engine::StartupLayer CloudServices::Layer(std::string cloud_dir, std::string device_dir) {
  engine::StartupLayer layer;
  layer.name = "the cloud";
  layer.open = [cloud_dir = std::move(cloud_dir),
                device_dir = std::move(device_dir)]() -> engine::Status {
    if (engine::Status opened = Open(cloud_dir, device_dir); !opened.ok())
      return engine::Error(opened.error().Kind(),
                           "cannot open the cloud folder " + cloud_dir + ": " + opened.Message());
    return engine::Ok();
  };
  layer.close = &CloudServices::Close;
  return layer;
}

}  // namespace cloud
