#pragma once

// The sample pack's UI sources (content/UI/uiform.json and uicontrol.json)
// as JSON documents, so that a test can build UI data holding the pack's own
// forms (a form the pack changes is tested as it ships) beside forms of its
// own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace testsupport {

struct PackUISources {
    rapidjson::Document forms;     // {"animations": [...], "forms": [layouts]}
    rapidjson::Document controls;  // {"types": [...], "forms": [records]}

    // Reads both sources; a missing or broken one fails the test.
    void read() {
        forms.Parse(readText("uiform.json").c_str());
        controls.Parse(readText("uicontrol.json").c_str());
        ASSERT_TRUE(forms.IsObject() && forms.HasMember("forms")) << "content/UI/uiform.json";
        ASSERT_TRUE(controls.IsObject() && controls.HasMember("types")) << "content/UI/uicontrol.json";
    }

    // The layout (records) of the pack's form `name`, or null.
    const rapidjson::Value* layout(const std::string& name) const { return find(forms, name); }
    const rapidjson::Value* records(const std::string& name) const { return find(controls, name); }

    static std::string text(const rapidjson::Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return buffer.GetString();
    }

private:
    static std::string readText(const std::string& file) {
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/UI/" + file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static const rapidjson::Value* find(const rapidjson::Document& document, const std::string& name) {
        for (const auto& form : document["forms"].GetArray())
            if (name == form["name"].GetString()) return &form;
        return nullptr;
    }
};

}  // namespace testsupport
