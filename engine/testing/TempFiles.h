#pragma once

#include <string>
#include <vector>

namespace engine {
namespace testing {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes. `path()` ends with '/'.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return _path; }
    // Writes `bytes` at `relativePath` (parent folders created); returns the full path.
    std::string write(const std::string& relativePath, const std::string& bytes) const;
    std::string write(const std::string& relativePath, const std::vector<unsigned char>& bytes) const;
    std::string fullPath(const std::string& relativePath) const { return _path + relativePath; }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

private:
    std::string _path;  // empty when the directory could not be made
};

// A temp asset root: put first in the file utilities' search roots for the
// object's life; the roots are restored exactly and the files removed after.
class TempAssetRoot {
public:
    TempAssetRoot();
    ~TempAssetRoot();
    const std::string& path() const { return _dir.path(); }
    std::string write(const std::string& relativePath, const std::string& bytes) const {
        return _dir.write(relativePath, bytes);
    }
    std::string write(const std::string& relativePath, const std::vector<unsigned char>& bytes) const {
        return _dir.write(relativePath, bytes);
    }
    std::string fullPath(const std::string& relativePath) const { return _dir.fullPath(relativePath); }

    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

private:
    TempDir _dir;
    std::vector<std::string> _savedRoots;
};

// A temp writable directory for the file utilities; the previous setting is
// restored after.
class TempWritablePath {
public:
    TempWritablePath();
    ~TempWritablePath();
    const std::string& path() const { return _dir.path(); }

    TempWritablePath(const TempWritablePath&) = delete;
    TempWritablePath& operator=(const TempWritablePath&) = delete;

private:
    TempDir _dir;
    std::string _savedOverride;  // what the writable path was set to ("" = the default)
};

// Points the settings store at a fresh database in a temp directory (opened
// on first use); afterwards the store is closed, pointed back at the file it
// used before and the temp files are removed.
class TempSettingsFile {
public:
    explicit TempSettingsFile(const std::string& fileName = "settings.sqlite");
    ~TempSettingsFile();
    // The database file.
    const std::string& path() const { return _path; }
    const std::string& directory() const { return _dir.path(); }
    // Closes the store and opens the same file again, as a restart would.
    void reopen() const;

    TempSettingsFile(const TempSettingsFile&) = delete;
    TempSettingsFile& operator=(const TempSettingsFile&) = delete;

private:
    TempDir _dir;
    std::string _path;
    std::string _savedOverride;
};

}  // namespace testing
}  // namespace engine
