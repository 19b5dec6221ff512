/*
 * Checks that the JSON parser refuses broken or too deeply nested text with a reason, and that
 * text up to the depth limit and an ordinary reply come out readable.
 */
#include "engine/platform/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A depth of 3 gives "[[[]]]" when closed and "[[[" when not.
std::string nested(size_t depth, bool closed) {
    return std::string(depth, '[') + (closed ? std::string(depth, ']') : std::string());
}

std::string repeated(const std::string& part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += part;
    return out;
}

// Texts from outside may nest without end: the parser keeps the nesting off
// the call stack and refuses a text deeper than the limit, so neither the
// parse nor a later walk of the tree can overflow the stack.
TEST(JsonText, DeepOrBrokenTextsFailWithAReason) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"600,000 nested arrays", nested(600000, true), "nested deeper than 512 levels at byte 512"},
        {"600,000 open arrays", nested(600000, false), "nested deeper than 512 levels at byte 512"},
        {"one level past the limit", nested(engine::kJsonMaxDepth + 1, true), "nested deeper than 512"},
        {"objects past the limit", repeated(R"({"a":)", 600), "nested deeper than 512"},
        {"cut", R"({"a": [1, 2)", "at byte 11"},
        {"trailing", R"({} {)", "at byte 3"},
        {"empty", "", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document doc;
        // Starts as an object, so the IsNull check below proves that a failed parse clears what
        // the document held before.
        doc.SetObject();
        std::string error;
        EXPECT_FALSE(engine::parseJsonText(c.text, doc, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(doc.IsNull());
    }
}

TEST(JsonText, TextsWithinTheLimitParse) {
    rapidjson::Document doc;
    ASSERT_TRUE(engine::parseJsonText(nested(engine::kJsonMaxDepth, true), doc));
    const rapidjson::Value* v = &doc;
    size_t depth = 0;
    // The innermost array is empty and ends the walk without being counted: 512 levels give a
    // depth of 511, hence the + 1 below.
    while (v->IsArray() && !v->Empty()) {
        v = &(*v)[0];
        ++depth;
    }
    EXPECT_EQ(depth + 1, engine::kJsonMaxDepth);

    const std::string reply = R"({"rank": [{"uid": "u1", "score": 1200}], "ok": true, "pi": 3.5})";
    // Reuses the document through the pointer-and-length overload; the new tree replaces the
    // nested arrays.
    ASSERT_TRUE(engine::parseJsonText(reply.data(), reply.size(), doc));
    EXPECT_EQ(doc["rank"][0]["score"].GetInt(), 1200);
    EXPECT_EQ(std::string(doc["rank"][0]["uid"].GetString()), "u1");
    EXPECT_TRUE(doc["ok"].GetBool());
    EXPECT_DOUBLE_EQ(doc["pi"].GetDouble(), 3.5);
}

}  // namespace
