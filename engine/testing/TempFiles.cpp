/*
 * Gives tests throwaway directories and points engine-wide settings at them for the life of an
 * object. TempDir owns a directory; the other classes hold one, save the current setting on
 * construction and put it back in their destructor bodies. Members are destroyed after that body,
 * so the setting leaves the directory before its files are removed. Nested objects must go in
 * reverse order of creation, or an older saved value replaces a newer one.
 */
#include "engine/testing/TempFiles.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace engine {
namespace testing {
namespace {
const char* kTag = "TempFiles";
}

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR gives /tmp.
    std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    if (base.back() != '/') base.push_back('/');
    std::string pattern = base + "engine-test-XXXXXX";
    // mkdtemp writes the unique name over the six X's in place, so it needs the string's own
    // mutable buffer.
    if (::mkdtemp(pattern.data())) {
        _path = pattern + "/";
    } else {
        ENGINE_LOGE(kTag, "cannot create a temp directory under %s", base.c_str());
    }
}

TempDir::~TempDir() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
    if (ec) ENGINE_LOGE(kTag, "cannot remove %s: %s", _path.c_str(), ec.message().c_str());
}

std::string TempDir::write(const std::string& relativePath, const std::string& bytes) const {
    std::string full = fullPath(relativePath);
    std::error_code ec;
    // An error here is not reported by itself; it shows when fopen fails below.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) {
        ENGINE_LOGE(kTag, "cannot write %s", full.c_str());
        return full;
    }
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return full;
}

std::string TempDir::write(const std::string& relativePath, const std::vector<unsigned char>& bytes) const {
    return write(relativePath, std::string(bytes.begin(), bytes.end()));
}

// The whole list is saved, so roots that a test adds during the object's life are dropped as well.
TempAssetRoot::TempAssetRoot() : _savedRoots(FileUtils::getInstance()->getSearchPaths()) {
    FileUtils::getInstance()->addSearchPath(_dir.path(), true);
}

TempAssetRoot::~TempAssetRoot() { FileUtils::getInstance()->setSearchPaths(_savedRoots); }

TempWritablePath::TempWritablePath() : _savedOverride(FileUtils::getInstance()->getWritablePathOverride()) {
    FileUtils::getInstance()->setWritablePath(_dir.path());
}

TempWritablePath::~TempWritablePath() { FileUtils::getInstance()->setWritablePath(_savedOverride); }

// _dir is declared before _path, so the directory exists when the file name is appended to it.
TempSettingsFile::TempSettingsFile(const std::string& fileName)
    : _path(_dir.path() + fileName), _savedOverride(SettingsStore::getInstance()->getFilePathOverride()) {
    SettingsStore::setFilePath(_path);
}

TempSettingsFile::~TempSettingsFile() {
    // Closed before the directory goes, and pointed back without opening:
    // the store the test found is opened again only when someone uses it.
    SettingsStore::setFilePath(_savedOverride);
}

void TempSettingsFile::reopen() const { SettingsStore::reopen(_path); }

}  // namespace testing
}  // namespace engine
