#include "tools/content/GameDataWriter.h"

#include <map>
#include <set>

#include "tools/content/ContentKinds.h"

namespace content {

namespace {

bool isIntKind(int kind) { return kind == 1 || kind == 4 || kind == 5 || kind == 6; }
bool isPairKind(int kind) { return kind == 2 || kind == 3; }

int readKind(const Json& value, const std::string& where) {
    if (value.IsString()) {
        static const std::map<std::string, int> names = {
            {"string", 0}, {"int", 1}, {"pair", 2}, {"short", 4}};
        auto found = names.find(text(value, where));
        if (found == names.end())
            throw BuildError(where + ": unknown column kind \"" + text(value, where) + "\"");
        return found->second;
    }
    long long kind = integer(value, where);
    if (kind < -32768 || kind > 32767) throw BuildError(where + ": a column kind is a 16-bit value");
    return static_cast<int>(kind);
}

GameCell readCell(const Json& value, int kind, const std::string& where) {
    GameCell cell;
    if (kind == 0) {
        cell.text = text(value, where);
    } else if (isIntKind(kind)) {
        cell.a = integer(value, where);
    } else if (isPairKind(kind)) {
        const Json& pair = arrayOf(value, where);
        if (pair.Size() != 2) throw BuildError(where + ": a pair has two integers");
        cell.a = integer(pair[0], at(where, size_t(0)));
        cell.b = integer(pair[1], at(where, size_t(1)));
    } else if (!value.IsNull()) {
        throw BuildError(where + ": a column of kind " + std::to_string(kind) + " holds nothing; write null");
    }
    return cell;
}

}  // namespace

GameData readGameDataSource(const Json& source) {
    GameData data;
    const Json& tables = arrayOf(member(source, "tables", ""), "tables");
    std::map<std::string, long long> typeByName;
    for (rapidjson::SizeType t = 0; t < tables.Size(); ++t) {
        const std::string where = at("tables", t);
        GameTable table;
        table.name = textOr(objectOf(tables[t], where), "name", "", where);
        if (!table.name.empty()) typeByName.emplace(table.name, t);
        data.tables.push_back(std::move(table));
    }
    for (rapidjson::SizeType t = 0; t < tables.Size(); ++t) {
        const std::string where = at("tables", t);
        GameTable& table = data.tables[t];
        if (const Json* columns = optionalMember(tables[t], "columns", where)) {
            arrayOf(*columns, at(where, "columns"));
            for (rapidjson::SizeType c = 0; c < columns->Size(); ++c) {
                const std::string cw = at(at(where, "columns"), c);
                table.kinds.push_back(readKind(member((*columns)[c], "kind", cw), at(cw, "kind")));
            }
        }
        const Json* rows = optionalMember(tables[t], "rows", where);
        if (!rows) continue;
        arrayOf(*rows, at(where, "rows"));
        for (rapidjson::SizeType r = 0; r < rows->Size(); ++r) {
            const std::string rw = at(at(where, "rows"), r);
            const Json& row = (*rows)[r];
            const Json* cells = &row;
            GameRow out;
            if (row.IsObject()) {
                cells = &member(row, "cells", rw);
                if (const Json* links = optionalMember(row, "links", rw)) {
                    arrayOf(*links, at(rw, "links"));
                    for (rapidjson::SizeType l = 0; l < links->Size(); ++l) {
                        const std::string lw = at(at(rw, "links"), l);
                        const Json& link = arrayOf((*links)[l], lw);
                        if (link.Size() != 2 && link.Size() != 4)
                            throw BuildError(lw + ": a link is [table, row] or [table, row, value1, value2]");
                        GameLink g;
                        if (link[0].IsString()) {
                            auto found = typeByName.find(text(link[0], lw));
                            if (found == typeByName.end()) throw BuildError(lw + ": no table of that name");
                            g.type = found->second;
                        } else {
                            g.type = integer(link[0], lw);
                        }
                        g.row = integer(link[1], lw);
                        if (link.Size() == 4) {
                            g.value1 = integer(link[2], lw);
                            g.value2 = integer(link[3], lw);
                        }
                        out.links.push_back(g);
                    }
                }
            }
            const std::string cw = row.IsObject() ? at(rw, "cells") : rw;
            arrayOf(*cells, cw);
            if (cells->Size() != table.kinds.size())
                throw BuildError(cw + ": " + std::to_string(cells->Size()) + " cells for " +
                                 std::to_string(table.kinds.size()) + " columns");
            for (rapidjson::SizeType c = 0; c < cells->Size(); ++c)
                out.cells.push_back(readCell((*cells)[c], table.kinds[c], at(cw, c)));
            table.rows.push_back(std::move(out));
        }
    }
    return data;
}

// A cell holds a 16-bit pool index, so each pool takes at most 65536
// distinct values; the game refuses a file with more.
void checkPools(const GameData& data) {
    std::set<std::string> strings;
    std::set<long long> ints;
    std::set<std::pair<long long, long long>> pairs;
    for (const GameTable& table : data.tables)
        for (const GameRow& row : table.rows)
            for (size_t c = 0; c < row.cells.size() && c < table.kinds.size(); ++c) {
                const int kind = table.kinds[c];
                if (kind == 0) strings.insert(row.cells[c].text);
                if (isIntKind(kind)) ints.insert(row.cells[c].a);
                if (isPairKind(kind)) pairs.emplace(row.cells[c].a, row.cells[c].b);
            }
    const size_t most = 65536;
    if (strings.size() > most || ints.size() > most || pairs.size() > most)
        throw BuildError("more than 65536 distinct strings, integers or pairs in the tables");
}

void writeGameData(const GameData& data, BinaryWriter& out) {
    checkPools(data);
    out.count(data.tables.size(), "table count");
    for (size_t t = 0; t < data.tables.size(); ++t) {
        const GameTable& table = data.tables[t];
        const std::string where = at("tables", t);
        out.string(table.name, at(where, "name"));
        out.count(table.kinds.size(), at(where, "columns"));
        for (int kind : table.kinds) {
            out.int16(kind, at(where, "columns"));
            out.int16(0, where);  // not read by the game
        }
    }
    out.int16(0, "");  // not read by the game
    for (size_t t = 0; t < data.tables.size(); ++t) {
        const GameTable& table = data.tables[t];
        const std::string where = at("tables", t);
        out.count(table.rows.size(), at(where, "rows"));
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const GameRow& row = table.rows[r];
            const std::string rw = at(at(where, "rows"), r);
            out.count(row.links.size(), at(rw, "links"));
            for (const GameLink& link : row.links) {
                out.int16(link.type, at(rw, "links"));
                out.int16(link.row, at(rw, "links"));
                out.int16(link.value1, at(rw, "links"));
                out.int16(link.value2, at(rw, "links"));
            }
            if (row.cells.size() != table.kinds.size())
                throw BuildError(rw + ": " + std::to_string(row.cells.size()) + " cells for " +
                                 std::to_string(table.kinds.size()) + " columns");
            out.count(row.cells.size(), rw);
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const int kind = table.kinds[c];
                const GameCell& cell = row.cells[c];
                const std::string cw = at(rw, c);
                if (kind == 0) {
                    out.string(cell.text, cw);
                } else if (kind == 1) {
                    out.int32(cell.a, cw);
                } else if (isIntKind(kind)) {
                    out.int16(cell.a, cw);
                } else if (isPairKind(kind)) {
                    out.int16(cell.a, cw);
                    out.int16(cell.b, cw);
                }
            }
        }
    }
}

void buildGameData(const Json& source, BinaryWriter& out) { writeGameData(readGameDataSource(source), out); }

}  // namespace content
