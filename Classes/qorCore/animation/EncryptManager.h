#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace kx {

// Loads the packed pictures of clip animations: beside each picture the assets
// hold "<name>.bin", an 8-byte header (length, kind) and the picture's bytes.
// Kind 0 is a PNG with its fixed signature and its closing end chunk cut off,
// which the loader puts back; kind 1 is a whole picture file.
//
// Nothing in the file is enciphered, whatever the class name says: the
// packing only strips constant bytes, so it is no protection of the assets.
//
// Textures go into the engine's texture cache under the ".bin" name, so each
// packed picture is read and decoded once per process.
class EncryptManager {
public:
    enum PackedKind : int { PackedPngBody = 0, PackedImageFile = 1 };

    EncryptManager() = default;

    // The texture of the picture at `path` (e.g. "vfs/a.png", read from
    // "vfs/a.bin"); null when the packed file is missing, damaged or does not
    // decode, and nothing is cached then.
    engine::Texture2D* addEncryptImage(const std::string& path);

    // The key and file name of a picture: everything from the last "." of
    // the whole path on becomes ".bin", a path without "." stays as it is.
    // The last "." may stand in a folder name: "dir.old/pic" gives "dir.bin".
    // Stored assets are named by this rule, so it is kept as it is.
    static std::string packedImageKey(const std::string& path);

    // The encoded picture inside a packed file's bytes: the PNG rebuilt for
    // kind 0, the payload itself for kind 1. False (out emptied) for a kind
    // other than these, or a length that is negative or runs past the data.
    static bool unpackImageData(const unsigned char* bytes, size_t size, std::vector<unsigned char>& out,
                                std::string& error);
};

}  // namespace kx
