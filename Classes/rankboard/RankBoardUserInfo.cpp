/*
 * Converts a rank-list row, and the player record nested inside it, between JSON and fields. The
 * record sits in the row as JSON text within a string, so reading a row parses a second document
 * and writing one serialises the record first. The record can also be refilled from the live
 * player data just before it is turned into text.
 */
#include "rankboard/RankBoardUserInfo.h"

#include <rapidjson/document.h>

#include "engine/platform/JsonText.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "rankboard/RankBoardSystem.h"

using rapidjson::Utils;

bool UserInfoRemote::read(const rapidjson::Value& value) {
    Utils::read(value, "score", score);
    Utils::read(value, "countryCode", countryCode);
    Utils::read(value, "nick", nick);
    return true;
}

bool UserInfoRemote::write(rapidjson::Value& value, Utils::Allocator& allocator) const {
    Utils::write(value, "score", score, allocator);
    Utils::write(value, "countryCode", countryCode, allocator);
    Utils::write(value, "nick", nick, allocator);
    return true;
}

void UserInfoRemote::updateData() {
    countryCode = RankBoardSystem::getInstance()->getCountryCode();
    const uiData* player = kx::SingletonT<uiData>::getInstance();
    nick = player->UserDefault_NickName;
    score = player->HighestScore;
}

std::string UserInfoRemote::praseJson() {
    updateData();
    return to_string();
}

bool RankBoardUserInfo::read(const rapidjson::Value& value) {
    // FindMember below requires an object, so any other kind leaves here with the row unchanged.
    if (!value.IsObject()) return true;
    Utils::read(value, "r", rank);
    auto u = value.FindMember("u");
    if (u != value.MemberEnd()) {
        // The signed test comes first, so the unsigned branch only sees values above the signed
        // 64-bit maximum. A numeric 42 becomes the text "42".
        if (u->value.IsString())
            uid.assign(u->value.GetString(), u->value.GetStringLength());
        else if (u->value.IsInt64())
            uid = std::to_string(u->value.GetInt64());
        else if (u->value.IsUint64())
            uid = std::to_string(u->value.GetUint64());
    }
    std::string info;
    if (Utils::read(value, "i", info) && !info.empty()) {
        // Outside text inside outside text: parsed like every reply.
        rapidjson::Document doc;
        // UserInfoRemote::read does not check the kind itself, so text such as 5, which parses but
        // is no record, is stopped here.
        if (engine::parseJsonText(info, doc) && (doc.IsObject() || doc.IsArray())) userInfo.read(doc);
    }
    Utils::read(value, "s", score);
    return true;
}

bool RankBoardUserInfo::write(rapidjson::Value& value, Utils::Allocator& allocator) const {
    Utils::write(value, "r", rank, allocator);
    Utils::write(value, "u", uid, allocator);
    Utils::write(value, "i", userInfo.to_string(), allocator);
    return true;
}
