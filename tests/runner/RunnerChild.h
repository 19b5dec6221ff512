#pragma once

// The built runner run as a child process, as scripts run it: its exit
// status and both output streams, read once it has ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempFiles.h"

extern char** environ;

namespace runnertest {

struct RunnerRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out, err;
    std::vector<std::string> lines;  // of `out`
    std::string data;                // the data folder it was given

    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The lines starting "frame ".
    std::vector<std::string> frameLines() const {
        std::vector<std::string> frames;
        for (const std::string& line : lines)
            if (line.compare(0, 6, "frame ") == 0) frames.push_back(line);
        return frames;
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The runner with `args`, local dates in UTC, its own fresh data folder, and
// its output in files of `dir`.
inline RunnerRun runRunner(const engine::testing::TempDir& dir, std::vector<std::string> args) {
    static int runs = 0;
    const std::string tag = std::to_string(++runs);
    const std::string outPath = dir.fullPath("out" + tag), errPath = dir.fullPath("err" + tag);
    RunnerRun run;
    run.data = dir.fullPath("data" + tag);
    args.insert(args.begin(), {RUNNER_PATH, "--data", run.data});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"TZ=UTC"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).compare(0, 3, "TZ=") != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

}  // namespace runnertest
