#pragma once

#include <functional>
#include <set>
#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Form-style POSTs of the rank board over the engine's shared HTTP client,
// each reply handed to the caller's function at most once per pending tag:
// a reply is delivered only while its tag is pending, and delivering it
// consumes the tag, so of two sends under one tag only the first reply to
// arrive gets through. An empty tag is never checked (its replies are always
// delivered). Main thread only; static members only.
class Http {
public:
    using Callback = std::function<void(engine::HttpClient*, const engine::HttpResponse&)>;

    // Tags whose replies may still be delivered. The empty tag stays here
    // once inserted; it is never looked up.
    static std::set<std::string> _tags;

    // POSTs `body` (exactly its bytes; none for an empty body) to `url`, no
    // header, and sets the shared client's connect time-out to 5 s (kept for
    // every later request). The body is the caller's: build it with
    // engine::buildFormBody so no value can add a field.
    static void send(const std::string& url, const std::string& body, const std::string& tag,
                     Callback callback);
    // True when `tag` is pending, and then no longer (a one-shot test).
    static bool hasTag(const std::string& tag);
    // Drops the pending tag, so that its reply is not delivered.
    static void removeTag(const std::string& tag);

    Http() = delete;
};
