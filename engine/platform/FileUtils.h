#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The bytes of a whole file. Empty (isNull) when the file could not be read or
// holds nothing; a reader that needs to tell those apart asks isFileExist.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}
    Data(const void* bytes, size_t size);

    // Null while empty, so a caller may test the pointer alone.
    const unsigned char* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    unsigned char* getBytes() { return _bytes.empty() ? nullptr : _bytes.data(); }
    size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }
    void clear() { _bytes.clear(); }

    const std::vector<unsigned char>& bytes() const { return _bytes; }
    std::vector<unsigned char>& bytes() { return _bytes; }
    std::string toString() const {
        return std::string(reinterpret_cast<const char*>(_bytes.data()), _bytes.size());
    }

private:
    std::vector<unsigned char> _bytes;
};

// The raw reads under FileUtils. Every read of an asset, by the game or by the
// engine's own loaders (images, property lists, fonts, skeleton files...),
// reaches the disk through the installed delegate, so one delegate can change
// what every reader sees.
//
// What a delegate receives: always a *full path*, never a caller's relative
// name. For a relative name FileUtils walks the search roots and asks
// `exists(root + name)` for each candidate in order; the first candidate that
// exists becomes the full path, and `getContents` is then asked for that one.
// An absolute name is passed to both as it is. So a delegate that makes up a
// file (one that does not exist on disk under that name) only has to answer
// `exists` for it, and the file is found in its root like any other.
//
// A delegate that needs the disk itself (other files beside the one asked
// for, without going through itself again) uses
// `FileUtils::getInstance()->getDefaultDelegate()`; to resolve another relative
// name it may use `fullPathForFilename`, which calls only `exists`. Reading
// through FileUtils from inside `getContents` goes through the delegate again,
// which is what a delegate wants when the other file may itself be replaced.
class FileUtilsDelegate {
public:
    virtual ~FileUtilsDelegate() = default;
    // Fills `out` with the whole file and returns true; returns false (with
    // `out` empty) when the file cannot be read. May be called from any thread
    // the engine reads files on.
    virtual bool getContents(const std::string& fullPath, Data& out) const = 0;
    // Whether `fullPath` names a readable regular file (a directory does not count).
    virtual bool exists(const std::string& fullPath) const = 0;
};

// The default delegate: reads the disk.
class DiskFileReader : public FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, Data& out) const override;
    bool exists(const std::string& fullPath) const override;
};

// Asset lookup, whole-file reads and the writable directory.
//
// Reading side: a relative name is looked up in the ordered search roots (the
// first root that has it wins); an absolute name ("/...") is taken as it is.
// Lookups are not cached, so files written or removed later are seen at once.
//
// Writing side (writeFileAtomically, removeFile, createDirectory,
// removeDirectory): an absolute path is taken as it is; a relative path is
// taken under the writable path. Writes never go through the delegate.
class FileUtils {
public:
    static FileUtils* getInstance();

    // --- search roots -----------------------------------------------------
    // Each root is kept absolute and normalised, with a trailing '/': a
    // relative root is taken against the working directory when it is set
    // (an empty one is the working directory itself), so every full path
    // handed out stays valid whatever reads it later. Empty by default:
    // relative names are found nowhere until the host (runner, test) adds its
    // asset folder.
    void setSearchPaths(const std::vector<std::string>& roots);
    std::vector<std::string> getSearchPaths() const;
    // Appends a root, or puts it first when `front` is set (made absolute likewise).
    void addSearchPath(const std::string& root, bool front = false);

    // --- the application's asset directory --------------------------------
    // Where the application's own packaged files lie (the runner's --assets).
    // Set by the platform glue before launch, independent of the search roots
    // and their order; absolute and normalised with a trailing '/' like a
    // root; empty (the default) restores "none set".
    void setAssetDirectory(const std::string& dir);
    std::string getAssetDirectory() const;

    // --- lookup and reads -------------------------------------------------
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // The path up to its last '/': "/" for a file in the root, "." for a bare name.
    static std::string parentOf(const std::string& path);
    // Whether the path names an existing directory on disk (no delegate).
    static bool isDirectory(const std::string& path);
    // The full path of the first candidate that exists, empty when none does.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }
    // Disk only: absolute, or the first search root holding such a directory.
    bool isDirectoryExist(const std::string& dirPath) const;

    // The whole file; empty (with a warning line) when it is missing or unreadable.
    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // --- delegate ---------------------------------------------------------
    // Installs the delegate every read goes through; null restores the disk
    // reader. Returns the one installed before, so a caller can put it back.
    std::shared_ptr<FileUtilsDelegate> setDelegate(std::shared_ptr<FileUtilsDelegate> delegate);
    // The installed delegate (the disk reader when none was set).
    std::shared_ptr<FileUtilsDelegate> getDelegate() const;
    // The disk reader, whatever delegate is installed.
    const FileUtilsDelegate& getDefaultDelegate() const { return *_diskReader; }

    // --- writable directory -----------------------------------------------
    // A directory with a trailing '/', created when missing. By default
    // $XDG_DATA_HOME/<app>/, or ~/.local/share/<app>/ when that is unset.
    std::string getWritablePath() const;
    // Empty restores the default.
    void setWritablePath(const std::string& dir);
    // What setWritablePath set; empty while the default is used.
    std::string getWritablePathOverride() const;
    // The <app> folder of the default writable path.
    void setApplicationName(const std::string& name);

    // --- writes -----------------------------------------------------------
    // Writes a temp file beside the target, syncs it, renames it over the
    // target and syncs the directory: readers see the old content or the new,
    // never a mix. Returns false (old content kept, temp file removed, one
    // error line) on any failure. The parent directory must exist.
    bool writeFileAtomically(const std::string& path, const void* bytes, size_t size) const;
    bool writeFileAtomically(const std::string& path, const Data& data) const {
        return writeFileAtomically(path, data.getBytes(), data.getSize());
    }
    bool writeFileAtomically(const std::string& path, const std::string& text) const {
        return writeFileAtomically(path, text.data(), text.size());
    }
    // True when a file was removed; false when there was none or it could not be.
    bool removeFile(const std::string& path) const;
    // Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Removes the directory with everything in it; true when it is gone afterwards.
    bool removeDirectory(const std::string& path) const;

private:
    FileUtils();
    std::string writePathFor(const std::string& path) const;
    std::string defaultWritablePath() const;

    mutable std::mutex _mutex;              // guards the fields below; reads may come from other threads
    std::vector<std::string> _searchRoots;  // absolute, each ending with '/'
    std::string _assetDirectory;            // absolute with a trailing '/'; empty: none set
    std::shared_ptr<FileUtilsDelegate> _diskReader;  // never null, never replaced
    std::shared_ptr<FileUtilsDelegate> _delegate;    // never null: the disk reader by default
    std::string _writablePath;                       // empty: the default
    std::string _appName = "marrowgate";
};

}  // namespace engine
