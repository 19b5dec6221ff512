#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Makes `dir` the process's working directory for the object's life; the
// previous one is restored after. A directory that cannot be entered fails
// the test.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) : _saved(std::filesystem::current_path()) {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        EXPECT_FALSE(ec) << "cannot enter " << dir << ": " << ec.message();
    }
    ~WorkingDirectory() {
        std::error_code ec;
        std::filesystem::current_path(_saved, ec);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path _saved;
};

}  // namespace testsupport
