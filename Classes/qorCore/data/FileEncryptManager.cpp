#include "qorCore/data/FileEncryptManager.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
const char* kTag = "redirect";

// A piece may itself be redirected; chains deeper than this are refused as
// data no editor writes.
constexpr size_t kMaxRedirectDepth = 8;

std::string normalised(const std::string& path) {
    std::string n = std::filesystem::path(path).lexically_normal().string();
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    return n;
}

// The ".meta" files being assembled on this thread, outermost first: a
// ".meta" met again while it is being assembled is a loop.
std::vector<std::string>& assembling() {
    thread_local std::vector<std::string> chain;
    return chain;
}

struct ChainEntry {
    explicit ChainEntry(const std::string& path) { assembling().push_back(path); }
    ~ChainEntry() { assembling().pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;
};

std::string describeChain(const std::string& last) {
    std::string text;
    for (const std::string& p : assembling()) text += p + " -> ";
    return text + last;
}
}  // namespace

FileUtilsExtendAndroid::FileUtilsExtendAndroid(std::string assetRoot,
                                               std::shared_ptr<engine::FileUtilsDelegate> base)
    : _base(base ? std::move(base) : std::make_shared<engine::DiskFileReader>()) {
    if (!assetRoot.empty()) _root = normalised(assetRoot) + "/";
    if (_root == "//") _root = "/";
}

bool FileUtilsExtendAndroid::init() {
    return engine::FileUtils::isAbsolutePath(_root) && engine::FileUtils::isDirectory(_root);
}

std::string FileUtilsExtendAndroid::insideRoot(const std::string& fullPath) const {
    if (_root.empty() || !engine::FileUtils::isAbsolutePath(fullPath)) return std::string();
    std::string n = normalised(fullPath);
    if (n.size() <= _root.size() || n.compare(0, _root.size(), _root) != 0) return std::string();
    return n;
}

bool FileUtilsExtendAndroid::isAcceptedPiecePath(const std::string& piece) {
    if (piece.empty() || piece[0] == '/' || piece.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= piece.size()) {
        size_t slash = piece.find('/', start);
        if (slash == std::string::npos) slash = piece.size();
        if (piece.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
        start = slash + 1;
    }
    return true;
}

std::string FileUtilsExtendAndroid::metaFor(const std::string& fullPath) const {
    std::string inside = insideRoot(fullPath);
    if (inside.empty()) return std::string();
    std::string meta = inside + ".meta";
    return _base->exists(meta) ? meta : std::string();
}

bool FileUtilsExtendAndroid::exists(const std::string& fullPath) const {
    return _base->exists(fullPath) || !metaFor(fullPath).empty();
}

bool FileUtilsExtendAndroid::getContents(const std::string& fullPath, engine::Data& out) const {
    out.clear();
    const std::string meta = metaFor(fullPath);
    if (!meta.empty()) return assemble(meta, out);
    return _base->getContents(fullPath, out);
}

bool FileUtilsExtendAndroid::assemble(const std::string& metaFullPath, engine::Data& out) const {
    out.clear();
    const std::string meta = insideRoot(metaFullPath);
    if (meta.empty()) {
        ENGINE_LOGE(kTag, "%s: a piece index outside the asset root %s is not read", metaFullPath.c_str(),
                    _root.c_str());
        return false;
    }
    std::vector<std::string>& chain = assembling();
    if (std::find(chain.begin(), chain.end(), meta) != chain.end()) {
        ENGINE_LOGE(kTag, "redirection loop: %s", describeChain(meta).c_str());
        return false;
    }
    if (chain.size() >= kMaxRedirectDepth) {
        ENGINE_LOGE(kTag, "redirection deeper than %zu files: %s", kMaxRedirectDepth,
                    describeChain(meta).c_str());
        return false;
    }
    ChainEntry entry(meta);

    engine::Data index;
    if (!_base->getContents(meta, index) || index.isNull()) {
        ENGINE_LOGE(kTag, "%s: the piece index cannot be read", meta.c_str());
        return false;
    }
    InputStream s(index.getBytes(), static_cast<unsigned long>(index.getSize()));
    const unsigned char key = static_cast<unsigned char>(s.ReadJInt16() & 0xff);
    const int head = s.ReadInt8();
    const std::string first = s.ReadEncryptStringUTF8();
    const std::string second = s.ReadEncryptStringUTF8();
    if (s.failed()) {
        ENGINE_LOGE(kTag, "%s: truncated piece index (%llu bytes)", meta.c_str(),
                    static_cast<unsigned long long>(index.getSize()));
        return false;
    }
    for (const std::string* piece : {&first, &second}) {
        if (!isAcceptedPiecePath(*piece)) {
            ENGINE_LOGE(kTag,
                        "%s: refused the piece \"%s\": a piece is a relative path inside the asset root",
                        meta.c_str(), piece->c_str());
            return false;
        }
    }
    engine::Data firstData;
    engine::Data secondData;
    if (!getContents(_root + first, firstData)) {
        ENGINE_LOGE(kTag, "%s: the piece %s cannot be read", meta.c_str(), first.c_str());
        return false;
    }
    if (!getContents(_root + second, secondData)) {
        ENGINE_LOGE(kTag, "%s: the piece %s cannot be read", meta.c_str(), second.c_str());
        return false;
    }
    std::vector<unsigned char>& bytes = firstData.bytes();
    if (head > 0) {
        if (static_cast<size_t>(head) > bytes.size()) {
            ENGINE_LOGE(kTag, "%s: the piece %s has %zu bytes, fewer than its scrambled head of %d",
                        meta.c_str(), first.c_str(), bytes.size(), head);
            return false;
        }
        for (int i = 0; i < head; ++i) bytes[static_cast<size_t>(i)] ^= key;
    }
    const std::vector<unsigned char>& tail = secondData.bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    out = std::move(firstData);
    return true;
}

std::string FileEncryptManager::resolvedRoot() const {
    return _assetRoot.empty() ? engine::FileUtils::getInstance()->getAssetDirectory() : _assetRoot;
}

void FileEncryptManager::active() {
    if (_active) return;
    _active = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string root = resolvedRoot();
    auto delegate = std::make_shared<FileUtilsExtendAndroid>(root, files->getDelegate());
    if (!delegate->init()) {
        const char* why = root.empty() ? "no asset directory is set"
                          : !engine::FileUtils::isAbsolutePath(root)
                              ? "the asset root is not an absolute path"
                              : "the asset root is not a directory";
        ENGINE_LOGE(kTag, "%s (\"%s\"); resources are read without redirection", why, root.c_str());
        return;
    }
    _delegate = delegate;
    _previous = files->setDelegate(delegate);
}

engine::Data FileEncryptManager::getUnencryptData(const std::string& metaPath) {
    std::shared_ptr<FileUtilsExtendAndroid> delegate = _delegate;
    if (!delegate)
        delegate = std::make_shared<FileUtilsExtendAndroid>(resolvedRoot(),
                                                            engine::FileUtils::getInstance()->getDelegate());
    const std::string full =
        engine::FileUtils::isAbsolutePath(metaPath) ? metaPath : delegate->getAssetRoot() + metaPath;
    engine::Data out;
    if (!delegate->assemble(full, out)) out.clear();
    return out;
}

std::string FileEncryptManager::getUnencryptString(const std::string& metaPath) {
    return getUnencryptData(metaPath).toString();
}

void FileEncryptManager::reset() {
    if (_delegate) engine::FileUtils::getInstance()->setDelegate(_previous);
    _delegate.reset();
    _previous.reset();
    _active = false;
    _assetRoot.clear();
}

}  // namespace kx
