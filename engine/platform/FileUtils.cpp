/*
 * Resolves asset names to full paths, reads whole files through a replaceable delegate, and writes
 * straight to the disk. A read walks the search roots, asks the delegate which candidate exists,
 * then has it fetch that path. Writes and removals resolve relative names against the writable
 * directory instead, which is created on demand. One non-recursive mutex guards the settings;
 * methods copy what they need under it and release it before calling the delegate or the disk, so
 * a delegate may call back into the lookup.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {
const char* kTag = "FileUtils";

// An empty string stays empty, because callers use it to mean "not set"; "/a" becomes "/a/" and
// "/a/" is unchanged.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// A root as it is kept: absolute against the working directory of the time
// it is set, normalised ("./a/../b" becomes "<working directory>/b/"), with a
// trailing '/'.
std::string absoluteRoot(const std::string& root) {
    std::error_code ec;
    std::filesystem::path p =
        root.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(root, ec);
    if (ec) {
        ENGINE_LOGW(kTag, "the root \"%s\" cannot be made absolute: %s", root.c_str(), ec.message().c_str());
        return withTrailingSlash(root);
    }
    // The normalising is purely textual: symbolic links are not resolved and the folder need not
    // exist.
    return withTrailingSlash(p.lexically_normal().string());
}

// Writes all of `size` bytes, resuming after short writes and signals.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        // On failure errno is left as write set it, for the caller to report.
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

Data::Data(const void* bytes, size_t size) {
    if (bytes && size > 0) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        _bytes.assign(p, p + size);
    }
}

// The type check uses the opened descriptor, not the path, so it applies to the very file that is
// then read. Directories and devices are refused.
bool DiskFileReader::getContents(const std::string& fullPath, Data& out) const {
    out.clear();
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::vector<unsigned char>& bytes = out.bytes();
    // The size is a hint only: the loop reads until the end, so a file that
    // changes size meanwhile still comes back whole.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        // A read into zero free bytes would return 0 and pass for the end of the file, so there
        // must always be room. With the spare byte above, a 10-byte file gets 11: the first read
        // can take 10, the next returns 0, and no growth is needed.
        if (used == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused tail, so the size equals the bytes really read.
    bytes.resize(used);
    return true;
}

bool DiskFileReader::exists(const std::string& fullPath) const {
    struct stat st;
    return ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FileUtils::isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// The disk reader is declared before the delegate in the class and so is built first; swapping
// those fields would copy a pointer not yet constructed.
FileUtils::FileUtils() : _diskReader(std::make_shared<DiskFileReader>()), _delegate(_diskReader) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& roots) {
    std::vector<std::string> normalised;
    normalised.reserve(roots.size());
    // Roots are resolved before locking, and the finished list then replaces the old one in one
    // step, so other threads see either list whole.
    for (const std::string& r : roots) normalised.push_back(absoluteRoot(r));
    std::lock_guard<std::mutex> lock(_mutex);
    _searchRoots = std::move(normalised);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchRoots;
}

void FileUtils::addSearchPath(const std::string& root, bool front) {
    std::string r = absoluteRoot(root);
    std::lock_guard<std::mutex> lock(_mutex);
    if (front) {
        _searchRoots.insert(_searchRoots.begin(), std::move(r));
    } else {
        _searchRoots.push_back(std::move(r));
    }
}

void FileUtils::setAssetDirectory(const std::string& dir) {
    // Empty has to bypass absoluteRoot, which would turn it into the working directory instead of
    // "none set".
    std::string d = dir.empty() ? std::string() : absoluteRoot(dir);
    std::lock_guard<std::mutex> lock(_mutex);
    _assetDirectory = std::move(d);
}

std::string FileUtils::getAssetDirectory() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _assetDirectory;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    // Holding this shared pointer keeps the delegate alive for the whole walk, even if another
    // thread installs a different one.
    std::shared_ptr<FileUtilsDelegate> delegate = getDelegate();
    if (isAbsolutePath(filename)) return delegate->exists(filename) ? filename : std::string();
    for (const std::string& root : getSearchPaths()) {
        // Plain joining works because stored roots end with a slash: "/game/" and "img/a.png" give
        // "/game/img/a.png".
        std::string candidate = root + filename;
        if (delegate->exists(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    for (const std::string& root : getSearchPaths()) {
        if (isDirectory(root + dirPath)) return true;
    }
    return false;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data out;
    if (filename.empty()) {
        ENGINE_LOGW(kTag, "cannot read a file with an empty name");
        return out;
    }
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        ENGINE_LOGW(kTag, "cannot read \"%s\": %s", filename.c_str(),
                    isAbsolutePath(filename) ? "no such file" : "not found in the search roots");
        return out;
    }
    if (!getDelegate()->getContents(full, out)) {
        // Drops whatever a failing delegate may have left behind, so callers see empty data.
        out.clear();
        ENGINE_LOGW(kTag, "cannot read \"%s\": the file is unreadable", full.c_str());
    }
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return getDataFromFile(filename).toString();
}

std::shared_ptr<FileUtilsDelegate> FileUtils::setDelegate(std::shared_ptr<FileUtilsDelegate> delegate) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::shared_ptr<FileUtilsDelegate> previous = std::move(_delegate);
    // Null falls back to the disk reader, which keeps the delegate non-null; readers call it
    // without checking.
    _delegate = delegate ? std::move(delegate) : _diskReader;
    return previous;
}

std::shared_ptr<FileUtilsDelegate> FileUtils::getDelegate() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _delegate;
}

std::string FileUtils::defaultWritablePath() const {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An XDG directory must be absolute; a relative one is to be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = (home && home[0] == '/') ? std::string(home) + "/.local/share" : std::string("/tmp");
    }
    // Takes the lock itself, so it must not be called with the mutex held.
    std::lock_guard<std::mutex> lock(_mutex);
    return withTrailingSlash(base) + _appName + "/";
}

std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        // The inner scope releases the mutex before defaultWritablePath locks it again; holding it
        // across that call would deadlock.
        std::lock_guard<std::mutex> lock(_mutex);
        dir = _writablePath;
    }
    if (dir.empty()) dir = defaultWritablePath();
    // createDirectory logs when it fails; the path is still returned so that
    // the writes that follow fail with their own clear line.
    if (!isDirectory(dir)) createDirectory(dir);
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withTrailingSlash(dir);
}

std::string FileUtils::getWritablePathOverride() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

void FileUtils::setApplicationName(const std::string& name) {
    std::lock_guard<std::mutex> lock(_mutex);
    _appName = name.empty() ? std::string("marrowgate") : name;
}

// A relative path has a side effect here: getWritablePath creates the writable directory if it is
// missing, even when the caller only wants to remove something.
std::string FileUtils::writePathFor(const std::string& path) const {
    return isAbsolutePath(path) ? path : getWritablePath() + path;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* bytes, size_t size) const {
    if (path.empty()) {
        ENGINE_LOGE(kTag, "cannot write a file with an empty name");
        return false;
    }
    std::string target = writePathFor(path);
    std::string dir = parentOf(target);
    std::string base = target.substr(target.find_last_of('/') + 1);

    // Unique per process and call, hidden, in the target's own directory so
    // the rename never crosses a file system.
    static std::atomic<unsigned> counter{0};
    // For "/save/a.dat", process 42 and the first call, this gives "/save/.a.dat.tmp-42-0".
    std::string temp =
        dir + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));

    // O_EXCL makes the open fail if the name is already taken, so an existing file is never
    // overwritten here.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        ENGINE_LOGE(kTag, "cannot write %s: creating the temp file failed: %s", target.c_str(),
                    std::strerror(errno));
        return false;
    }
    // Remembers the first step that failed. Later steps are then skipped, except that the
    // descriptor is still closed and the temp file removed.
    const char* failedStep = nullptr;
    int error = 0;
    // Null bytes count as size 0 and produce an empty file, which is what an empty Data passes.
    if (!writeAll(fd, static_cast<const unsigned char*>(bytes), bytes ? size : 0)) {
        failedStep = "writing";
    } else if (::fsync(fd) != 0) {
        failedStep = "syncing";
    }
    // Saved before close, which may overwrite errno.
    if (failedStep) error = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "closing";
        error = errno;
    }
    // Comes after the sync, so the target's name is not switched to content that has yet to reach
    // the disk.
    if (!failedStep && ::rename(temp.c_str(), target.c_str()) != 0) {
        failedStep = "renaming";
        error = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        ENGINE_LOGE(kTag, "cannot write %s: %s the temp file failed: %s", target.c_str(), failedStep,
                    std::strerror(error));
        return false;
    }
    // The rename is only durable once the directory entry is on disk too.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the directory does not change the result, since the new content is
    // already in place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    std::string target = writePathFor(path);
    if (::unlink(target.c_str()) == 0) return true;
    // A missing file returns false without an error line; other failures are logged.
    if (errno != ENOENT) ENGINE_LOGE(kTag, "cannot remove %s: %s", target.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string target = isAbsolutePath(path) ? path : getWritablePath() + path;
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    // The disk decides the result, because create_directories also returns false when the
    // directory was already there.
    if (isDirectory(target)) return true;
    ENGINE_LOGE(kTag, "cannot create the directory %s: %s", target.c_str(),
                ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string target = writePathFor(path);
    std::error_code ec;
    // Removing something that does not exist is no error for remove_all, so a missing directory
    // counts as success.
    std::filesystem::remove_all(target, ec);
    if (!ec && !isDirectory(target)) return true;
    ENGINE_LOGE(kTag, "cannot remove the directory %s: %s", target.c_str(),
                ec ? ec.message().c_str() : "it is still there");
    return false;
}

}  // namespace engine
