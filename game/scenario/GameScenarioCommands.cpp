/*
 * Lets scenario scripts reset, write and check a chosen set of the game's Constant values. Each
 * command is registered with a parser that reads its arguments and returns the action to run
 * later, so an unknown field name is reported while parsing. Set and expect reach the values
 * through one shared table of names, readers and writers, so a further bool or integer field needs
 * only an entry there.
 */
#include "game/scenario/GameScenarioCommands.h"

#include "game/Constant.h"
#include "scenario/Commands.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// One entry per field a scenario may reach; the name is the field's own.
struct ConstantField {
    const char* name;
    std::function<nlohmann::json()> read;
    std::function<bool(const nlohmann::json&)> write; // false: the value has the wrong kind
};

// Both lambdas capture the value by reference, so they act on the live one whenever they are
// called, and it must outlive the table. T picks the check: a bool field rejects 1, an integer
// field rejects true and 2.0.
template <class T> ConstantField field(const char* name, engine::RunStatic<T>& value) {
    return {name, [&value] { return nlohmann::json(value.get()); },
            [&value](const nlohmann::json& j) {
                if constexpr (std::is_same_v<T, bool>) {
                    if (!j.is_boolean()) return false;
                } else {
                    if (!j.is_number_integer()) return false;
                }
                value = j.get<T>();
                return true;
            }};
}

// Built on first use and constant afterwards, so the pointers that the actions keep into it stay
// valid.
const std::vector<ConstantField>& fields() {
    static const std::vector<ConstantField> all = {
        field("currentLevel", Constant::currentLevel),
        field("currentLevelMode2", Constant::currentLevelMode2),
        field("totalLevel", Constant::totalLevel),
        field("totalLevel2", Constant::totalLevel2),
        field("stopHangerLevel", Constant::stopHangerLevel),
        field("haircount", Constant::haircount),
        field("skincount", Constant::skincount),
        field("diapercount", Constant::diapercount),
        field("dresscount", Constant::dresscount),
        field("isDiaperSelected", Constant::isDiaperSelected),
        field("isusedressonce", Constant::isusedressonce),
    };
    return all;
}

const ConstantField& fieldNamed(scenario::ArgReader& in) {
    std::string name = in.word("<field>");
    for (auto& f : fields())
        if (name == f.name) return f;
    std::string known;
    for (auto& f : fields())
        known += (known.empty() ? "" : ", ") + std::string(f.name);
    // Nothing is returned after this, so the function relies on fail not coming back.
    in.fail("Constant has no field '" + name + "' here (" + known + ")");
}

} // namespace

void registerGameScenarioCommands() {
    // The main menu runs the first-run defaults each time it becomes active.
    scenario::addScenarioCommand("constant defaults", "constant defaults",
                                 [](scenario::ArgReader&) -> scenario::Action {
                                     return [](scenario::Context&) {
                                         Constant::setPlayerprefs();
                                         return scenario::Outcome::pass();
                                     };
                                 });
    scenario::addScenarioCommand(
        "constant set", "constant set <field> <json>",
        [](scenario::ArgReader& in) -> scenario::Action {
            const ConstantField* f = &fieldNamed(in);
            nlohmann::json value = in.json("<json>");
            // The current value serves only as a sample of the field's kind. The json library
            // tells signed from unsigned integers, and a parsed 3 is unsigned while an int reads
            // back as signed, so the second test lets any two integers match.
            nlohmann::json probe = f->read();
            if (value.type() != probe.type() &&
                !(value.is_number_integer() && probe.is_number_integer()))
                in.fail(std::string("Constant.") + f->name + " takes " +
                        (probe.is_boolean() ? "true or false" : "an integer") + ", found " +
                        value.dump());
            return [f, value](scenario::Context&) {
                if (!f->write(value))
                    return scenario::Outcome::fail(std::string("cannot set Constant.") + f->name +
                                                   " to " + value.dump());
                return scenario::Outcome::pass();
            };
        });
    scenario::addScenarioCommand(
        "expect constant", "expect constant <field> <json>",
        [](scenario::ArgReader& in) -> scenario::Action {
            const ConstantField* f = &fieldNamed(in);
            nlohmann::json want = in.json("<json>");
            return [f, want](scenario::Context&) {
                nlohmann::json found = f->read();
                // Compared as JSON values: integers match by value whether signed or unsigned, and
                // true never equals 1. Unlike set, expect makes no check of kind while parsing, so
                // a value of the wrong kind shows up here as a failed expectation.
                if (found != want)
                    return scenario::Outcome::expected(
                        std::string("Constant.") + f->name + " = " + want.dump(), found.dump());
                return scenario::Outcome::pass();
            };
        });
}
