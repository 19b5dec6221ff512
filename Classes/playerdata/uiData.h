#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One square of a piece shape: its cell offset from the piece's anchor cell,
// and the shape's centring offsets in cells (the same two on every square).
struct RowColData {
    int row = 0;
    int col = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// The player's data: counters, props, switches, the snapshot of the running
// classic game, the daily counters and the daily challenge's progress. Each
// field below the shapes is persisted under the settings key of its own name
// (lists as "%d," text); the board's geometry and the piece shapes of
// "data/ModesRowCol.json" live here too.
//
// Game code reads and writes the fields directly; assigning a field changes
// memory only, and `saveUserData` writes every key in one batch of the
// settings store, so a save reaches the file whole or not at all. The prop
// operations save by themselves and fire their refresh events (deferred, run
// in the next frame). Reached through kx::SingletonT<uiData>; main thread only.
class uiData {
public:
    // Board geometry. The centre of cell (0, 0) moves with the screen: the
    // board layers recompute it whenever they are built.
    static constexpr int engineRow = 10;
    static constexpr int engineCol = 10;
    static constexpr int engineSpaceW = 65;
    static constexpr int engineSpaceH = 65;
    static int engineStarX;  // 60 at start
    static int engineStarY;  // 1100 at start

    // Stored list lengths; shorter lists are padded at load, longer ones kept.
    static constexpr size_t kGridCells = engineRow * engineCol;
    static constexpr size_t kModeSlots = 4;
    static constexpr size_t kChallengeLevels = 5;
    // A shape has 1 to 9 squares.
    static constexpr int kMaxShapeCells = 9;

    // The piece shapes, by piece id.
    std::vector<std::vector<RowColData>> shapes;

    int GameScore = 0;
    int AwardScore = 0;
    int HighestScore = 0;
    std::vector<int> GridData;  // engineRow x engineCol cells, -1 empty
    int RotatingCoin = 1;       // 4 when the key is absent at load
    std::vector<int> ModeData;  // the hand: 4 piece ids, -1 none
    int FreeCoinNumberOneDay = 0;
    double FreeCoinVideoStartTime = 0;
    int Day = 0;  // day number of the last start
    std::string UserDefault_NickName;
    bool UserDefault_IsSoundCanPlay = true;
    std::string UserDefault_CountryCode = "WW";
    bool IsRatetused = false;
    int GameCounterOneDay = 0;
    std::string CurVersion;
    int FirstGameDay = 0;
    bool IsVibrateOpen = true;
    bool IsFirstPopNickName = false;
    int PopUpRateFormDay = 0;
    bool AwardGet1 = false;
    bool AwardGet2 = false;
    int BombCount = 0;
    int HammerCount = 0;
    int BoxCount = 0;
    int GameTime = 0;
    bool IsTeached = false;
    int AwardProgress = 1;
    bool GetDailyAward = false;
    bool DontShowFreeHints = false;
    int AllGameCounter = 0;
    int VipHammerStartTime = 0;
    bool IsTodayChallengeOpen = false;
    int ChallengeDate = 0;
    int ChallengeTotalScore = 0;
    std::vector<int> ChallengeLevelNumber;  // 5 map numbers, -1 none
    std::vector<bool> IsChallengeGameDone;  // 5 flags
    int ReviveCount = 0;
    int useRatoteNum = 0;
    int useHummerNum = 0;
    bool ChallengeGuideCompleted = false;
    int LogOnTime = 0;

    // Not stored: the continue offer was shown in the running classic game.
    bool continueOffered = false;

    // --- loading and saving --------------------------------------------------
    // loadJewelsData, loadUserData, then init.
    void load();
    // Reads "data/ModesRowCol.json" into `shapes`, taken only when the whole
    // file is sound; false (one log line, `shapes` as it was) for a missing
    // file, text that is not JSON, a root that is not an array, or an element
    // that is not an array of integers [first, n, x1, y1, ..., xn, yn] with n
    // from 1 to 9.
    bool loadJewelsData();
    // Every key with its default when absent, then the lists padded.
    void loadUserData();
    // The version check and the day roll-over; fields only, stored with the
    // next save.
    void init();
    // Writes every key in one batch of the settings store. False when the
    // store could not take it: the values then wait in the store and go with
    // its next write.
    bool saveUserData();
    // Every key's set alone, each its own commit outside a batch (so a kill
    // may keep half of it); saveUserData wraps this in one batch. Kept public
    // so the two can be measured against each other.
    void writeUserData();

    // --- props and counters (counts never go below 0) -------------------------
    // The count, fire its refresh event; no save.
    void setBombCount(int n);
    void setBoxCount(int n);
    void setRotatingCoin(int n);
    void setHammerCount(int n);
    // Add to the count, fire its event when `refresh`, save.
    void addBombCount(int n, bool refresh);
    void addBoxCount(int n, bool refresh);
    // Also analytics: a use ("tips_consumed", "useRatoteNum" + 1) for n < 0,
    // else a gain ("tips_received", "value,n").
    void addRotatingCoin(int n, bool refresh);
    // Also analytics: "use_hammer" and "useHummerNum" + 1 for n < 0, else
    // "hammer_click_free" with "value,n".
    void addHammerCount(int n, bool refresh);
    // By ItemType: coin, hammer, bomb, box (refresh on); other types nothing.
    void addItem(int type, int count);
    void setAwardScore(int n) { AwardScore = n; }
    void setHighestScore(int n) { HighestScore = n; }

    // --- switches --------------------------------------------------------------
    // Stores the switch, applies it to the sound manager, saves.
    void setSoundCanPlay(bool on);
    // Stores the switch, vibrates 0.1 s when it is turned on, saves.
    void setVibrateOpen(bool on);

    // --- game snapshot ---------------------------------------------------------
    // A new classic game: empty board and hand, score and award progress 0,
    // both award boxes untaken (saved). Every prop the player owns is kept.
    void reset();
    void resetGridData();
    void resetModeData();
    // A saved hand exists (some "ModeData" entry is 0 or more).
    bool hasModeRecord() const;
    // The rate prompt may be offered now: not answered, today is 1 to 3 days
    // after the first start, and not offered today yet.
    bool canPopupRateForm() const;

private:
    // Calls `visit(key, field)` for every stored key, in table order.
    template <class Visitor>
    void forEachKey(Visitor&& visit);
};
