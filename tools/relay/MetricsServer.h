#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace relayd {

/// The operator's page: GET /metrics answers the counters in Prometheus' text format and
/// GET /healthz answers 200 "ok" while the relay takes new matches, 503 with the reason when
/// not. Served by cpp-httplib on threads of its own.
class MetricsServer {
 public:
  using MetricsFn = std::function<std::string()>;
  using HealthFn = std::function<bool(std::string& why)>;

  MetricsServer(MetricsFn metrics, HealthFn health);
  ~MetricsServer();
  MetricsServer(const MetricsServer&) = delete;
  MetricsServer& operator=(const MetricsServer&) = delete;

  /// Binds "host:port" and starts serving; false (logged) when it cannot.
  bool Start(const std::string& address);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace relayd
