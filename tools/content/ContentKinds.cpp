#include "tools/content/ContentKinds.h"
#include "tools/content/AtlasWriter.h"
#include "tools/content/BitmapFontWriter.h"
#include "tools/content/InterfaceKinds.h"

#include <rapidjson/error/en.h>

namespace content {

const std::vector<ContentKind>& contentKinds() {
    static const std::vector<ContentKind> kinds = {
        {"gamedata", buildGameData, "editor game tables (gamedata.bin)"},
        {"questvar", buildQuestVar, "system variables (Scene/questvar.bin)"},
        {"sceneconfig", buildSceneConfig, "common scene data (Scene/scene.config)"},
        {"aidata", buildAIData, "AI types, states and condition/action blocks"},
        {"scene", buildSceneFile, "one scene of placed actors (Scene/<name>.sc)"},
        {"clip", buildClipAnimation, "clip animation (ANIMATION/<stem>.actor)"},
        {"png", buildPicture, "a small PNG picture painted from rectangles"},
        {"packedimage", buildPackedImage, "packed picture of a clip animation (vfs/<name>.bin)"},
        {"gameaction", buildGameAction, "game action library (gameaction.bin)"},
        {"skeletalaction", buildSkeletalAction, "action table of a skeleton (ANIMATION/<stem>.sp)"},
        {"music", buildSoundTable, "sound table (Scene/music.bin)"},
        {"i18n", buildLanguageIndex, "language tags, fonts and text keys (i18n/i18n.bin)"},
        {"i18ntexts", buildLanguageTexts, "one language's texts (i18n/<tag>/data.bin)"},
        {"uiform", buildUIForms, "UI layouts (UI/uiform.bin)"},
        {"uicontrol", buildUIControls, "UI control types and records (UI/uicontrol.bin)"},
        {"teach", buildTeachData, "tutorial data (teachData.bin)"},
        {"meta", buildPieceIndex, "piece index of a redirected resource (<path>.meta)"},
        {"particle", buildParticleData, "particle effects (ParticleEx/particle.bin)"},
        {"flyer", buildFlyerData, "flyer data (Scene/flyer.bin)"},
        {"particleimage", buildParticleImage, "a soft particle sprite (PNG)"},
        {"atlas", buildAtlas, "sprite frames of an atlas (<name>.plist)"},
        {"atlaspage", buildAtlasPage, "the page picture of an atlas (<name>.png)"},
        {"atlasframe", buildAtlasFrame, "one atlas frame drawn alone (PNG)"},
        {"fnt", buildBitmapFont, "a bitmap font's text description (<name>.fnt)"},
        {"fntpage", buildBitmapFontPage, "a bitmap font's page picture (PNG)"},
    };
    return kinds;
}

const ContentKind* findContentKind(const std::string& name) {
    for (const ContentKind& kind : contentKinds())
        if (name == kind.name) return &kind;
    return nullptr;
}

bool buildContent(const std::string& kind, const std::string& jsonText, std::vector<unsigned char>& out,
                  std::string& error) {
    out.clear();
    const ContentKind* found = findContentKind(kind);
    if (!found) {
        error = "unknown kind \"" + kind + "\"";
        return false;
    }
    rapidjson::Document document;
    document.Parse(jsonText.c_str(), jsonText.size());
    if (document.HasParseError()) {
        error = std::string("malformed JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    BinaryWriter writer;
    try {
        found->build(document, writer);
    } catch (const BuildError& e) {
        error = e.what();
        return false;
    }
    out = std::move(writer.bytes());
    return true;
}

}  // namespace content
