// A child process plays the fixture board with the auto-player on a real
// SQLite settings file and is killed with SIGKILL at seeded moments: with a
// finger down in the middle of a drag, right after the release of a drop
// whose lines are being cleared, and during the frame that settles a drop
// and saves its snapshot. The reopened store must hold the last settled
// snapshot (or, killed during a save, the one being saved), whole: its
// "GridData", "ModeData" and "GameScore" all of one snapshot.
//
// The child is this test program started anew (never a fork: the parent
// may run a JVM, and a forked copy of one must not run), filtered to the
// child test below, which plays only when the parent hands it its store and
// pipes. It reports every snapshot it saves and the moments it reaches; it
// waits for a word from the parent at the drag and clear moments, so a kill
// there lands exactly there. A first run, never killed, gives the reference:
// the game is seeded, so every run plays it alike, and a run's reports before
// its kill must match the reference too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/board/BoardFixture.h"
#include "tests/support/AutoPlayer.h"

extern char** environ;

namespace boardtest {
namespace {

using testsupport::AutoMove;
using testsupport::AutoPlayer;

constexpr const char* kStoreVar = "BOARD_KILL_STORE";
constexpr const char* kReportVar = "BOARD_KILL_REPORT_FD";
constexpr const char* kAckVar = "BOARD_KILL_ACK_FD";
constexpr const char* kDropsVar = "BOARD_KILL_DROPS";
constexpr int kDrops = 40;
constexpr uint32_t kPlayerSeed = 20260610u;

// The saved board of one settled drop, as the player data holds it.
struct Snapshot {
    int score = 0;
    std::vector<int> modes;
    std::vector<int> grid;
    bool operator==(const Snapshot& o) const {
        return score == o.score && modes == o.modes && grid == o.grid;
    }
    bool operator!=(const Snapshot& o) const { return !(*this == o); }

    std::string text() const {
        std::ostringstream out;
        out << score << " " << modes.size();
        for (int m : modes) out << " " << m;
        out << " " << grid.size();
        for (int g : grid) out << " " << g;
        return out.str();
    }
    static std::optional<Snapshot> parse(std::istream& in) {
        Snapshot s;
        size_t n = 0;
        if (!(in >> s.score >> n)) return std::nullopt;
        s.modes.resize(n);
        for (int& m : s.modes)
            if (!(in >> m)) return std::nullopt;
        if (!(in >> n)) return std::nullopt;
        s.grid.resize(n);
        for (int& g : s.grid)
            if (!(in >> g)) return std::nullopt;
        return s;
    }
    static Snapshot ofPlayer() { return {player()->GameScore, player()->ModeData, player()->GridData}; }
};

// ---- the child ---------------------------------------------------------------

// Lines to the parent, written whole and at once (nothing waits in a buffer
// when the kill comes), and the parent's word to go on.
class Reports {
public:
    Reports(int out, int ack) : _out(out), _ack(ack) {}
    void line(const std::string& text) {
        const std::string all = text + "\n";
        size_t done = 0;
        while (done < all.size()) {
            const ssize_t n = write(_out, all.data() + done, all.size() - done);
            if (n <= 0) _exit(3);  // the parent is gone
            done += static_cast<size_t>(n);
        }
    }
    void waitForParent() {
        char go = 0;
        if (read(_ack, &go, 1) != 1) _exit(4);
    }
    // Reports the player data's snapshot when a save changed it.
    void snapshotIfSaved() {
        const std::string now = Snapshot::ofPlayer().text();
        if (now == _last) return;
        _last = now;
        line("snap " + now);
    }

private:
    int _out, _ack;
    std::string _last;
};

// Outside a kill test's run the child has nothing to play, and builds no
// world for it.
class BoardKillChild : public BoardTest {
protected:
    void SetUp() override {
        if (!std::getenv(kStoreVar))
            GTEST_SKIP() << "the child of the kill test; it plays only when that test starts it";
        _playing = true;
        BoardTest::SetUp();
    }
    void TearDown() override {
        if (_playing) BoardTest::TearDown();
    }

private:
    bool _playing = false;
};

TEST_F(BoardKillChild, PlaysTheSeededGameAndReportsItsSnapshots) {
    const char* store = std::getenv(kStoreVar);
    const char* reportFd = std::getenv(kReportVar);
    const char* ackFd = std::getenv(kAckVar);
    const char* dropsText = std::getenv(kDropsVar);
    ASSERT_TRUE(reportFd && ackFd && dropsText);
    Reports reports(std::atoi(reportFd), std::atoi(ackFd));
    const int drops = std::atoi(dropsText);

    // A first start on the parent's file, the guide skipped.
    ASSERT_TRUE(engine::SettingsStore::reopen(store));
    testsupport::PlayerDataWorld::freshSingletons();
    player()->load();
    useBaseList(kBaseList);
    guide()->skip();
    engine::seedRandom(7);
    build();
    reports.snapshotIfSaved();  // a new game saves before its first touch

    AutoPlayer autoPlayer(layer, kPlayerSeed);
    int n = 0;
    autoPlayer.setWatcher([&](AutoPlayer::Moment moment, const AutoMove& move) {
        if (moment == AutoPlayer::Moment::Moved) {
            reports.line("drag " + std::to_string(n));
            reports.waitForParent();
        } else if (moment == AutoPlayer::Moment::Released && move.lines > 0) {
            reports.line("clear " + std::to_string(n));
            reports.waitForParent();
        }
    });
    for (; n < drops; ++n) {
        std::optional<AutoMove> move = autoPlayer.choose();
        if (!move) break;
        autoPlayer.drag(*move);
        reports.snapshotIfSaved();  // nothing is saved before the drop settles
        bool settled = false;
        for (int frame = 0; frame < AutoPlayer::kMaxFramesToSettle && autoPlayer.busy(); ++frame) {
            reports.line("frame " + std::to_string(n) + " " + std::to_string(frame));
            const auto start = std::chrono::steady_clock::now();
            et::step(1);
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
            reports.snapshotIfSaved();
            // The frame whose settling saved the drop, and how long it took.
            if (!settled && !layer->isDropInProgress()) {
                settled = true;
                reports.line("saved " + std::to_string(n) + " " + std::to_string(frame) + " " +
                             std::to_string(micros.count()));
            }
        }
    }
    reports.line("end " + std::to_string(n));
}

// ---- the parent --------------------------------------------------------------

// Where a run is killed: at a drop's drag or clear moment, or `delayMicros`
// into the frame that saves a drop. None for the reference run.
struct KillPlan {
    enum class At { Never, Drag, Clear, Save } at = At::Never;
    int drop = -1;
    int frame = -1;  // Save: the drop's saving frame
    int delayMicros = 0;

    std::string text() const {
        static const char* const kNames[] = {"never", "mid-drag", "mid-clear", "mid-save"};
        return std::string(kNames[static_cast<int>(at)]) + " of drop " + std::to_string(drop) +
               (at == At::Save ? " +" + std::to_string(delayMicros) + " us" : "");
    }
};

// What a child reported, and how it ended.
struct ChildRun {
    std::vector<Snapshot> snapshots;
    std::vector<int> drags;                     // drops whose drag moment came
    std::vector<int> clears;                    // drops whose clear moment came
    std::map<int, std::pair<int, long>> saves;  // drop: its saving frame and that frame's micros
    bool ended = false;                         // the child reported its end
    bool killed = false;                        // by our SIGKILL
    int exitStatus = -1;                        // when it exited by itself
    bool badLine = false;
    std::string log;  // the child's output
};

class BoardKill : public ::testing::Test {
protected:
    static std::string selfPath() {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    }

    // One child on the store of `file`, killed as planned.
    static ChildRun run(const engine::testing::TempSettingsFile& file, const KillPlan& plan) {
        ChildRun result;
        const std::string tmp = file.directory() + "tmp";
        mkdir(tmp.c_str(), 0700);
        const std::string logPath = file.directory() + "child.log";
        // The word to go on travels on a socket: a send to a child that died
        // by itself fails instead of raising SIGPIPE in this process.
        int report[2], ack[2];
        if (pipe(report) != 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, ack) != 0) {
            ADD_FAILURE() << "no pipe";
            return result;
        }
        // The parent's ends stay out of the child.
        fcntl(report[0], F_SETFD, FD_CLOEXEC);
        fcntl(ack[1], F_SETFD, FD_CLOEXEC);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == kStoreVar || name == kReportVar || name == kAckVar || name == kDropsVar ||
                name == "TMPDIR" || name == "GAME_RENDER_BACKEND" || name.rfind("GTEST_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back(std::string(kStoreVar) + "=" + file.path());
        env.push_back(std::string(kReportVar) + "=" + std::to_string(report[1]));
        env.push_back(std::string(kAckVar) + "=" + std::to_string(ack[0]));
        env.push_back(std::string(kDropsVar) + "=" + std::to_string(kDrops));
        // The child's own temp files (its fixture's store) stay in this
        // round's folder, which goes with the round, killed or not.
        env.push_back("TMPDIR=" + tmp);
        env.push_back("GAME_RENDER_BACKEND=null");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string exe = selfPath();
        std::string filter = "--gtest_filter=BoardKillChild.*";
        std::vector<char*> argv = {const_cast<char*>(exe.c_str()), filter.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = -1;
        const int rc = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(report[1]);
        close(ack[0]);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << exe << ": " << std::strerror(rc);
            close(report[0]);
            close(ack[1]);
            return result;
        }

        auto killNow = [&] {
            if (result.killed) return;
            kill(child, SIGKILL);
            result.killed = true;
        };
        std::string pending;
        char buffer[8192];
        for (;;) {
            const ssize_t n = read(report[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::istringstream line(pending.substr(0, end));
                pending.erase(0, end + 1);
                std::string word;
                line >> word;
                int drop = -1, frame = -1;
                long micros = 0;
                if (word == "snap") {
                    std::optional<Snapshot> s = Snapshot::parse(line);
                    if (s)
                        result.snapshots.push_back(*s);
                    else
                        result.badLine = true;
                } else if (word == "drag" || word == "clear") {
                    line >> drop;
                    (word == "drag" ? result.drags : result.clears).push_back(drop);
                    const KillPlan::At at = word == "drag" ? KillPlan::At::Drag : KillPlan::At::Clear;
                    if (plan.at == at && plan.drop == drop)
                        killNow();  // the child waits for our word: it dies right there
                    else if (!result.killed && send(ack[1], "g", 1, MSG_NOSIGNAL) != 1)
                        result.badLine = true;
                } else if (word == "frame") {
                    line >> drop >> frame;
                    if (plan.at == KillPlan::At::Save && plan.drop == drop && plan.frame == frame) {
                        std::this_thread::sleep_for(std::chrono::microseconds(plan.delayMicros));
                        killNow();
                    }
                } else if (word == "saved") {
                    line >> drop >> frame >> micros;
                    result.saves[drop] = {frame, micros};
                } else if (word == "end") {
                    result.ended = true;
                } else {
                    result.badLine = true;
                }
            }
        }
        close(report[0]);
        close(ack[1]);
        int status = 0;
        if (waitpid(child, &status, 0) == child) {
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                result.killed = true;
            else if (WIFEXITED(status))
                result.exitStatus = WEXITSTATUS(status);
        }
        std::ifstream log(logPath);
        std::ostringstream text;
        text << log.rdbuf();
        result.log = text.str();
        return result;
    }

    // The snapshot the reopened store holds.
    static std::optional<Snapshot> stored(const engine::testing::TempSettingsFile& file) {
        file.reopen();
        testsupport::PlayerDataWorld::freshSingletons();
        std::optional<Snapshot> out;
        if (engine::SettingsStore::getInstance()->hasKey("GameScore")) {
            player()->loadUserData();
            out = Snapshot::ofPlayer();
        }
        engine::SettingsStore::close();
        testsupport::PlayerDataWorld::freshSingletons();
        return out;
    }
};

TEST_F(BoardKill, AReopenedStoreHoldsTheLastSettledSnapshotWhole) {
    ChildRun reference;
    {
        engine::testing::TempSettingsFile file("board.sqlite");
        reference = run(file, KillPlan());
        ASSERT_EQ(reference.exitStatus, 0) << "the reference child failed:\n" << reference.log;
        ASSERT_TRUE(reference.ended && !reference.badLine) << reference.log;
        std::optional<Snapshot> last = stored(file);
        ASSERT_TRUE(last);
        EXPECT_EQ(*last, reference.snapshots.back()) << "a child that ends keeps its last snapshot";
    }
    ASSERT_GE(reference.snapshots.size(), 10u);
    ASSERT_FALSE(reference.clears.empty()) << "the reference game clears no line";
    ASSERT_FALSE(reference.saves.empty());

    // Seeded moments: three of each kind.
    testsupport::AutoPlayerRandom random(20260610u);
    std::vector<KillPlan> plans;
    std::vector<int> savedDrops;
    for (const auto& s : reference.saves) savedDrops.push_back(s.first);
    for (int i = 0; i < 3; ++i) {
        KillPlan drag;
        drag.at = KillPlan::At::Drag;
        drag.drop = reference.drags[random.below(static_cast<uint32_t>(reference.drags.size()))];
        plans.push_back(drag);
        KillPlan clear;
        clear.at = KillPlan::At::Clear;
        clear.drop = reference.clears[random.below(static_cast<uint32_t>(reference.clears.size()))];
        plans.push_back(clear);
        KillPlan save;
        save.at = KillPlan::At::Save;
        save.drop = savedDrops[random.below(static_cast<uint32_t>(savedDrops.size()))];
        save.frame = reference.saves[save.drop].first;
        save.delayMicros =
            static_cast<int>(random.below(static_cast<uint32_t>(reference.saves[save.drop].second + 1)));
        plans.push_back(save);
    }

    for (const KillPlan& plan : plans) {
        SCOPED_TRACE("killed " + plan.text());
        engine::testing::TempSettingsFile file("board.sqlite");
        const ChildRun killed = run(file, plan);
        ASSERT_TRUE(killed.killed) << "the child was not killed (status " << killed.exitStatus << "):\n"
                                   << killed.log;
        ASSERT_FALSE(killed.badLine);
        // The same seeded game up to the kill.
        ASSERT_FALSE(killed.snapshots.empty());
        ASSERT_LE(killed.snapshots.size(), reference.snapshots.size());
        for (size_t i = 0; i < killed.snapshots.size(); ++i)
            ASSERT_EQ(killed.snapshots[i], reference.snapshots[i]) << "snapshot " << i << " differs";

        // Killed at the planned drop: its snapshot (one per settled drop after
        // the new game's) not reported yet, or, killed in its saving frame,
        // perhaps just reported.
        const size_t before = static_cast<size_t>(plan.drop) + 1;
        if (plan.at == KillPlan::At::Save)
            EXPECT_TRUE(killed.snapshots.size() == before || killed.snapshots.size() == before + 1);
        else
            EXPECT_EQ(killed.snapshots.size(), before);

        const std::optional<Snapshot> reopened = stored(file);
        ASSERT_TRUE(reopened) << "the first snapshot was lost";
        const size_t last = killed.snapshots.size() - 1;
        if (plan.at == KillPlan::At::Save) {
            // Killed while saving: the save that was under way is there
            // whole, or not at all.
            const bool lastOne = *reopened == reference.snapshots[last];
            const bool next =
                last + 1 < reference.snapshots.size() && *reopened == reference.snapshots[last + 1];
            EXPECT_TRUE(lastOne || next) << "the store holds no snapshot of the game, or a mix of two";
        } else {
            // Nothing of the drop in flight is saved: the reopened game is the
            // board before it.
            EXPECT_EQ(*reopened, reference.snapshots[last]);
        }
    }
}

}  // namespace
}  // namespace boardtest
