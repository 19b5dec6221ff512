#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rankboard/RankBoardUserInfo.h"

namespace engine {
class HttpResponse;
}

// The game's client of the server's rank board: keeps the player registered,
// posts the best classic score, pulls the global and the country top rows of
// the month for the rank form, and looks the player's country up from a
// geo-IP service (ServiceAddresses::geoIp).
//
// Requests are form POSTs to SDKConfig::serverUrl + "/api/rank/..." +
// "?appid=" (the app id percent-encoded), their bodies built by
// engine::buildFormBody, so a typed nickname or a reply's country code can
// never add or override a field. At most one request of each kind is in
// flight (the in-flight flags), and one geo-IP lookup. The player's uid is
// sent but never logged; a reply quoted in a log line is cut short, its
// control bytes escaped and the uid masked. Main thread only.
class RankBoardSystem {
public:
    enum RequestCommand : int32_t { REGIST = 0, PULL_GLOBAL = 1, PULL_LOCAL = 2, PUSH = 3 };
    enum RankBoardType : int32_t { ALL = 0, MONTH = 1 };
    // (success, text): on success the reply body; else why it failed.
    using Callback = std::function<void(bool success, const std::string& text)>;

    static constexpr const char* kNameFile = "name.txt";
    static constexpr const char* kGlobalListEvent = "UIFormRankBoardGlobalInitList";
    static constexpr const char* kLocalListEvent = "UIFormRankBoardLocalInitList";

    static RankBoardSystem* getInstance();
    // Tests: the next getInstance builds a fresh client; replies still on
    // their way to this one are dropped when they arrive.
    static void destroyInstance();

    // Boot: the default names, the nickname flag and the uid (SDKConfig::uuid),
    // then the geo-IP lookup, whose reply registers the player.
    void load();
    // "name.txt" split at ";"; a missing file leaves no names.
    void initDefaultNameList();
    // Starts the geo-IP lookup unless one is in flight. Its reply sets the
    // country code (when it holds one), marks the code ready and registers
    // the player unless registered.
    void initCountryCode();

    bool rankBoardOpen() const;  // the high score is not 0
    // Asks for the country code while it is not ready; true when the SDK
    // reports a network and the code is ready now.
    bool hasNetwork();
    std::vector<RankBoardUserInfo>& getAllUserInfo() { return _allUserInfo; }
    std::vector<RankBoardUserInfo>& getCountryUserInfo() { return _countryUserInfo; }
    const RankBoardUserInfo& getSelfInfo() const { return _selfInfo; }
    bool isSelf(const std::string& uid) const { return uid == _uid; }
    const std::string& getCountryCode() const { return _countryCode; }

    // The rank form's refresh: register when needed, push when needed, pull.
    void updateUserInfo();
    void pushRankBoardData();
    void pullGlobalInfo();
    void pullLocalInfo();
    void registerUserInfo();
    void registerUserInfo(Callback callback);
    void pushRankBoardData(Callback callback);
    void pullRankBoardGlobalData(Callback callback);
    void pullRankBoardLocalData(Callback callback);
    void pullRankBoardData(bool local);

    bool getFirstPopNickName() const { return _firstPopNickName; }
    // Also stores the flag in the player data (no save).
    void setFirstPopNickName(bool value);
    // A uniformly drawn default name; "" when there is none.
    std::string randomFormDefaultName() const;

    std::string getUrl(RequestCommand command) const;
    std::string getMessage(RequestCommand command);
    // {"allrak":"allrak"}, {"month":"YYYYMM"} (local date), else "\"}".
    std::string getExData(RankBoardType type) const;
    // True for a JSON object whose "status" is the integer 1. Text that is
    // not JSON also logs one line (cut short, no uid).
    bool checkResponseData(const std::string& text) const;
    // Empties the target rows, then reads a pull reply: row 0 is the
    // player's own, the others are appended. False for a reply that is not
    // an object with "status", "msg" and a "data" array.
    bool parseUserInfo(const std::string& text, bool local);

    bool isRegistered() const { return _isRegistered; }
    bool isCountryCodeReady() const { return _isCountryCodeReady; }
    bool isCountryLookupInFlight() const { return _isCountryLookup; }
    bool isPush() const { return _isPush; }
    bool isLocalPull() const { return _isLocalPull; }
    bool isGlobalPull() const { return _isGlobalPull; }
    bool isRegist() const { return _isRegist; }
    int32_t getLastPushScore() const { return _lastPushScore; }
    const std::vector<std::string>& getDefaultNames() const { return _defaultNames; }

private:
    RankBoardSystem() = default;

    void send(RequestCommand command, bool& inFlight, const char* inFlightText, Callback callback);
    void onCountryCode(const engine::HttpResponse& response);
    // The reply's text fit for a log line.
    std::string excerpt(const std::string& text) const;
    // checkResponseData with the reason of a refusal.
    bool checkReply(const std::string& text, std::string& why) const;
    void pull(bool local);

    static RankBoardSystem* _instance;

    std::vector<std::string> _defaultNames;
    std::vector<RankBoardUserInfo> _allUserInfo;
    std::vector<RankBoardUserInfo> _countryUserInfo;
    RankBoardUserInfo _selfInfo;
    std::string _countryCode = "WW";
    std::string _uid;
    std::string _boardTag = "Rank";
    bool _isRegistered = false;
    bool _isCountryCodeReady = false;
    bool _isPush = false;
    bool _isLocalPull = false;
    bool _isGlobalPull = false;
    bool _isRegist = false;
    bool _isCountryLookup = false;  // a geo-IP request is in flight
    bool _firstPopNickName = false;
    int32_t _lastPushScore = 0;
    // Replies hold it weakly: one arriving after destroyInstance does nothing.
    std::shared_ptr<char> _lifeToken = std::make_shared<char>();
};
