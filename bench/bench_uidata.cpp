// Reading the UI data pair: a synthetic "UI/uiform.bin" and "UI/uicontrol.bin"
// of 200 forms (20 elements each, every element a control) loaded from
// memory, next to a plain copy of the same bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "qorCore/data/InputStream.h"
#include "qorCore/data/UIDataManager.h"
#include "tools/content/ContentKinds.h"

namespace {

constexpr int kForms = 200;
// Counts the root element, which gets no control: 200 forms hold 4,000 elements and 200 * 19 =
// 3,800 controls.
constexpr int kElements = 20;

// A failed build gives an empty vector, which BM_LoadUIData tests for; the error text is lost.
std::vector<unsigned char> built(const char* kind, const std::string& json) {
    std::vector<unsigned char> out;
    std::string error;
    if (!content::buildContent(kind, json, out, error)) out.clear();
    return out;
}

// Elements nest two deep; image and font names repeat across forms the way
// editor data does, so the pools share entries.
const std::vector<unsigned char>& formBytes() {
    // Built on the first call and kept until the program ends, so repeated runs share the same
    // bytes and the returned reference stays valid. A failed build is kept too, as an empty
    // vector.
    static const std::vector<unsigned char> bytes = [] {
        std::string json = R"({"animations": ["ui_a", "ui_b", "ui_c"], "forms": [)";
        for (int f = 0; f < kForms; ++f) {
            const std::string form = "form" + std::to_string(f);
            // The comma goes before every form but the first. The first element is the root and
            // carries the form's name.
            json += (f ? "," : "") + std::string(R"({"name": ")") + form + R"(", "elements": [{"name": ")" +
                    form + "\"}";
            for (int e = 1; e < kElements; ++e) {
                const std::string father = e < 4 ? "" : "e" + std::to_string(e % 4);
                // The form number is the y of each rect, so forms differ in their data: e7 of
                // form12 has kind 2, z 7 and the rect [70, 12, 120, 60].
                json += R"(, {"name": "e)" + std::to_string(e) + R"(", "father": ")" + father +
                        R"(", "kind": )" + std::to_string(e % 5) + R"(, "z": )" + std::to_string(e) +
                        R"(, "rect": [)" + std::to_string(e * 10) + ", " + std::to_string(f) + ", 120, 60]}";
            }
            json += "]}";
        }
        return built("uiform", json + "]}");
    }();
    return bytes;
}

const std::vector<unsigned char>& controlBytes() {
    static const std::vector<unsigned char> bytes = [] {
        // A control names its type by position, 0 for button and 1 for label. Its values must
        // follow that type's slots in number and order, so a changed slot list means changing the
        // values below.
        std::string json =
            R"({"types": [{"name": "button", "slots": ["int", "int", "int", "string", "float", "uint"]},
            {"name": "label", "slots": ["int", "int", "int", "string", "string", "int", "uint"]}], "forms": [)";
        for (int f = 0; f < kForms; ++f) {
            json +=
                (f ? "," : "") + std::string(R"({"name": "form)") + std::to_string(f) + R"(", "controls": [)";
            for (int e = 1; e < kElements; ++e) {
                if (e > 1) json += ",";
                // Each form gets ten buttons (odd e) and nine labels. Button pictures repeat among
                // seven names, while the label text changes with the form. The last value of
                // either kind is too large for a signed 32-bit integer and needs the uint slot.
                if (e % 2) {
                    json += R"({"element": "e)" + std::to_string(e) +
                            R"(", "type": 0, "values": [4, -1, -1, "btn_)" + std::to_string(e % 7) +
                            R"(.png", 1.25, 4294967295]})";
                } else {
                    json += R"({"element": "e)" + std::to_string(e) +
                            R"(", "type": 1, "values": [4, -1, -1, "text )" + std::to_string(f) +
                            R"(", "fonts/DejaVuSans.ttf", 32, 4278190080]})";
                }
            }
            json += "]}";
        }
        return built("uicontrol", json + "]}");
    }();
    return bytes;
}

void BM_LoadUIData(benchmark::State& state) {
    // Fetching both before the loop keeps the JSON work out of the timing.
    const std::vector<unsigned char>& forms = formBytes();
    const std::vector<unsigned char>& controls = controlBytes();
    bool ok = !forms.empty() && !controls.empty();
    for (auto _ : state) {
        // A new manager per iteration means every load starts from empty; destroying it is part of
        // the measured time.
        kx::UIDataManager ui;
        kx::InputStream formStream(forms.data(), forms.size());
        kx::InputStream controlStream(controls.data(), controls.size());
        // The old ok comes last, so both loads still run after an earlier failure, yet one failure
        // keeps the result false to the end.
        ok = ui.initUIDataWithStream(formStream, "UI/uiform.bin") &&
             ui.initUIControlDataWithStream(controlStream, "UI/uicontrol.bin") && ok;
        benchmark::DoNotOptimize(ok);
    }
    if (!ok) state.SkipWithError("the synthetic UI data did not load");
    const size_t total = forms.size() + controls.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
    state.counters["forms"] = kForms;
    state.counters["bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_LoadUIData)->Unit(benchmark::kMicrosecond);

void BM_CopyUIDataBytes(benchmark::State& state) {
    // A private copy, because the control bytes are appended to it. The total equals that of
    // BM_LoadUIData, so the two byte rates can be compared directly.
    std::vector<unsigned char> bytes = formBytes();
    bytes.insert(bytes.end(), controlBytes().begin(), controlBytes().end());
    std::vector<unsigned char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        // Without this the compiler could remove the copy, as nothing reads target.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyUIDataBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
