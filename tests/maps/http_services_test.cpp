// The HTTP map services against a server on 127.0.0.1 started by each test:
// the real libcurl transfer, the worker-to-main-thread hand-over, time-outs,
// size caps, and the token kept out of the log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "maps/gazetteer.h"
#include "maps/gazetteer_geocoder.h"
#include "maps/http_fetcher.h"
#include "maps/http_geocoder.h"
#include "maps/map_services.h"
#include "maps/osrm_directions.h"
#include "maps/service_address.h"
#include "maps/straight_line_directions.h"
#include "tests/maps/maps_test_env.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_dir.h"

namespace {

using maps::LatLon;
using testing_support::LoopbackHttpServer;
using testing_support::PumpMainThreadUntil;

// Runs the HTTP directions and geocoding services against a small local server and checks both
// ends: the request the server saw, and the task, error and log lines on the caller's side. A test
// starts its server, builds a service on that address, sends a query and pumps the main thread,
// because tasks are completed there. The last two tests need no server and check how configured
// addresses choose between HTTP and offline services. The token is a recognisable text, so that a
// leak into the log can be searched for.
const std::string kToken = "pk.TOKEN-s3cr3t";

LoopbackHttpServer::Reply Json(int status, std::string body, int delay_ms = 0) {
  LoopbackHttpServer::Reply reply;
  reply.status = status;
  reply.contentType = "application/json";
  reply.body = std::move(body);
  reply.delaySeconds = delay_ms / 1000.0;
  return reply;
}
const LatLon kFrom{31.625783, -7.989139};
const LatLon kTo{31.623731, -7.993608};

class HttpServicesTest : public maps_testing::MapsTest {
 protected:
  static std::string Recorded() {
    std::ifstream in(Fixture("osrm_route_marrakech.json"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Two seconds is less than the five that Finish waits by default, so a stuck transfer ends with
  // the service's own time-out before the test gives up.
  static maps::HttpOptions Quick() {
    maps::HttpOptions options;
    options.timeout = std::chrono::milliseconds(2000);
    return options;
  }
  // Looks for the tail of the token, so a partly cut token is caught as well as the whole one.
  void ExpectNoTokenIn(const engine::LogCapture& log) {
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
  }
};

// Completions are delivered on the main thread, which is the one running the test, so simply
// blocking here would hold them up; the queue is pumped until the task is done or the time is up.
template <class T>
bool Finish(const engine::Task<T>& task, int timeout_ms = 5000) {
  return PumpMainThreadUntil([&] { return task.IsCompleted(); }, timeout_ms);
}

TEST_F(HttpServicesTest, FetchesARouteFromAnOsrmServiceAndDeliversItOnTheMainThread) {
  LoopbackHttpServer server([](const std::string&) { return Json(200, Recorded()); });
  ASSERT_TRUE(server.Listening());
  engine::LogCapture log;
  maps::OsrmDirections directions(server.Address(), kToken, Quick());

  auto task = directions.Query({{kFrom, kTo}});
  // Atomic, because a wrong hand-over would write it from a worker thread. The continuation is
  // attached before the first pump, so it is in place when the task completes.
  std::atomic<bool> completed_on_main{false};
  task.ContinueWith([&](const auto&) { completed_on_main = engine::MainThread::IsMainThread(); });
  ASSERT_TRUE(Finish(task));
  EXPECT_TRUE(completed_on_main);
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
  ASSERT_EQ(task.Result().routes.size(), 1u);
  EXPECT_EQ(task.Result().routes[0].geometry.size(), 12u);
  EXPECT_EQ(task.Result().routes[0].geometry[0], kFrom);

  // Longitude comes before latitude in the path, the reverse of LatLon. Comparing the whole list
  // also shows that one request was sent.
  EXPECT_EQ(server.Targets(),
            std::vector<std::string>{"/route/v1/foot/-7.989139,31.625783;-7.993608,31.623731"
                                     "?overview=full&geometries=geojson&steps=true"
                                     "&access_token=pk.TOKEN-s3cr3t"});
  ExpectNoTokenIn(log);
}

TEST_F(HttpServicesTest, ManyRequestsInFlightAreAllAnswered) {
  LoopbackHttpServer server([](const std::string&) { return Json(200, Recorded()); });
  maps::OsrmDirections directions(server.Address(), "", Quick());
  std::vector<engine::Task<maps::DirectionsResponse>> tasks;
  for (int i = 0; i < 6; ++i) tasks.push_back(directions.Query({{kFrom, kTo}}));
  ASSERT_TRUE(PumpMainThreadUntil([&] {
    for (const auto& t : tasks)
      if (!t.IsCompleted()) return false;
    return true;
  }));
  for (const auto& t : tasks) EXPECT_TRUE(t.IsCompletedSuccessfully());
  // Six identical queries make six requests; none is answered from another's result.
  EXPECT_EQ(server.Targets().size(), 6u);
}

TEST_F(HttpServicesTest, FailuresBecomeErrorsAndWarningsWithTheTokenMasked) {
  struct Case {
    const char* what;
    LoopbackHttpServer::Reply reply;
    size_t max_body;
    const char* kind;
    const char* message_part;
  };
  // The second row has status 200 and code "Ok" but a latitude of 99. The third puts 8192 spaces,
  // which JSON allows, before a good answer, so its size is what gets it refused. The fourth
  // replies after 3000 ms against a time-out of 300 ms, with the cap raised to 1048576 bytes.
  const std::vector<Case> cases = {
      {"server error", Json(500, "<html>oops</html>"), 4096, "unavailable", "HTTP 500"},
      {"bad route",
       Json(200, R"({"code": "Ok", "routes": [{"geometry": {"coordinates": [[0, 99], [0, 0]]}}]})"),
       4096, "invalid-response", "point 0 is not a valid position"},
      {"answer over the cap", Json(200, std::string(8192, ' ') + Recorded()), 4096, "unavailable",
       "answer larger than 4096 bytes"},
      {"too slow", Json(200, Recorded(), 3000), 1 << 20, "unavailable", "timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackHttpServer server([&](const std::string&) { return c.reply; });
    engine::LogCapture log;
    maps::HttpOptions options;
    options.timeout = std::chrono::milliseconds(300);
    options.max_body_bytes = c.max_body;
    maps::OsrmDirections directions(server.Address(), kToken, options);
    auto task = directions.Query({{kFrom, kTo}});
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.Exception().Kind(), c.kind);
    EXPECT_NE(task.Exception().Message().find(c.message_part), std::string::npos)
        << task.Exception().Message();
    // The address stays in the message, with the token replaced by asterisks.
    EXPECT_NE(task.Exception().Message().find("access_token=***"), std::string::npos);
    ASSERT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning)[0],
              "Directions request failed: " + task.Exception().Message());
    ExpectNoTokenIn(log);
  }
}

TEST_F(HttpServicesTest, NoServerListeningIsAnError) {
  std::string address;
  {
    // Lives just long enough to yield an address; after this block the server is gone and the
    // connection has nothing to answer it.
    LoopbackHttpServer server([](const std::string&) { return Json(200, ""); });
    address = server.Address();
  }
  maps::OsrmDirections directions(address, kToken, Quick());
  auto task = directions.Query({{kFrom, kTo}});
  ASSERT_TRUE(Finish(task));
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_EQ(task.Exception().Kind(), "unavailable");
}

TEST_F(HttpServicesTest, DestroyingAServiceCancelsWhatIsInFlight) {
  LoopbackHttpServer server([](const std::string&) { return Json(200, Recorded(), 3000); });
  // Declared outside the block, since the task has to outlive the service that made it.
  engine::Task<maps::DirectionsResponse> task;
  {
    maps::OsrmDirections directions(server.Address(), kToken, Quick());
    task = directions.Query({{kFrom, kTo}});
    // Waits until the server has seen the request, so that the service is destroyed with a
    // transfer really under way.
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !server.Targets().empty(); }));
  }
  // One second is less than both the 2000 ms time-out and the 3000 ms delay, so completion within
  // it comes from the cancellation.
  ASSERT_TRUE(Finish(task, 1000));
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_EQ(task.Exception().Kind(), "cancelled");
}

TEST_F(HttpServicesTest, ReverseGeocodesThroughAnHttpService) {
  // The service answers with what the gazetteer would say.
  auto gazetteer = maps::Gazetteer::Load(GazetteerFile());
  ASSERT_TRUE(gazetteer.ok()) << gazetteer.error().FullText();
  maps::GeocodeResponse answer;
  answer.features.push_back(*gazetteer->Lookup(kFrom));
  LoopbackHttpServer server([&](const std::string&) { return Json(200, answer.ToJson()); });
  engine::LogCapture log;
  // The base address ends in a slash, and the expected target still has a single one before the
  // position.
  maps::HttpGeocoder geocoder(server.Address() + "/geocode/", kToken, Quick());

  auto task = geocoder.ReverseGeocode({kFrom});
  ASSERT_TRUE(Finish(task));
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
  ASSERT_EQ(task.Result().features.size(), 1u);
  EXPECT_EQ(task.Result().features[0].context[0].at("id"), "place.3");
  EXPECT_EQ(task.Result().features[0].context[0].at("text"), "Marrakech");
  EXPECT_EQ(
      server.Targets(),
      std::vector<std::string>{"/geocode/-7.989139,31.625783.json?access_token=pk.TOKEN-s3cr3t"});

  LoopbackHttpServer broken([](const std::string&) { return Json(404, "{}"); });
  maps::HttpGeocoder failing(broken.Address(), kToken, Quick());
  auto failed = failing.ReverseGeocode({kFrom});
  ASSERT_TRUE(Finish(failed));
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"Reverse geocoding failed: " + broken.Address() +
                                     "/-7.989139,31.625783.json?access_token=***: HTTP 404"});
  ExpectNoTokenIn(log);
}

TEST_F(HttpServicesTest, ServicesAreOfflineUnlessAnHttpAddressIsConfigured) {
  maps::MapServiceSettings settings;
  settings.gazetteer_file = GazetteerFile();
  maps::MapServices::Configure(settings);
  auto offline_geocoder = maps::MapServices::GetGeocoder();
  EXPECT_NE(dynamic_cast<maps::GazetteerGeocoder*>(offline_geocoder.get()), nullptr);
  EXPECT_NE(dynamic_cast<maps::StraightLineDirections*>(maps::MapServices::GetDirections().get()),
            nullptr);
  EXPECT_EQ(maps::MapServices::GetGeocoder(), offline_geocoder);  // one for the program

  engine::LogCapture log;
  // The refused address itself contains the token, so the error must not quote it.
  settings.geocoding_address = "ftp://127.0.0.1/" + kToken;
  settings.directions_address = "http://127.0.0.1:9";
  settings.access_token = kToken;
  maps::MapServices::Configure(settings);
  // A bad geocoding address sends geocoding back to the gazetteer and leaves directions on HTTP.
  EXPECT_NE(dynamic_cast<maps::GazetteerGeocoder*>(maps::MapServices::GetGeocoder().get()),
            nullptr);
  EXPECT_NE(dynamic_cast<maps::OsrmDirections*>(maps::MapServices::GetDirections().get()), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Map services: the geocoding address is not an http(s) "
                                     "address; using the offline service"});
  ExpectNoTokenIn(log);

  // Clears the configured services, so directions fall back to straight lines and these settings
  // do not carry over into later tests.
  engine::ProcessState::ResetAll();
  EXPECT_NE(dynamic_cast<maps::StraightLineDirections*>(maps::MapServices::GetDirections().get()),
            nullptr);
}

TEST(ServiceAddress, AcceptsOnlyHttpAddresses) {
  for (const char* good : {"http://127.0.0.1:5000", "https://router.example.org/osrm", "HTTP://x"})
    EXPECT_TRUE(maps::ServiceAddress::IsHttp(good)) << good;
  // Besides other schemes, the list has an empty host with and without a path, and a blank or a
  // line break after a good start.
  for (const char* bad : {"", "127.0.0.1", "file:///etc/passwd", "ftp://x", "http://", "http:///x",
                          "http://a b", "http://x\n", "gopher://x"})
    EXPECT_FALSE(maps::ServiceAddress::IsHttp(bad)) << bad;
}

}  // namespace
