/*
 * Holds the player's data in memory, moves it to and from the settings store, and reads the piece
 * shapes from their JSON file. One key table, `forEachKey`, is walked by two visitors: LoadKey
 * fills the fields and SaveKey writes them, so both directions use the same names. `load` has to
 * run before the lists are used, since it gives them their lengths; its `init` step then adjusts
 * the loaded values for a new version or day. The add operations clamp a count and end in a save
 * of the whole table.
 */
#include "playerdata/uiData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/CommonTools.h"
#include "board/GuideManager.h"
#include "bridge/DcUtil.h"
#include "bridge/SDKConfig.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/SettingsStore.h"
#include "playerdata/DayNumber.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIManager.h"
#include "rundata/RunDataRecords.h"
#include "rundata/Tools.h"

int uiData::engineStarX = 60;
int uiData::engineStarY = 1100;

namespace {
const char* kTag = "uiData";
const char* kShapesFile = "data/ModesRowCol.json";

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

void fire(const char* event) {
    kx::SingletonT<kx::UIManager>::getInstance()->callUIRefreshFunctionsWithName(event, true);
}

// count + n, never below 0 (nor past the largest count).
int addClamped(int count, int n) {
    // Summed in 64 bits because an int sum could overflow before the clamp: 3 and -5 give 0,
    // INT_MAX and 1 stay at INT_MAX.
    const int64_t sum = static_cast<int64_t>(count) + n;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(sum, 0), INT_MAX));
}

// Only lengthens: a list of 2 entries asked for 4 gains two -1, and a longer one is untouched.
void padTo(std::vector<int>& list, size_t length) {
    if (list.size() < length) list.resize(length, -1);
}

// Reads each key into its field with the field's default.
struct LoadKey {
    engine::SettingsStore* s;
    // The field's present value goes in as the default, so it must already hold what an absent key
    // should give, like the 4 coins set in `loadUserData`.
    void operator()(const char* key, int& v) const { v = s->getIntegerForKey(key, v); }
    void operator()(const char* key, bool& v) const { v = s->getBoolForKey(key, v); }
    void operator()(const char* key, double& v) const { v = s->getDoubleForKey(key, v); }
    void operator()(const char* key, std::string& v) const { v = s->getStringForKey(key, v); }
    void operator()(const char* key, std::vector<int>& v) const {
        const std::string text = s->getStringForKey(key);
        // Emptied before parsing, so unlike the single values a list takes no default from the
        // field.
        v.clear();
        Tools::praseString(text, v);
    }
    void operator()(const char* key, std::vector<bool>& v) const {
        const std::string text = s->getStringForKey(key);
        v.clear();
        Tools::praseString(text, v);
    }
};

// LoadKey's reference parameters bind exact types only, so a field of a new type needs an overload
// there and its counterpart here.
struct SaveKey {
    engine::SettingsStore* s;
    void operator()(const char* key, int v) const { s->setIntegerForKey(key, v); }
    void operator()(const char* key, bool v) const { s->setBoolForKey(key, v); }
    void operator()(const char* key, double v) const { s->setDoubleForKey(key, v); }
    void operator()(const char* key, const std::string& v) const { s->setStringForKey(key, v); }
    void operator()(const char* key, const std::vector<int>& v) const {
        s->setStringForKey(key, Tools::toString(v));
    }
    void operator()(const char* key, const std::vector<bool>& v) const {
        s->setStringForKey(key, Tools::toString(v));
    }
};

// One element of the shape file as a shape, or false with the reason.
bool readShape(const rapidjson::Value& element, std::vector<RowColData>& shape, std::string& why) {
    if (!element.IsArray()) {
        why = "is not an array";
        return false;
    }
    // Checked up front because GetInt is valid only on an integer; a bad value behind the used
    // squares also fails the element.
    for (const rapidjson::Value& v : element.GetArray()) {
        if (!v.IsInt()) {
            why = "holds a value that is not a 32-bit integer";
            return false;
        }
    }
    const rapidjson::SizeType size = element.Size();
    if (size < 2) {
        why = "has no cell count";
        return false;
    }
    const int n = element[1].GetInt();
    if (n < 1 || n > uiData::kMaxShapeCells) {
        why = "has a cell count outside 1 to 9";
        return false;
    }
    // n is 1 to 9 here, so the unsigned sum cannot wrap; n = 3 needs 8 values, and further ones
    // are ignored.
    if (size < 2 + 2 * static_cast<rapidjson::SizeType>(n)) {
        why = "has fewer values than its cell count needs";
        return false;
    }
    // The bounds start at 0, so the anchor cell counts toward them even if no square lies on it.
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    shape.clear();
    for (int k = 0; k < n; ++k) {
        RowColData cell;
        // Each pair is x, then y negated into the row: 2, 1 becomes column 2, row -1.
        cell.col = element[2 + 2 * k].GetInt();
        // -INT_MIN does not fit an int: it wraps rather than overflow (the board checks ranges).
        cell.row = static_cast<int>(-static_cast<int64_t>(element[3 + 2 * k].GetInt()));
        minRow = std::min(minRow, cell.row);
        maxRow = std::max(maxRow, cell.row);
        minCol = std::min(minCol, cell.col);
        maxCol = std::max(maxCol, cell.col);
        shape.push_back(cell);
    }
    // The negated midpoint of the shape in file coordinates; rows already carry the minus sign, so
    // only the column sum is negated. Columns 0 to 2 and rows -1 to 0 give -1.0 and -0.5. 64 bits
    // keep the sum of two extreme ints from overflowing.
    const float offsetX = -static_cast<float>(static_cast<int64_t>(minCol) + maxCol) / 2.0f;
    const float offsetY = static_cast<float>(static_cast<int64_t>(minRow) + maxRow) / 2.0f;
    for (RowColData& cell : shape) {
        cell.offsetX = offsetX;
        cell.offsetY = offsetY;
    }
    return true;
}
}  // namespace

// The key text is the stored name: changing one leaves the old value unread and the field at its
// default. A field left out of this table is neither loaded nor saved.
template <class Visitor>
void uiData::forEachKey(Visitor&& visit) {
    visit("GameScore", GameScore);
    visit("AwardScore", AwardScore);
    visit("HighestScore", HighestScore);
    visit("GridData", GridData);
    visit("RotatingCoin", RotatingCoin);
    visit("ModeData", ModeData);
    visit("FreeCoinNumberOneDay", FreeCoinNumberOneDay);
    visit("FreeCoinVideoStartTime", FreeCoinVideoStartTime);
    visit("Day", Day);
    visit("UserDefault_NickName", UserDefault_NickName);
    visit("UserDefault_IsSoundCanPlay", UserDefault_IsSoundCanPlay);
    visit("UserDefault_CountryCode", UserDefault_CountryCode);
    visit("IsRatetused", IsRatetused);
    visit("GameCounterOneDay", GameCounterOneDay);
    visit("CurVersion", CurVersion);
    visit("FirstGameDay", FirstGameDay);
    visit("IsVibrateOpen", IsVibrateOpen);
    visit("IsFirstPopNickName", IsFirstPopNickName);
    visit("PopUpRateFormDay", PopUpRateFormDay);
    visit("AwardGet1", AwardGet1);
    visit("AwardGet2", AwardGet2);
    visit("BombCount", BombCount);
    visit("HammerCount", HammerCount);
    visit("BoxCount", BoxCount);
    visit("GameTime", GameTime);
    visit("IsTeached", IsTeached);
    visit("AwardProgress", AwardProgress);
    visit("GetDailyAward", GetDailyAward);
    visit("DontShowFreeHints", DontShowFreeHints);
    visit("AllGameCounter", AllGameCounter);
    visit("VipHammerStartTime", VipHammerStartTime);
    visit("IsTodayChallengeOpen", IsTodayChallengeOpen);
    visit("ChallengeDate", ChallengeDate);
    visit("ChallengeTotalScore", ChallengeTotalScore);
    visit("ChallengeLevelNumber", ChallengeLevelNumber);
    visit("IsChallengeGameDone", IsChallengeGameDone);
    visit("ReviveCount", ReviveCount);
    visit("useRatoteNum", useRatoteNum);
    visit("useHummerNum", useHummerNum);
    visit("ChallengeGuideCompleted", ChallengeGuideCompleted);
    visit("LogOnTime", LogOnTime);
}

// A failed shape file does not stop the player data from loading. `init` comes last because it
// compares the stored version and day with the current ones.
void uiData::load() {
    loadJewelsData();
    loadUserData();
    init();
}

bool uiData::loadJewelsData() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kShapesFile);
    if (path.empty()) {
        ENGINE_LOGE(kTag, "LoadFile :%s Failed!", kShapesFile);
        return false;
    }
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJsonText(files->getStringFromFile(path), document, &error)) {
        ENGINE_LOGE(kTag, "%s is not JSON (%s); shapes left as they were", kShapesFile, error.c_str());
        return false;
    }
    if (!document.IsArray()) {
        ENGINE_LOGE(kTag, "%s: the root is not an array; shapes left as they were", kShapesFile);
        return false;
    }
    // Built aside and taken only whole: a board must never see half a table.
    std::vector<std::vector<RowColData>> staged;
    // Element 0 is skipped unchecked, so element i becomes piece id i - 1.
    for (rapidjson::SizeType i = 1; i < document.Size(); ++i) {
        std::vector<RowColData> shape;
        std::string why;
        // Dropping just the bad element would shift the id of every later shape, so the whole file
        // is refused.
        if (!readShape(document[i], shape, why)) {
            ENGINE_LOGE(kTag, "%s: element %u %s; shapes left as they were", kShapesFile, i, why.c_str());
            return false;
        }
        staged.push_back(std::move(shape));
    }
    shapes = std::move(staged);
    return true;
}

void uiData::loadUserData() {
    // Absent keys take a first start's defaults: a new object's, but 4
    // rotating coins.
    uiData loaded;
    loaded.RotatingCoin = 4;
    loaded.forEachKey(LoadKey{store()});
    // Neither is in the key table, and the assignment below replaces the whole object, so both are
    // carried across by hand.
    loaded.shapes = std::move(shapes);
    loaded.continueOffered = continueOffered;
    *this = std::move(loaded);
    padTo(GridData, kGridCells);
    padTo(ModeData, kModeSlots);
    padTo(ChallengeLevelNumber, kChallengeLevels);
    // Flags are padded with false, a level not won, where the int lists use -1.
    if (IsChallengeGameDone.size() < kChallengeLevels) IsChallengeGameDone.resize(kChallengeLevels, false);
}

void uiData::init() {
    if (CurVersion != SDKConfig::version) {
        GameCounterOneDay = 0;
        CurVersion = SDKConfig::version;
    }
    const int today = dayNumber();
    // Only a later day rolls over: with the clock set back, the counters and Day stay until the
    // date passes the stored one.
    if (Day < today) {
        FreeCoinVideoStartTime = 0;
        FreeCoinNumberOneDay = 0;
        Day = today;
        GameCounterOneDay = 0;
        GetDailyAward = false;
    }
    // 0 means no first day is recorded yet. Setting the prompt day too marks today as already
    // offered.
    if (FirstGameDay == 0) {
        FirstGameDay = today;
        PopUpRateFormDay = today;
    }
    // Until the guide is completed no score is carried into a new start, the highest score
    // included.
    if (!kx::SingletonT<GuideManager>::getInstance()->isCompleted()) {
        AwardScore = 0;
        GameScore = 0;
        HighestScore = 0;
    }
}

void uiData::writeUserData() { forEachKey(SaveKey{store()}); }

bool uiData::saveUserData() {
    store()->beginBatch();
    writeUserData();
    return store()->commitBatch();
}

void uiData::setBombCount(int n) {
    BombCount = std::max(0, n);
    fire("RefreshBombCount");
}

void uiData::setBoxCount(int n) {
    BoxCount = std::max(0, n);
    fire("RefreshBoxCount");
}

void uiData::setRotatingCoin(int n) {
    RotatingCoin = std::max(0, n);
    fire("RefreshRotatingCoin");
}

void uiData::setHammerCount(int n) {
    HammerCount = std::max(0, n);
    fire("RefreshHammerCount");
}

void uiData::addBombCount(int n, bool refresh) {
    BombCount = addClamped(BombCount, n);
    if (refresh) fire("RefreshBombCount");
    saveUserData();
}

void uiData::addBoxCount(int n, bool refresh) {
    BoxCount = addClamped(BoxCount, n);
    if (refresh) fire("RefreshBoxCount");
    saveUserData();
}

void uiData::addRotatingCoin(int n, bool refresh) {
    // The sign alone decides: 0 is tracked as a gain of 0, and a use of several coins raises the
    // use counter by 1.
    if (n < 0) {
        DcUtil::trackEvent("tips_consumed");
        ++useRatoteNum;
    } else {
        DcUtil::trackEvent("tips_received", "value", std::to_string(n));
    }
    RotatingCoin = addClamped(RotatingCoin, n);
    if (refresh) fire("RefreshRotatingCoin");
    saveUserData();
}

void uiData::addHammerCount(int n, bool refresh) {
    // Split by sign as for coins: -1 on a count of 0 still raises the use counter while the count
    // stays 0.
    if (n < 0) {
        DcUtil::trackEvent("use_hammer");
        ++useHummerNum;
    } else {
        DcUtil::trackEvent("hammer_click_free", "value", std::to_string(n));
    }
    HammerCount = addClamped(HammerCount, n);
    if (refresh) fire("RefreshHammerCount");
    saveUserData();
}

// The sign passes through, so a negative coin or hammer count is recorded as a use.
void uiData::addItem(int type, int count) {
    switch (type) {
        case ItemTypeRotatingCoin:
            addRotatingCoin(count, true);
            break;
        case ItemTypeHammer:
            addHammerCount(count, true);
            break;
        case ItemTypeBomb:
            addBombCount(count, true);
            break;
        case ItemTypeBox:
            addBoxCount(count, true);
            break;
        default:
            break;
    }
}

void uiData::setSoundCanPlay(bool on) {
    UserDefault_IsSoundCanPlay = on;
    kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(on);
    saveUserData();
}

void uiData::setVibrateOpen(bool on) {
    IsVibrateOpen = on;
    if (on) CommonTools::vibrate(0.1f);
    saveUserData();
}

void uiData::reset() {
    resetGridData();
    resetModeData();
    GameScore = 0;
    // Bombs and boxes are the player's, like coins and hammers: a new game
    // keeps them (zeroing them here lost props earned in earlier games).
    continueOffered = false;
    AwardScore = 0;
    AwardGet1 = false;
    saveUserData();
    AwardGet2 = false;
    saveUserData();
    AwardProgress = 1;
    ENGINE_LOGI(kTag, "<<<<<<<<<<<<<<<<<<<%d>>>>>>>>>>>>>>>>>>>", 1111111111);
}

// Overwrites the entries but keeps the length, which comes from the padding at load; an empty list
// stays empty.
void uiData::resetGridData() { std::fill(GridData.begin(), GridData.end(), -1); }

void uiData::resetModeData() { std::fill(ModeData.begin(), ModeData.end(), -1); }

bool uiData::hasModeRecord() const {
    // Piece id 0 is a real piece, so only negative entries count as none; an empty list gives
    // false.
    return std::any_of(ModeData.begin(), ModeData.end(), [](int id) { return id >= 0; });
}

bool uiData::canPopupRateForm() const {
    if (IsRatetused) return false;
    const int today = dayNumber();
    // With a first start on day 100, days 101 to 103 qualify, each only while PopUpRateFormDay
    // holds another day.
    const int sinceFirst = today - FirstGameDay;
    return sinceFirst >= 1 && sinceFirst <= 3 && today != PopUpRateFormDay;
}
