#pragma once

#include <string>
#include <vector>

#include "tools/content/BinaryWriter.h"
#include "tools/content/JsonSource.h"

namespace content {

// Writes one file from its JSON source; throws BuildError at a bad value.
using BuildFunc = void (*)(const Json& source, BinaryWriter& out);

// One kind of file the builder writes. A new format is a new source file with
// its build function and one line in the table of ContentKinds.cpp.
struct ContentKind {
    const char* name;  // the first argument of content-builder
    BuildFunc build;
    const char* summary;
};

const std::vector<ContentKind>& contentKinds();
const ContentKind* findContentKind(const std::string& name);

// Parses the JSON text and writes it as `kind`. False, with the reason in
// `error`, for an unknown kind, malformed JSON or a value the format cannot
// hold; `out` is then left empty.
bool buildContent(const std::string& kind, const std::string& jsonText, std::vector<unsigned char>& out,
                  std::string& error);

// The build functions of the table.
void buildGameData(const Json& source, BinaryWriter& out);
void buildQuestVar(const Json& source, BinaryWriter& out);
void buildSceneConfig(const Json& source, BinaryWriter& out);
void buildAIData(const Json& source, BinaryWriter& out);
void buildSceneFile(const Json& source, BinaryWriter& out);
void buildClipAnimation(const Json& source, BinaryWriter& out);
void buildPicture(const Json& source, BinaryWriter& out);
void buildPackedImage(const Json& source, BinaryWriter& out);
void buildGameAction(const Json& source, BinaryWriter& out);
void buildSkeletalAction(const Json& source, BinaryWriter& out);
void buildParticleData(const Json& source, BinaryWriter& out);
void buildFlyerData(const Json& source, BinaryWriter& out);
void buildParticleImage(const Json& source, BinaryWriter& out);

}  // namespace content
