#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/platform/HttpRequest.h"

namespace engine {

// The program's one HTTP client (libcurl underneath).
//
// send() is called on the main thread. Requests run on one worker thread, a
// few at a time; each reply is handed to the main thread through the
// scheduler's main-thread queue of the director current at send time, so a
// request's callback runs exactly once, at the start of a frame, on the main
// thread. A callback bound to an owner's life token is dropped silently when
// the owner is gone by then.
//
// Time-outs are client-wide and read at send time: a later change does not
// affect requests already sent. The connect time-out bounds reaching the
// server; the read time-out bounds the whole exchange.
//
// A reply body is at most 64 MiB: one whose Content-Length is larger fails
// as soon as its headers arrive, one without a length when it passes the
// limit. A reply whose transfer failed (too large, cut, timed out) carries
// no body; an HTTP error status that arrived whole keeps its body.
//
// A host under the reserved ".invalid" domain is never looked up: its
// request fails at the next frame (the shipped placeholder addresses).
//
// Only http and https are spoken. Redirects are followed (at most five) only
// when they keep the scheme of the original URL; any other redirect ends the
// request as failed.
//
// Shutting down (destroyInstance, or process exit) cancels what is in flight
// and joins the worker without waiting for servers. Replies not yet delivered
// are dropped without calling their callbacks: their owners may be going away
// with the program. Shut the client down before Director::reset() when
// requests may still be pending (tests).
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const { return _readTimeout; }

    // A null request is ignored (logged). A request that cannot be started
    // (empty URL) still gets its failed reply, at the next frame.
    void send(std::shared_ptr<HttpRequest> request);

    // Sent and not yet delivered.
    size_t getPendingCount() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Impl;
    struct Result;

    HttpClient();
    ~HttpClient();
    void deliver(uint64_t id, Result& result);

    double _connectTimeout = 5.0;
    double _readTimeout = 60.0;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
