/*
 * Answers two HTTP pages from callbacks given at construction. Start binds on the caller's thread,
 * then listens on a thread of its own, which the destructor stops and joins. The callbacks run on
 * the server's two pool threads, so they must bear being called there, even at once.
 */
#include "MetricsServer.h"

#include <httplib.h>

#include "platform/core/Log.h"
#include "platform/net/RelayProtocol.h"

namespace relayd {

using engine::Log;
using engine::Str;

MetricsServer::MetricsServer(MetricsFn metrics, HealthFn health)
    : server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(2); };
  server_->Get("/metrics", [metrics](const httplib::Request&, httplib::Response& res) {
    res.set_content(metrics(), "text/plain; version=0.0.4; charset=utf-8");
  });
  server_->Get("/healthz", [health](const httplib::Request&, httplib::Response& res) {
    std::string why;
    res.status = health(why) ? 200 : 503;
    res.set_content(why + "\n", "text/plain; charset=utf-8");
  });
}

MetricsServer::~MetricsServer() {
  // Without a successful Start there is no thread to stop.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

bool MetricsServer::Start(const std::string& address) {
  auto hp = engine::relay::ParseHostPort(address);
  // Binding before the thread starts lets a port already taken come back to the caller as false.
  if (!hp || !server_->bind_to_port(hp->host, hp->port)) {
    Log::Error(Str("relay: cannot serve metrics on ", address));
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  Log::Info(Str("relay: metrics on http://", address, "/metrics"));
  return true;
}

}  // namespace relayd
