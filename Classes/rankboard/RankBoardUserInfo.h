#pragma once

#include <cstdint>
#include <string>

#include "bridge/JsonUtils.h"

// The player-info record: sent as the "uinfo" field of the rank requests and
// held, as JSON text, in the "i" member of every row the server returns.
class UserInfoRemote : public rapidjson::Utils::Serialize {
public:
    ~UserInfoRemote() override = default;

    // Takes "score" (integer), "countryCode" and "nick" (strings) where they
    // are present with that kind; every other member keeps its value.
    // Always true.
    bool read(const rapidjson::Value& value) override;
    // Adds "score", "countryCode", "nick" in that order. Always true.
    bool write(rapidjson::Value& value, rapidjson::Utils::Allocator& allocator) const override;

    // From the rank board's country code and the player data's nickname and
    // high score.
    void updateData();
    // updateData, then the record's compact JSON text.
    std::string praseJson();

    std::string countryCode;
    std::string nick;
    int32_t score = 0;
};

// One row of a rank list as the server sends it: {"r": rank, "u": uid,
// "i": player-info JSON text, "s": score}.
class RankBoardUserInfo : public rapidjson::Utils::Serialize {
public:
    ~RankBoardUserInfo() override = default;

    // Each member is taken only when it has its kind. "u" may also be any
    // JSON integer (signed, unsigned or 64-bit), which becomes its decimal
    // text; another kind leaves `uid`. "i" must be a string holding JSON: an
    // object (or array) is read into `userInfo`; empty text, JSON null, a
    // parse error or any other value leave it. Always true.
    bool read(const rapidjson::Value& value) override;
    // Adds "r", "u" and "i" (the player info as JSON text); "s" is not
    // written. Always true.
    bool write(rapidjson::Value& value, rapidjson::Utils::Allocator& allocator) const override;

    int32_t rank = -1;  // 1-based place on the board; -1 until read
    std::string uid;
    UserInfoRemote userInfo;
    int32_t score = 0;
};
