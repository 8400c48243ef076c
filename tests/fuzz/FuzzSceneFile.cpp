// Fuzz target: any bytes as a scene file. Reading must refuse or accept without fault, a read
// file must build (or be refused whole) in a fresh runtime, and the fast JSON reader must agree
// with nlohmann::json on which texts are JSON.
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/detail/JsonTape.h"
#include "tests/engine/scenefile/SceneFileTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool setUp() {
    scenefile_test::registerTypes();
    auto wood = std::make_shared<engine::Texture>();
    wood->name = "wood";
    engine::AssetDatabase::global().add(wood);
    // Refusals are expected by the thousand; keep standard error for real faults.
    engine::Log::setStderrLevel(engine::LogLevel::Error);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = setUp();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::detail::JsonTape tape;
    auto status = tape.parse(text);
    if (status != engine::detail::JsonTape::Status::TooDeep) {
        bool accepted = true;
        try {
            nlohmann::json ignored = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            accepted = false;
        }
        if (accepted != (status == engine::detail::JsonTape::Status::Ok)) std::abort();
    }

    std::string error;
    auto file = engine::SceneFile::parse(text, "fuzz.json", error);
    if (!file) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    engine::Runtime rt;
    std::size_t before = rt.objectCount();
    if (!file->build(rt, error)) {
        if (error.empty() || rt.objectCount() != before) std::abort(); // refused whole
        return 0;
    }
    rt.frame(1.0 / 60);
    return 0;
}
