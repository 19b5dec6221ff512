// content-builder <kind> <source.json> <output>
//
// Writes one data file of the sample content pack from its readable source.
// `content-builder --list` prints the kinds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/content/ContentKinds.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: content-builder <kind> <source.json> <output>\nkinds:\n");
    for (const content::ContentKind& kind : content::contentKinds())
        std::fprintf(stderr, "  %-12s %s\n", kind.name, kind.summary);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const content::ContentKind& kind : content::contentKinds()) std::printf("%s\n", kind.name);
        return 0;
    }
    if (argc != 4) return usage();
    const std::string kind = argv[1], sourcePath = argv[2], outputPath = argv[3];

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "content-builder: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<unsigned char> bytes;
    std::string error;
    if (!content::buildContent(kind, source, bytes, error)) {
        std::fprintf(stderr, "content-builder: %s: %s\n", sourcePath.c_str(), error.c_str());
        if (!content::findContentKind(kind)) usage();
        return 1;
    }
    // Written beside the target and renamed over it, so a failed build never
    // leaves a half-written asset that looks up to date.
    const std::string temp = outputPath + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "content-builder: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outputPath.c_str()) != 0) {
        std::fprintf(stderr, "content-builder: cannot write %s\n", outputPath.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
