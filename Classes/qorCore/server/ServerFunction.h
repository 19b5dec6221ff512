#pragma once

#include <functional>
#include <string>

namespace engine {
class Texture2D;
}

namespace kx {

// The framework's game-server client. Of it only the picture cache is here:
// cacheImage fetches a picture over HTTP(S), decodes it and adds it to the
// engine's texture cache under its URL, then calls back on the main thread
// with the texture, or with null when the address is not http or https, the
// request fails, the reply is not a 2xx or does not decode.
//
// Reached through SingletonT<ServerFunction>; main thread only.
class ServerFunction {
public:
    using ImageCallback = std::function<void(engine::Texture2D*)>;

    void cacheImage(const std::string& url, ImageCallback callback);
};

}  // namespace kx
