/*
 * Sends POST requests whose reply handler checks a shared set of pending tags before it calls the
 * caller's function.
 */
#include "rankboard/Http.h"

#include <memory>
#include <utility>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"

std::set<std::string> Http::_tags;

void Http::send(const std::string& url, const std::string& body, const std::string& tag, Callback callback) {
    _tags.insert(tag);
    auto request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setMethod(engine::HttpMethod::Post);
    request->setBody(body);
    request->setResponseCallback([callback = std::move(callback), tag](engine::HttpClient* client,
                                                                       const engine::HttpResponse& response) {
        if (!callback) return;
        // hasTag erases the tag before the callback runs, so the callback may send again under the
        // same tag without its new entry being consumed by this reply.
        if (!tag.empty() && !hasTag(tag)) return;
        callback(client, response);
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(5.0);
    client->send(std::move(request));
}

bool Http::hasTag(const std::string& tag) { return _tags.erase(tag) > 0; }

void Http::removeTag(const std::string& tag) { _tags.erase(tag); }
