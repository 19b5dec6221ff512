/*
 * Formats the two error lines the data loaders share under one tag; both functions only log, so
 * the caller decides what to return.
 */
#include "qorCore/data/DataLog.h"

#include "engine/base/Log.h"
#include "qorCore/data/InputStream.h"

namespace kx {

void logLoadFileFailed(const std::string& path) {
    ENGINE_LOGE(kDataLogTag, "LoadFile :%s Failed!", path.c_str());
}

void logBadFile(const std::string& path, const InputStream& stream, const char* what, const char* kept) {
    // The casts match %llu whatever integer type the stream returns.
    ENGINE_LOGE(kDataLogTag, "%s: truncated or malformed data (%s) at byte %llu of %llu; %s", path.c_str(),
                what, static_cast<unsigned long long>(stream.tell()),
                static_cast<unsigned long long>(stream.getLength()), kept);
}

}  // namespace kx
