#pragma once

#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"

namespace kx {

// Resource redirection: any asset "<path>" may be replaced by a piece-index
// file "<path>.meta" that names two other files; the content is the first
// piece, its head XORed with a key byte, followed by the second piece. All of
// key, head length and piece names come from the ".meta" file (the names are
// stored scrambled); nothing is built into the program. This is obfuscation,
// not protection: there is no integrity check.
//
// Where it applies: only to files inside the asset root (the application's
// asset directory, never inferred from the search roots), and the pieces of a
// ".meta" must be relative paths inside that root (no absolute path, no ".."
// component). A ".meta" in any other searched directory (a writable or
// download directory) is never consulted, so it cannot replace an asset.
//
// The file delegate answering the engine's reads: a file inside the root with
// a ".meta" beside it is assembled; every other file is read by the delegate
// that was installed before it.
class FileUtilsExtendAndroid : public engine::FileUtilsDelegate {
public:
    FileUtilsExtendAndroid(std::string assetRoot, std::shared_ptr<engine::FileUtilsDelegate> base);

    // True when the asset root is an existing directory given by an absolute path.
    bool init();

    // The whole content of a full path, redirected when it has a ".meta".
    bool getContents(const std::string& fullPath, engine::Data& out) const override;
    // True for a file on disk and for one made up by a ".meta" inside the root.
    bool exists(const std::string& fullPath) const override;

    // Assembles the content a piece-index file describes (a full path inside
    // the asset root). False, with one error line and `out` empty, for a
    // malformed ".meta", a refused or missing piece, a first piece shorter
    // than its scrambled head, or a ".meta" that leads back to itself.
    bool assemble(const std::string& metaFullPath, engine::Data& out) const;

    // The asset root, normalised, with a trailing '/'.
    const std::string& getAssetRoot() const { return _root; }
    // The normalised path when it lies inside the asset root; empty otherwise.
    std::string insideRoot(const std::string& fullPath) const;
    // Whether a piece name from a ".meta" may be read: relative, no "..".
    static bool isAcceptedPiecePath(const std::string& piece);

private:
    // The ".meta" full path for a file inside the root that has one; empty otherwise.
    std::string metaFor(const std::string& fullPath) const;

    std::string _root;
    std::shared_ptr<engine::FileUtilsDelegate> _base;  // never null
};

// Installs the redirection once, before any data is read (the launch does it).
// Reached through SingletonT<FileEncryptManager>.
class FileEncryptManager {
public:
    // The first call installs the delegate over the asset root; with no root
    // set, or one that is not an absolute path to a directory, the engine's
    // own reads stay (one error line saying which). Later calls do nothing.
    void active();
    bool isActive() const { return _active; }

    // The asset root the delegate serves. Unless set here, the application's
    // asset directory (`FileUtils::getAssetDirectory`, set by the platform
    // glue) at the time of active(); the search roots play no part.
    void setAssetRoot(const std::string& root) { _assetRoot = root; }

    // The content described by a piece-index file, given as a full path or
    // as a name relative to the asset root; empty when it cannot be assembled.
    engine::Data getUnencryptData(const std::string& metaPath);
    std::string getUnencryptString(const std::string& metaPath);

    // Puts back the delegate that was installed before active() and forgets
    // the activation (tests between cases).
    void reset();

private:
    std::string resolvedRoot() const;

    bool _active = false;
    std::string _assetRoot;                                // empty: the application's asset directory
    std::shared_ptr<FileUtilsExtendAndroid> _delegate;     // null unless installed
    std::shared_ptr<engine::FileUtilsDelegate> _previous;  // what active() replaced
};

}  // namespace kx
