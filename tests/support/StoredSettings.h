#pragma once

// The settings file as another process would read it: what has really been
// saved, whatever the store keeps in memory.
#include <sqlite3.h>

#include <map>
#include <string>

namespace testsupport {

// Every row of the settings table, by key; empty when the file cannot be read.
inline std::map<std::string, std::string> storedFile(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &q, nullptr) == SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                const unsigned char* value = sqlite3_column_text(q, 1);
                rows[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
                    value ? reinterpret_cast<const char*>(value) : "";
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace testsupport
