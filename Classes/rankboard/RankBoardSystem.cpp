/*
 * Talks to the rank server through asynchronous requests. A refresh is a chain of callbacks:
 * register if needed, push the score if it changed, then pull both lists; a failed registration or
 * push ends it with a log line. The four request kinds share one send method, which takes path and
 * tag from a table, guards the kind with its own flag and turns the reply into a success flag with
 * text. Parsed rows land in two lists and a record of the player's own row, and a named UI event
 * follows. Reply handlers hold a weak token, so none touches a deleted instance.
 */
#include "rankboard/RankBoardSystem.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "app/ServiceAddresses.h"
#include "bridge/CorvanSDK.h"
#include "bridge/SDKConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpForm.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/JsonText.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/Http.h"
#include "rundata/Tools.h"

namespace {
const char* const kTag = "RankBoardSystem";
// The longest piece of a reply a log line quotes.
constexpr size_t kExcerptBytes = 160;

struct Request {
    const char* path;
    const char* tag;
};
// Indexed by RequestCommand, so the entries must keep the enum's order: PULL_LOCAL is 2 and finds
// the third entry. The two pulls share a path but need distinct tags, because Http lets one reply
// through per pending tag.
const Request kRequests[] = {
    {"/api/rank/setUserInfo", "registUser"},
    {"/api/rank/getUserRakInfo", "pullGlobalRankData"},
    {"/api/rank/getUserRakInfo", "pullLocalRankData"},
    {"/api/rank/setRaktype", "pushRankData"},
};
// Null for a value outside the table, such as 4; getUrl then adds no path.
const Request* requestOf(RankBoardSystem::RequestCommand command) {
    const int i = static_cast<int>(command);
    return i >= 0 && i < static_cast<int>(std::size(kRequests)) ? &kRequests[i] : nullptr;
}

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
int highestScore() { return player()->HighestScore; }

void logFailure(const std::string& text) {
    ENGINE_LOGW(kTag, "----------RankBoardSystem : %s", text.c_str());
}

void fire(const char* event) {
    kx::SingletonT<kx::UIManager>::getInstance()->callUIRefreshFunctionsWithName(event, true);
}
}  // namespace

RankBoardSystem* RankBoardSystem::_instance = nullptr;

RankBoardSystem* RankBoardSystem::getInstance() {
    if (!_instance) _instance = new RankBoardSystem();
    return _instance;
}

void RankBoardSystem::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

// The uid is set before the lookup starts, because the lookup's reply may register the player and
// the registration body carries the uid.
void RankBoardSystem::load() {
    initDefaultNameList();
    _firstPopNickName = player()->IsFirstPopNickName;
    _uid = SDKConfig::uuid;
    initCountryCode();
}

void RankBoardSystem::initDefaultNameList() {
    _defaultNames = Tools::split(engine::FileUtils::getInstance()->getStringFromFile(kNameFile), ";");
}

void RankBoardSystem::initCountryCode() {
    // Every caller that finds the code not ready asks again; one lookup in
    // flight answers them all.
    if (_isCountryLookup) return;
    _isCountryLookup = true;
    auto request = engine::HttpRequest::create();
    request->setUrl(ServiceAddresses::geoIp);
    request->setMethod(engine::HttpMethod::Get);
    request->setTag("getCountryCode");
    std::weak_ptr<char> alive = _lifeToken;
    request->setResponseCallback([this, alive](engine::HttpClient*, const engine::HttpResponse& response) {
        if (alive.expired()) return;
        onCountryCode(response);
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(5.0);
    client->send(std::move(request));
}

void RankBoardSystem::onCountryCode(const engine::HttpResponse& response) {
    // Cleared before any return below, so after a failed lookup the next caller that needs the
    // code can start another.
    _isCountryLookup = false;
    if (!response.isSucceeded()) {
        ENGINE_LOGW(kTag, "getCountryCode failed : %s", response.getErrorText().c_str());
        return;
    }
    const std::string body = response.getBodyText();
    rapidjson::Document doc;
    std::string error;
    // An empty body skips the parse and leaves doc null, which ends in the branch that keeps the
    // present code and still marks it ready. Text that is not JSON returns here instead, so the
    // code stays not ready and is asked for again.
    if (!body.empty() && !engine::parseJsonText(body, doc, &error)) {
        ENGINE_LOGW(kTag, "getCountryCode GetParseError %s: %s", error.c_str(), excerpt(body).c_str());
        return;
    }
    // MemberEnd may be called only on an object, so IsObject is tested again before the
    // comparison; the default iterator is a mere placeholder.
    auto code = doc.IsObject() ? doc.FindMember("countryCode") : rapidjson::Value::MemberIterator();
    if (doc.IsObject() && code != doc.MemberEnd() && code->value.IsString()) {
        _countryCode.assign(code->value.GetString(), code->value.GetStringLength());
        ENGINE_LOGI(kTag, "getCountryCode CountryCode Success :  %s", excerpt(_countryCode).c_str());
    } else {
        ENGINE_LOGW(kTag, "getCountryCode: the reply holds no \"countryCode\" text, keeping %s: %s",
                    excerpt(_countryCode).c_str(), excerpt(body).c_str());
    }
    // In memory: it reaches the store with the player data's next save.
    player()->UserDefault_CountryCode = _countryCode;
    // Ready means that the lookup was answered, not that the answer named a country: the code may
    // still be the initial "WW".
    _isCountryCodeReady = true;
    if (!_isRegistered) registerUserInfo();
}

bool RankBoardSystem::rankBoardOpen() const { return highestScore() != 0; }

// The ready flag is set by the reply handler, so the call that starts the first lookup normally
// reports false and a later one true.
bool RankBoardSystem::hasNetwork() {
    if (!_isCountryCodeReady) initCountryCode();
    return CorvanSDK::isNetworkConnected() && _isCountryCodeReady;
}

// Does not wait for the country lookup. If a registration is already in flight, the callback gets
// a failure at once and this refresh ends with a log line.
void RankBoardSystem::updateUserInfo() {
    if (highestScore() == 0) return;
    if (!_isCountryCodeReady) initCountryCode();
    if (_isRegistered) {
        pushRankBoardData();
        return;
    }
    registerUserInfo([this](bool success, const std::string& text) {
        if (!success) {
            logFailure(text);
            return;
        }
        _isRegistered = true;
        pushRankBoardData();
    });
}

// An unchanged score needs no push: with 500 pushed last and 500 as the best, the lists are pulled
// at once, while a best of 620 is pushed first and the pulls follow its success. A failed push
// leaves _lastPushScore as it was, so the next refresh tries again.
void RankBoardSystem::pushRankBoardData() {
    if (_lastPushScore == highestScore()) {
        pullGlobalInfo();
        pullLocalInfo();
        return;
    }
    pushRankBoardData([this](bool success, const std::string& text) {
        if (!success) {
            logFailure(text);
            return;
        }
        _lastPushScore = highestScore();
        pullGlobalInfo();
        pullLocalInfo();
    });
}

void RankBoardSystem::pullGlobalInfo() { pull(false); }

void RankBoardSystem::pullLocalInfo() { pull(true); }

void RankBoardSystem::pull(bool local) {
    if (highestScore() == 0) return;
    if (!_isCountryCodeReady) initCountryCode();
    pullRankBoardData(local);
}

void RankBoardSystem::pullRankBoardData(bool local) {
    auto handle = [this, local](bool success, const std::string& text) {
        if (!success) {
            logFailure(text);
            return;
        }
        if (!parseUserInfo(text, local)) {
            logFailure(std::string(local ? "pullLocalRankData" : "pullGlobalRankData") +
                       ": the reply lacks \"status\", \"msg\" or a \"data\" array: " + excerpt(text));
            return;
        }
        // The list leaves out the player's own row, so a reply holding just that row fires no
        // event.
        if (!(local ? _countryUserInfo : _allUserInfo).empty())
            fire(local ? kLocalListEvent : kGlobalListEvent);
    };
    if (local)
        pullRankBoardLocalData(handle);
    else
        pullRankBoardGlobalData(handle);
}

// Used by the lookup's reply: it registers without pushing or pulling, which updateUserInfo does.
void RankBoardSystem::registerUserInfo() {
    registerUserInfo([this](bool success, const std::string& text) {
        if (success)
            _isRegistered = true;
        else
            logFailure(text);
    });
}

void RankBoardSystem::registerUserInfo(Callback callback) {
    send(REGIST, _isRegist, "-------------------------_isRegist = true", std::move(callback));
}

void RankBoardSystem::pushRankBoardData(Callback callback) {
    send(PUSH, _isPush, "-------------------------_isPush = true", std::move(callback));
}

void RankBoardSystem::pullRankBoardGlobalData(Callback callback) {
    send(PULL_GLOBAL, _isGlobalPull, "-------------------------_isGlobalPull = true", std::move(callback));
}

void RankBoardSystem::pullRankBoardLocalData(Callback callback) {
    send(PULL_LOCAL, _isLocalPull, "-------------------------_isLocalPull = true", std::move(callback));
}

// Each kind passes its own flag, so a push and a pull can overlap but two pushes cannot. A refused
// call reports failure at once, from inside send; an accepted one reports from the reply handler.
void RankBoardSystem::send(RequestCommand command, bool& inFlight, const char* inFlightText,
                           Callback callback) {
    if (inFlight) {
        if (callback) callback(false, inFlightText);
        return;
    }
    inFlight = true;
    const char* tag = requestOf(command)->tag;
    std::weak_ptr<char> alive = _lifeToken;
    Http::send(getUrl(command), getMessage(command), tag,
               [this, alive, tag, &inFlight, callback = std::move(callback)](
                   engine::HttpClient*, const engine::HttpResponse& response) {
                   // Must come first: inFlight refers to a member, so it dangles together with
                   // this once the instance is deleted.
                   if (alive.expired()) return;
                   if (callback) {
                       if (response.isSucceeded()) {
                           const std::string body = response.getBodyText();
                           std::string why;
                           // A transport success is not enough: the body must also carry status 1,
                           // or the callback gets the tag and the reason.
                           if (checkReply(body, why))
                               callback(true, body);
                           else
                               callback(false, std::string(tag) + ": " + why);
                       } else {
                           callback(false, std::string(tag) + " failed: " + response.getErrorText());
                       }
                   }
                   // Cleared after the callback, so a callback that sends the same kind again is
                   // refused, while starting another kind, as the push does with the pulls, works.
                   // Failures clear it too, or the kind would stay blocked.
                   inFlight = false;
               });
}

std::string RankBoardSystem::getUrl(RequestCommand command) const {
    const Request* request = requestOf(command);
    return SDKConfig::serverUrl + (request ? request->path : "") +
           "?appid=" + engine::percentEncode(SDKConfig::appid);
}

std::string RankBoardSystem::getMessage(RequestCommand command) {
    // Worked out for each request from the local clock, so the first request after a month ends
    // names the new month.
    const std::string type = getExData(MONTH);
    switch (command) {
        case REGIST:
            return engine::buildFormBody({{"uinfo", _selfInfo.userInfo.praseJson()},
                                          {"uid", _uid},
                                          {"tag", _boardTag},
                                          {"type", type}});
        case PULL_GLOBAL:
            return engine::buildFormBody(
                {{"uid", _uid}, {"tag", _boardTag}, {"type", type}, {"start", "0"}, {"end", "99"}});
        // The country field is the sole difference from the global body, and the path is the same,
        // so it alone marks the request as local.
        case PULL_LOCAL:
            return engine::buildFormBody({{"uid", _uid},
                                          {"tag", _boardTag},
                                          {"type", type},
                                          {"start", "0"},
                                          {"end", "99"},
                                          {"country", _countryCode}});
        case PUSH:
            return engine::buildFormBody({{"uid", _uid},
                                          {"tag", _boardTag},
                                          {"score", std::to_string(highestScore())},
                                          {"uinfo", _selfInfo.userInfo.praseJson()},
                                          {"type", type}});
    }
    return std::string();
}

std::string RankBoardSystem::getExData(RankBoardType type) const {
    if (type == ALL) return "{\"allrak\":\"allrak\"}";
    if (type == MONTH) {
        const engine::LocalDate date = engine::Clock::localDate();
        char month[16];
        // The padding turns month 3 into 03, so a four-digit year gives six digits.
        std::snprintf(month, sizeof month, "%04d%02d", date.year, date.month);
        return std::string("{\"month\":\"") + month + "\"}";
    }
    return "\"}";
}

bool RankBoardSystem::checkReply(const std::string& text, std::string& why) const {
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJsonText(text, doc, &error)) {
        why = "the reply is not JSON (" + error + "): " + excerpt(text);
        return false;
    }
    if (doc.IsObject()) {
        auto status = doc.FindMember("status");
        // IsInt is strict: the text "1", the number 1.0 and true are all refused.
        if (status != doc.MemberEnd() && status->value.IsInt() && status->value.GetInt() == 1) return true;
    }
    why = "the reply's \"status\" is not the integer 1: " + excerpt(text);
    return false;
}

bool RankBoardSystem::checkResponseData(const std::string& text) const {
    std::string why;
    if (checkReply(text, why)) return true;
    // Only text that is not JSON at all is worth a line; a refused status is
    // the caller's to report.
    rapidjson::Document doc;
    if (!engine::parseJsonText(text, doc)) ENGINE_LOGW(kTag, "userInfo error: %s", why.c_str());
    return false;
}

bool RankBoardSystem::parseUserInfo(const std::string& text, bool local) {
    std::vector<RankBoardUserInfo>& rows = local ? _countryUserInfo : _allUserInfo;
    rows.clear();
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseJsonText(text, doc, &error)) {
        ENGINE_LOGW(kTag, "userInfo error: %s: %s", error.c_str(), excerpt(text).c_str());
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("status") || !doc.HasMember("msg")) return false;
    auto data = doc.FindMember("data");
    if (data == doc.MemberEnd() || !data->value.IsArray()) return false;
    rapidjson::SizeType position = 0;
    for (const rapidjson::Value& element : data->value.GetArray()) {
        // The count rises before the object test, so position alone marks the own row: for [7,
        // {A}, {B}] _selfInfo stays as it was, and A and B are both appended.
        const bool own = position++ == 0;
        if (!element.IsObject()) continue;
        RankBoardUserInfo row;
        row.read(element);
        // Both pulls write _selfInfo, so the latest own row wins; its userInfo goes into the next
        // register or push body.
        if (own)
            _selfInfo = row;
        else
            rows.push_back(std::move(row));
    }
    return true;
}

void RankBoardSystem::setFirstPopNickName(bool value) {
    _firstPopNickName = value;
    player()->IsFirstPopNickName = value;  // in memory, no save
}

std::string RankBoardSystem::randomFormDefaultName() const {
    // Without names the upper bound below would be -1; with five names the draw runs from 0 to 4.
    if (_defaultNames.empty()) return std::string();
    return _defaultNames[static_cast<size_t>(
        engine::randomInt(0, static_cast<int>(_defaultNames.size()) - 1))];
}

std::string RankBoardSystem::excerpt(const std::string& text) const {
    // The uid must not reach a log, even quoted back by a server: masked
    // before the cut, so no part of one straddling the cut stays.
    std::string source = text.substr(0, kExcerptBytes + _uid.size());
    // With an 8-byte uid the piece taken is 168 bytes, so a uid starting at byte 155 is still
    // whole here and can be matched.
    if (!_uid.empty()) {
        static const std::string kMask = "<uid>";
        // The search resumes behind the mask, so a uid that itself occurs in the mask text cannot
        // loop forever.
        for (size_t at = source.find(_uid); at != std::string::npos;
             at = source.find(_uid, at + kMask.size()))
            source.replace(at, _uid.size(), kMask);
    }
    // The minimum keeps resize from padding a shorter text with zero bytes, which the loop below
    // would print as escapes.
    source.resize(std::min(source.size(), kExcerptBytes));
    std::string out;
    // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative, count
    // as below 0x20 and be escaped. A newline comes out as \x0A.
    for (unsigned char c : source) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    // The size given is that of the whole text, not of the masked and cut piece.
    if (text.size() > kExcerptBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
