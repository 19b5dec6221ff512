/*
 * Sends a GET for a picture's address and turns the reply into a cached texture. Decoding happens
 * inside the response callback, and every way to fail there leaves the texture null, so one exit
 * reports success and failure alike. The texture cache isn't asked first: a repeated call with the
 * same web address sends another request.
 */
#include "qorCore/server/ServerFunction.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace kx {

namespace {
bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

void ServerFunction::cacheImage(const std::string& url, ImageCallback callback) {
    if (!isWebAddress(url)) {
        ENGINE_LOGW("server", "cacheImage: not an http(s) address: %s", url.c_str());
        // Answered on a later frame, like every reply.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([callback] {
            if (callback) callback(nullptr);
        });
        return;
    }
    auto request = std::make_shared<engine::HttpRequest>();
    request->setUrl(url);
    request->setMethod(engine::HttpMethod::Get);
    // Address and callback are captured by value, because the reply comes after the caller's
    // arguments are gone.
    request->setResponseCallback([url, callback](engine::HttpClient*, const engine::HttpResponse& response) {
        engine::Texture2D* texture = nullptr;
        const long code = response.getResponseCode();
        if (response.isSucceeded() && code >= 200 && code < 300) {
            const std::vector<char>& body = response.getBody();
            engine::RefPtr<engine::Image> image(engine::Image::create());
            if (image->initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size()))
                texture = engine::TextureCache::getInstance()->addImage(image.get(), url);
        }
        if (!texture) ENGINE_LOGW("server", "cacheImage: no picture from %s (%ld)", url.c_str(), code);
        if (callback) callback(texture);
    });
    engine::HttpClient::getInstance()->send(request);
}

}  // namespace kx
